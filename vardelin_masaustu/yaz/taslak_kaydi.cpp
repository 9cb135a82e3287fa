// Keeping the compose dialog's draft on disk while it is open, so that a
// quit, a closed window, a crash or a kill loses nothing written.
#include <exception>
#include <set>
#include <string>
#include <system_error>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/taslak.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi_ic.hpp"

namespace vardelin::yaz {
namespace {

// How long typing must pause before the draft is written. This wait is the
// point: one write per pause, not one per key, and at most this much typing
// is lost to a crash.
constexpr guint TASLAK_BEKLEMESI_MS = 1500;

std::string yazi(AdwEntryRow* s) { return gtk_editable_get_text(GTK_EDITABLE(s)); }

// The draft files that a dialog of this process holds, from taslak_bagla
// until the dialog is gone: a late save or removal of a closed dialog whose
// send is still running must never meet another dialog's text. Used on the
// interface thread only.
std::set<std::filesystem::path>& tutulanlar() {
  static std::set<std::filesystem::path> s;
  return s;
}

}  // namespace

store::YazTaslagi _alanlar(YazPenceresi* p) {
  YazDurum& d = durum(p);
  store::YazTaslagi t{yazi(d.kime), yazi(d.cc), yazi(d.bcc),     yazi(d.konu),
                      _metin(p),    {},         d.yanit_kimligi, d.gonderen_adi};
  for (const auto& y : ekler(p)) t.ekler.push_back(store::yol_utf8(y));
  return t;
}

namespace {

void zamani_birak(YazDurum& d) {
  if (d.taslak_zamani) g_source_remove(d.taslak_zamani);
  d.taslak_zamani = 0;
}

}  // namespace

void taslak_degisti(YazPenceresi* p) {
  YazDurum& d = durum(p);
  if (d.taslak_yolu.empty() || d.kapali) return;
  zamani_birak(d);
  gobj::ZayifRef<YazPenceresi> zayif(p);
  d.taslak_zamani = gobj::bir_kez_sonra(TASLAK_BEKLEMESI_MS, [zayif] {
    if (auto g = zayif.al()) {
      durum(g.get()).taslak_zamani = 0;
      taslak_kaydet(g.get());
    }
  });
}

void taslak_kaydet(YazPenceresi* p) {
  YazDurum& d = durum(p);
  zamani_birak(d);
  if (d.taslak_yolu.empty() || d.kapali) return;
  const store::YazTaslagi t = _alanlar(p);
  if (store::bos(t)) {
    store::taslak_sil(d.taslak_yolu);
    return;
  }
  try {
    store::taslak_yaz(d.taslak_yolu, t);
    // The banner's word about an earlier failure no longer holds.
    if (!d.taslak_hatasi.empty() && d.taslak_hatasi == adw_banner_get_title(d.banner)) _hata(p, "");
    d.taslak_hatasi.clear();
  } catch (const std::exception& e) {
    // Said once until a save works again: the fields stay as they are, and
    // the banner's other messages are not buried under repeats.
    if (d.taslak_hatasi.empty()) {
      d.taslak_hatasi = std::string(TASLAK_HATASI) + e.what();
      _hata(p, d.taslak_hatasi);
    }
  }
}

void taslak_at(YazPenceresi* p) {
  YazDurum& d = durum(p);
  zamani_birak(d);
  if (!d.taslak_yolu.empty()) store::taslak_sil(d.taslak_yolu);
}

void taslak_birak(YazPenceresi* p) {
  YazDurum& d = durum(p);
  if (!d.taslak_yolu.empty()) tutulanlar().erase(d.taslak_yolu);
}

bool taslak_tutuluyor(const std::filesystem::path& yol) { return tutulanlar().contains(yol); }

void taslak_bagla(YazPenceresi* p, std::filesystem::path yol) {
  YazDurum& d = durum(p);
  taslak_birak(p);
  d.taslak_yolu = std::move(yol);
  tutulanlar().insert(d.taslak_yolu);
  for (AdwEntryRow* s : {d.kime, d.cc, d.bcc, d.konu})
    gobj::baglan(
        s, "changed", [p](GtkEditable*) { taslak_degisti(p); }, p);
  gobj::baglan(
      gtk_text_view_get_buffer(d.govde), "changed", [p](GtkTextBuffer*) { taslak_degisti(p); }, p);
  // The window's close button destroys the window with the dialog in it, and
  // Ctrl+Q ends the main loop without closing either: both save at once.
  if (GtkRoot* kok = gtk_widget_get_root(GTK_WIDGET(p)))
    gobj::baglan(
        kok, "destroy", [p](GtkWidget*) { taslak_kaydet(p); }, p);
  if (GApplication* app = g_application_get_default())
    gobj::baglan(
        app, "shutdown", [p](GApplication*) { taslak_kaydet(p); }, p);
}

std::filesystem::path bos_taslak_dosyasi(AnaPencere* win) {
  const std::string hesap = api::yazi(app::ben(win), "email");
  // A file no dialog holds may be a draft not opened again yet (its dialog
  // went with a crash, and the mailbox has not shown since): never taken.
  for (unsigned sira = 0;; ++sira) {
    std::filesystem::path yol = store::taslak_yolu(SUNUCU(), hesap, sira);
    if (taslak_tutuluyor(yol)) continue;
    // A folder that cannot be looked into gives the first free slot: the
    // save then says why it failed, rather than the search never ending.
    std::error_code hata;
    if (!std::filesystem::exists(yol, hata) || hata) return yol;
  }
}

YazPenceresi* taslaktan_ac(AnaPencere* win, std::shared_ptr<api::Api> api, const store::YazTaslagi& t,
                           GonderildiFn on_sent, OturumFn oturum_mu) {
  YazPenceresi* p = yaz_penceresi_ac(win, std::move(api), {t.kime, t.cc, t.konu, t.govde, t.yanit_kimligi},
                                     t.gonderen_adi, std::move(on_sent), std::move(oturum_mu));
  YazDurum& d = durum(p);
  if (!t.bcc.empty()) {
    gtk_editable_set_text(GTK_EDITABLE(d.bcc), t.bcc.c_str());
    g_signal_emit_by_name(d.bilgi_gizli, "clicked");  // both copy rows, as the user had them
  }
  std::string disarida;
  for (const auto& y : t.ekler) {
    const auto yol = store::utf8_yol(y);
    if (_ek_ekle(p, yol)) continue;
    disarida += (disarida.empty() ? "" : ", ") + std::string("“") + store::yol_utf8(yol.filename()) + "”";
  }
  _hata(p, disarida.empty() ? "" : "Taslaktaki şu ekler eklenemedi (dosya yok ya da sınırı aşıyor): " + disarida + ".");
  return p;
}

}  // namespace vardelin::yaz
