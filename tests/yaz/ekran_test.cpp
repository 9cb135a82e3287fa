// Screenshots of the compose dialog over the mailbox window: empty, a reply to
// all with its quotation and copies, attachments past the limit, and a draft
// opened again at the mailbox's show. The PNGs land in the build tree, in the
// light and the dark style, for a person to look at; the test fails when a
// picture is blank.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/store/taslak.hpp"
#include "vardelin_masaustu/widgets/aktarim_cubugu.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

namespace fs = std::filesystem;

class YazEkranTesti : public PostaTesti {
 protected:
  void SetUp() override {
    animasyonsuz();
    PostaTesti::SetUp();
  }
  YazPenceresi* gelsin() {
    YazPenceresi* p = nullptr;
    bekle_ki([&] {
      GtkWidget* w = bul(GTK_WIDGET(pencere()), VARDELIN_TYPE_YAZ_PENCERESI);
      return (p = w ? VARDELIN_YAZ_PENCERESI(w) : nullptr) != nullptr;
    });
    return p;
  }
  void kapat(YazPenceresi* p) {
    adw_dialog_force_close(ADW_DIALOG(p));
    ASSERT_TRUE(bekle_ki([&] { return bul(GTK_WIDGET(pencere()), VARDELIN_TYPE_YAZ_PENCERESI) == nullptr; }));
  }
  void cek(const std::string& ad) { ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, ad); }
  fs::path dosya(const char* ad, std::uintmax_t boyut) {
    const fs::path yol = fs::path(g_get_home_dir()) / "ekler" / ad;
    fs::create_directories(yol.parent_path());
    std::ofstream(yol).close();
    fs::resize_file(yol, boyut);
    return yol;
  }
};

TEST_F(YazEkranTesti, BosYanitVeEkler) {
  eylem("yaz");
  YazPenceresi* p = gelsin();
  ASSERT_NE(p, nullptr);
  cek("yaz-bos");
  kapat(p);

  // A reply to all of a message with copies: the quotation and the Cc row.
  satir_tikla(1042);
  ASSERT_TRUE(bekle_ki([&] { return bul(okuma(), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr; }));
  eylem("tumunu-yanitla");
  p = gelsin();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(gtk_widget_get_visible(GTK_WIDGET(yaz::parcalar(p).cc)));
  cek("yaz-yanit");
  kapat(p);

  // Three attachments, and a fourth that would pass the limit.
  eylem("yaz");
  p = gelsin();
  ASSERT_NE(p, nullptr);
  const auto s = yaz::parcalar(p);
  // The picture shows the focus in "Kime". Right after the reply's dialog
  // closed, that dialog's focus restore can come after this one's, so the
  // focus is put there when the dialog has not (the dialog's own focus on
  // opening is checked in the dialog's tests).
  if (!bekle_ki([&] { return odakta(s.kime); }, 2000)) gtk_widget_grab_focus(GTK_WIDGET(s.kime));
  ASSERT_TRUE(bekle_ki([&] { return odakta(s.kime); }));
  gtk_editable_set_text(GTK_EDITABLE(s.kime), "Selin Koç <selin.koc@tasarim.example>");
  gtk_editable_set_text(GTK_EDITABLE(s.konu), "Sunum dosyaları");
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(s.govde), "Merhaba Selin,\n\nSunumun son hâli ekte.\n\nDeniz", -1);
  ASSERT_TRUE(yaz::_ek_ekle(p, dosya("sunum-taslagi-son-hali-v3.pdf", 2516582)));
  ASSERT_TRUE(yaz::_ek_ekle(p, dosya("butce.xlsx", 734003)));
  ASSERT_TRUE(yaz::_ek_ekle(p, dosya("ekip-fotografi.jpg", 16 * 1048576)));
  ASSERT_FALSE(yaz::_ek_ekle(p, dosya("tanitim.mp4", 8 * 1048576)));
  ASSERT_TRUE(adw_banner_get_revealed(s.banner));
  gtk_widget_grab_focus(GTK_WIDGET(s.govde));
  cek("yaz-ekler");
}

TEST_F(YazEkranTesti, GeriGelenTaslak) {
  const fs::path sunum = dosya("sunum.pdf", 2516582);
  store::taslak_yaz(
      store::taslak_yolu(SUNUCU(), DEMO),
      {"Selin Koç <selin.koc@tasarim.example>, ali@ornek.example; Çağrı <cagri@ornek.example>",
       "",
       "",
       "Çarşamba sunumu",
       "Merhaba,\n\nSunumun son hâli ekte; ölçüleri güncelledim.\nIğdır şubesine de iletir misin?\n\nDeniz",
       {sunum.string(), (fs::path(g_get_home_dir()) / "ekler" / "silinmis-tablo.xlsx").string()},
       "",
       ""});
  oturum_ac();
  YazPenceresi* p = gelsin();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(toast_var("Yazdığın ileti taslaktan geri getirildi."));
  cek("yaz-taslak");
}

// A send of a large attachment and an attachment's save, each held part way
// by the service, with their bars and stop buttons.
TEST_F(YazEkranTesti, AktarimlarIlerlerken) {
  constexpr int UZUN = 60000;
  eylem("yaz");
  YazPenceresi* p = gelsin();
  ASSERT_NE(p, nullptr);
  const auto s = yaz::parcalar(p);
  gtk_editable_set_text(GTK_EDITABLE(s.kime), "Selin Koç <selin.koc@tasarim.example>");
  gtk_editable_set_text(GTK_EDITABLE(s.konu), "Tanıtım videosu");
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(s.govde), "Merhaba Selin,\n\nVideo ekte.\n\nDeniz", -1);
  ASSERT_TRUE(yaz::_ek_ekle(p, dosya("tanitim.mp4", 12 * 1048576)));
  sunucu_->yavas_oku(std::chrono::milliseconds(UZUN));
  yaz::gonder_(p);
  GtkProgressBar* cubuk = widgets::aktarim_cubugu_cubuk(s.ilerleme);
  ASSERT_TRUE(bekle_ki([&] { return gtk_progress_bar_get_fraction(cubuk) > 0; }, UZUN));
  cek("yaz-gonderim-ilerlemesi");
  gtk_widget_activate(GTK_WIDGET(widgets::aktarim_cubugu_vazgec(s.ilerleme)));
  ASSERT_TRUE(bekle_ki([&] { return !gtk_widget_get_visible(GTK_WIDGET(s.ilerleme)); }, UZUN));
  sunucu_->birak();
  kapat(p);

  const std::size_t kota = istekler("/mail/quota").size();
  satir_tikla(1040);
  ASSERT_TRUE(bekle_ki([&] { return bul(okuma(), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr; }));
  // The counters follow the opening; the fault is for the download.
  ASSERT_TRUE(bekle_ki([&] { return istekler("/mail/quota").size() > kota; }));
  sunucu_->yarida_dur(std::chrono::milliseconds(UZUN));
  auto f = gobj::Ref<GFile>::al(g_file_new_for_path((fs::path(g_get_home_dir()) / "tatil_videosu.mp4").c_str()));
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1040, 2, f.get());
  auto kesir = [&] {
    GtkWidget* c = gtk_widget_get_first_child(kayit_cubuklari());
    return c ? gtk_progress_bar_get_fraction(widgets::aktarim_cubugu_cubuk(VARDELIN_AKTARIM_CUBUGU(c))) : 0.0;
  };
  ASSERT_TRUE(bekle_ki([&] { return kesir() == 0.5; }, UZUN));
  cek("okuma-kayit-ilerlemesi");
  ASSERT_TRUE(bekle_ki([&] { return sunucu_->bekleyen_sayisi() == 1; }, UZUN));
  sunucu_->birak();
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_first_child(kayit_cubuklari()) == nullptr; }, UZUN));
}

}  // namespace
