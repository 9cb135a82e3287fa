// Screenshots of the sign-in page in its sizes and banner states. The PNGs
// land in the build tree, in the light and the dark style, for a person to look
// at; the test fails when the page
// renders blank.
#include <gtest/gtest.h>

#include <string>

#include "tests/ortak/oturum_ortam.hpp"
#include "vardelin_masaustu/gobj.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class EkranTesti : public OturumTesti {
 protected:
  void SetUp() override {
    animasyonsuz();
    OturumTesti::SetUp();
  }

  void boyutla(int en, int boy) {
    gtk_window_set_default_size(GTK_WINDOW(pencere()), en, boy);
    ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_width(GTK_WIDGET(pencere())) <= en + 2; }, 5000));
  }

  void cek(const std::string& ad) { ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, ad); }
};

TEST_F(EkranTesti, GirisSayfasiGenisVeDar) {
  cek("giris-1280x820");
  boyutla(360, 640);
  cek("giris-360x640");
}

TEST_F(EkranTesti, BannerDurumlari) {
  giris_yap(DEMO, "yanlis");
  ASSERT_TRUE(bekle_ki([&] { return !banner().empty(); }, 15000));
  cek("giris-hata");
  giris_yap(IKI, IKI_SIFRE);
  ASSERT_TRUE(
      bekle_ki([&] { return gtk_widget_get_visible(GTK_WIDGET(giris::parcalar(giris_sayfasi()).kod)); }, 15000));
  cek("giris-iki-adim");
  boyutla(360, 640);
  cek("giris-iki-adim-360x640");
}

// The page after a start without the service: the error with its retry,
// in the light and the dark style.
TEST_F(EkranTesti, CevrimdisiBaslangic) {
  kapali_basla();
  boyutla(1280, 820);
  cek("giris-cevrimdisi");
  boyutla(360, 640);
  cek("giris-cevrimdisi-360x640");
}

TEST_F(EkranTesti, OturumBittiBanneri) {
  app::oturum_bitti(pencere());
  cek("giris-oturum-bitti");
}

}  // namespace
