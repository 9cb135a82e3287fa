// The reading pane's operations: opening a message and saving an attachment.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/sayac_farki.hpp"

namespace vardelin::posta {

// Merges the two levels of a message: it starts from a copy of the summary and the full message's
// keys win, so {seen: true, subject: A} with {subject: B} gives {seen: true, subject: B}. Nested
// values are replaced whole. A summary that is not an object counts as empty, and a full message
// that is not one changes nothing.
Json _birlestir(const Json& ozet, const Json& tam) {
  Json m = ozet.is_object() ? ozet : Json::object();
  if (tam.is_object())
    for (auto it = tam.begin(); it != tam.end(); ++it) m[it.key()] = it.value();
  return m;
}

// The pane is given the record first, because acik_mi and acik_ileti, which the steps after it
// rely on, read what the pane holds. The record is shared, so the "seen" set below shows in the
// list as well.
void ac(PostaSayfasi* s, const Kayit& ozet) {
  PostaDurum& d = durum(s);
  const std::string klasor = liste_klasoru(s);
  okuma_goster(s, OkumaHali::yukleniyor({klasor, ozet}));
  secim_acildi(s, api::kimlik_anahtari(*ozet));
  adw_navigation_split_view_set_show_content(d.ic, TRUE);
  const std::string anahtar = api::kimlik_anahtari(*ozet);
  // The service marks the message read when it hands it out; until then a
  // listing may still call it unread.
  std::uint64_t okundu = 0;
  if (api::okunmamis(*ozet)) {
    // The difference in the counters is worked out while the record still says unread; with "seen"
    // set first, sayac_farki would be handed a message already read.
    const api::SayacFarki fark = api::sayac_farki(api::IslemTuru::okundu, klasor, {ozet.get()});
    (*ozet)["seen"] = true;
    // Stays 0 when the message was already read; the reply handlers test it to tell whether this
    // opening marked it.
    okundu = d.tazelik.degistir(klasor, anahtar, api::Tazelik::Tur::okundu);
    sayac_farki_ekle(s, ACILIS | okundu, fark);
    liste_ciz(s);
  }
  // Testing for the key first keeps operator[] from adding a null "id" to the shared record.
  const Json kimlik = ozet->is_object() && ozet->contains("id") ? (*ozet)["id"] : Json();
  // A body kept in the store shows without a request.
  if (sayfa_deposu(s)) return _kayitli_ac(s, klasor, anahtar, kimlik, okundu);
  _ileti_iste(s, klasor, anahtar, kimlik, okundu, false);
}

// With `gosteriliyor` the body already stands in the pane: the request then refreshes the stored
// copy and the pane's record, makes no markup, and leaves the page alone when it fails.
void _ileti_iste(PostaSayfasi* s, const std::string& klasor, const std::string& anahtar, const Json& kimlik,
                 std::uint64_t okundu, bool gosteriliyor) {
  PostaDurum& d = durum(s);
  // Another message may be open by now: the pending mark is closed and no request goes out.
  // Passing this test also guarantees that acik_ileti is not null where the record is copied
  // below.
  if (!acik_mi(s, anahtar)) {
    d.tazelik.bitti(okundu);
    return;
  }
  auto a = d.api;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  // The body's markup is made with the request, off the main loop: for a
  // newsletter of megabytes that takes longer than several frames.
  struct Gelen {
    Json tam;
    metin::GovdeBelgesi belge;
  };
  // The work gets a copy of the record's JSON, not the shared pointer, since the interface thread
  // may change the record meanwhile.
  api::run_async(
      [a, klasor, kimlik, gosteriliyor, ozet_kopya = *acik_ileti(s)->kayit] {
        Gelen g{a->mesaj(klasor, kimlik), {}};
        if (!gosteriliyor) g.belge = govde_belgesi(_birlestir(ozet_kopya, g.tam));
        return g;
      },
      [zayif, klasor, anahtar, okundu, gosteriliyor](Gelen g) {
        auto p = canli(zayif);
        if (!p) return;
        _hizmet_yanitladi(p.get());
        PostaDurum& pd = durum(p.get());
        pd.tazelik.bitti(okundu);
        // The pane has moved on, so its record belongs to another message and must not be merged
        // in; the reply is stored by itself.
        if (!acik_mi(p.get(), anahtar)) {
          app::ileti_sakla(sayfa_deposu(p.get()), klasor, g.tam);
          if (okundu) yan_bilgi(p.get());
          return;
        }
        // Merged with the record the pane holds now, not the copy sent with the request, so
        // changes made while waiting survive unless the reply carries the same key.
        auto birlesik = std::make_shared<Json>(_birlestir(*acik_ileti(p.get())->kayit, g.tam));
        app::ileti_sakla(sayfa_deposu(p.get()), klasor, *birlesik);
        // A body does not change: the one shown from the store stays.
        okuma_goster(p.get(), OkumaHali::ileti({klasor, birlesik},
                                               gosteriliyor ? std::nullopt : std::optional(std::move(g.belge))));
        yan_bilgi(p.get());
      },
      [zayif, anahtar, okundu, gosteriliyor](const api::Hata& h) {
        auto p = canli(zayif, h);
        if (!p) return;
        PostaDurum& pd = durum(p.get());
        pd.tazelik.bitti(okundu);
        // Runs before the check below, so a request that got no answer can switch the page to
        // offline even when its message is no longer open.
        const bool cevrimdisi_oldu = h.cevap_yok() && cevrimdisi_ol(p.get(), h);
        if (!acik_mi(p.get(), anahtar) || gosteriliyor) return;
        okuma_goster(p.get(), cevrimdisi_oldu ? OkumaHali::kayitli_degil() : OkumaHali::hata(h.mesaj));
      });
}

void _komsu_ac(PostaSayfasi* s, int yon) {
  const Acik* a = acik_ileti(s);
  if (!a) return;
  const std::string acik = api::kimlik_anahtari(*a->kayit);
  const auto it = std::find_if(liste_ozetleri(s).begin(), liste_ozetleri(s).end(),
                               [&](const Kayit& k) { return api::kimlik_anahtari(*k) == acik; });
  if (it == liste_ozetleri(s).end()) return;
  // Signed on purpose: from the first row, 0 + -1 gives -1 and is refused, where an unsigned index
  // would wrap. There is no going round at the ends.
  const auto sira = (it - liste_ozetleri(s).begin()) + yon;
  if (sira < 0 || sira >= static_cast<std::ptrdiff_t>(liste_ozetleri(s).size())) return;
  const Kayit hedef = liste_ozetleri(s)[static_cast<std::size_t>(sira)];
  ac(s, hedef);
  // Looked up after ac, which may redraw the list; a row fetched earlier could be stale.
  GtkListBoxRow* satir = gtk_list_box_get_row_at_index(liste_paneli(s).liste, static_cast<int>(sira));
  if (!satir) return;
  gtk_list_box_select_row(liste_paneli(s).liste, satir);
  // The row comes into view, as the arrow keys would bring it.
  graphene_point_t ust = {0.f, 0.f}, konum = {0.f, 0.f};
  GtkAdjustment* dikey = gtk_list_box_get_adjustment(liste_paneli(s).liste);
  // Scrolls no further than needed: with 0 to 400 in view, a row from 500 to 560 moves the top to
  // 160.
  if (dikey && gtk_widget_compute_point(GTK_WIDGET(satir), GTK_WIDGET(liste_paneli(s).liste), &ust, &konum))
    gtk_adjustment_clamp_page(dikey, konum.y, konum.y + gtk_widget_get_height(GTK_WIDGET(satir)));
}

// Where a save starts: the user's download folder, else the home folder.
static gobj::Ref<GFile> indirme_klasoru() {
  // The special folder may be null or missing on disk, hence both tests; with neither folder
  // usable the dialog gets no initial one.
  for (const char* yol : {g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir()})
    if (yol && g_file_test(yol, G_FILE_TEST_IS_DIR)) return gobj::Ref<GFile>::al(g_file_new_for_path(yol));
  return {};
}

void _ek_kaydet(PostaSayfasi* s, const std::string& klasor, const Json& kimlik, std::int64_t sira,
                const std::string& ad) {
  GtkFileDialog* pencere = gtk_file_dialog_new();
  gtk_file_dialog_set_title(pencere, "Eki kaydet");
  gtk_file_dialog_set_initial_name(pencere, metin::dosya_adi(ad).c_str());
  if (auto indirilenler = indirme_klasoru()) gtk_file_dialog_set_initial_folder(pencere, indirilenler.get());
  // Carries the arguments to the dialog's answer as copies, because the caller's references may be
  // gone by then; the page is held weakly.
  struct Istek {
    gobj::ZayifRef<PostaSayfasi> sayfa;
    std::string klasor;
    Json kimlik;
    std::int64_t sira;
  };
  auto* istek = new Istek{gobj::ZayifRef<PostaSayfasi>(s), klasor, kimlik, sira};
  gtk_file_dialog_save(
      pencere, GTK_WINDOW(sayfa_penceresi(s)), nullptr,
      [](GObject* kaynak, GAsyncResult* sonuc, gpointer veri) {
        // Takes ownership first, so the early returns below free the request too.
        std::unique_ptr<Istek> is(static_cast<Istek*>(veri));
        GFile* dosya = gtk_file_dialog_save_finish(GTK_FILE_DIALOG(kaynak), sonuc, nullptr);
        if (!dosya) return;  // cancelled, dismissed or failed: nothing to do
        auto hedef = gobj::Ref<GFile>::al(dosya);
        auto p = canli(is->sayfa);
        if (!p) return;
        // An exception must not unwind through GTK's C frames.
        try {
          ek_yaz(p.get(), is->klasor, is->kimlik, is->sira, hedef.get());
        } catch (...) {
          gobj::kacan_hata();
        }
      },
      istek);
  // The running dialog operation keeps its own reference.
  g_object_unref(pencere);
}

}  // namespace vardelin::posta
