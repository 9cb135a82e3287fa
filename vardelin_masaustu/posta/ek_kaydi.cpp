// Saving an attachment once its place is chosen: the download on a worker,
// a bar per save under the reading pane's header, and the stop.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/hata.hpp"
#include "vardelin_masaustu/posta/dosya_ac.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/store/yerine_yazici.hpp"
#include "vardelin_masaustu/widgets/aktarim_cubugu.hpp"

namespace vardelin::posta {
namespace {

std::string dosya_adi(GFile* f) {
  char* temel = g_file_get_basename(f);
  std::string isim = temel ? temel : "";
  g_free(temel);
  return isim;
}

// The save's bar leaves the pane; the pane's strip hides with its last bar.
void cubugu_kaldir(const gobj::ZayifRef<PostaSayfasi>& sayfa, const gobj::ZayifRef<AktarimCubugu>& cubuk) {
  auto ps = canli(sayfa);
  auto c = cubuk.al();
  if (ps && c) kayit_cubugu_kaldir(ps.get(), GTK_WIDGET(c.get()));
}

// The toast of a finished save, with "Aç": the file opens in its default
// application (dosya_ac). The name is shown as plain text.
void kaydedildi(AnaPencere* win, const std::string& ad, GFile* dosya) {
  AdwToast* t = adw_toast_new("");
  adw_toast_set_use_markup(t, FALSE);
  adw_toast_set_title(t, ("Kaydedildi: " + ad).c_str());
  adw_toast_set_timeout(t, 3);
  adw_toast_set_button_label(t, "Aç");
  gobj::ZayifRef<AnaPencere> pencere(win);
  auto f = gobj::Ref<GFile>::paylas(dosya);
  gobj::baglan(t, "button-clicked", [pencere, f](AdwToast*) {
    auto w = pencere.al();
    dosya_ac(w.get(), f.get());
  });
  adw_toast_overlay_add_toast(app::toasts(win), t);
}

}  // namespace

void ek_yaz(PostaSayfasi* s, const std::string& klasor, const Json& kimlik, std::int64_t sira, GFile* dosya) {
  PostaDurum& d = durum(s);
  auto a = d.api;
  auto hedef = gobj::Ref<GFile>::paylas(dosya);
  const std::string isim = dosya_adi(dosya);
  auto takip = std::make_shared<api::Takip>();

  AktarimCubugu* yeni = widgets::aktarim_cubugu_yeni("“" + isim + "” kaydediliyor");
  gobj::baglan(widgets::aktarim_cubugu_vazgec(yeni), "clicked", [takip](GtkButton* b) {
    takip->durdur();
    gtk_widget_set_sensitive(GTK_WIDGET(b), FALSE);
  });
  kayit_cubugu_ekle(s, GTK_WIDGET(yeni));
  gobj::ZayifRef<AktarimCubugu> cubuk(yeni);
  gobj::ZayifRef<PostaSayfasi> sayfa(s);

  api::run_async(
      takip,
      [sayfa, cubuk](const api::Ilerleme& i) {
        auto c = cubuk.al();
        if (c && canli(sayfa)) widgets::aktarim_cubugu_goster(c.get(), i.alinan, i.alinacak);
      },
      [a, klasor, kimlik, sira, hedef, takip, isim]() {
        const char* yol = g_file_peek_path(hedef.get());
        if (!yol) throw std::runtime_error("\u201c" + isim + "\u201d kaydedilemedi: bu konuma kaydedilemiyor.");
        try {
          // Streamed to a new file beside the target and moved over it once
          // whole and on disk: memory stays flat whatever the size, and a
          // failed save (a full disk, a stop, a failed download) leaves the
          // target exactly as it was.
          store::YerineYazici cikti{std::filesystem::path(yol)};
          a->ek(klasor, kimlik, sira, takip.get(), [&cikti](std::string_view parca) { cikti.yaz(parca); });
          // A stop that came as the last bytes did still leaves the target alone.
          if (takip->durdurulsun()) throw api::Durduruldu();
          cikti.bitir();
        } catch (const store::KayitHatasi& e) {
          throw std::runtime_error("\u201c" + isim + "\u201d kaydedilemedi: " + e.what());
        }
        return isim;
      },
      [sayfa, cubuk, hedef](std::string ad) {
        cubugu_kaldir(sayfa, cubuk);
        if (auto ps = canli(sayfa)) kaydedildi(sayfa_penceresi(ps.get()), ad, hedef.get());
      },
      [sayfa, cubuk, isim](const api::Hata& h) {
        cubugu_kaldir(sayfa, cubuk);
        auto ps = canli(sayfa, h);
        if (!ps) return;
        app::bildir(sayfa_penceresi(ps.get()), h.durduruldu ? "Kaydetme durduruldu: " + isim : h.mesaj);
      });
}

}  // namespace vardelin::posta
