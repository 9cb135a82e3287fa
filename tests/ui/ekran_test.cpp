// Screenshots of the sign-in page in its sizes and banner states. The PNGs
// land in the build tree for a person to look at; the test fails when the page
// renders blank.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/ui/oturum_ortam.hpp"
#include "vardelin_masaustu/gobj.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

// Distinct colours in the picture: a blank page has one or two.
std::size_t renk_sayisi(GdkTexture* t) {
  const int en = gdk_texture_get_width(t), boy = gdk_texture_get_height(t);
  std::vector<guchar> v(static_cast<std::size_t>(en) * boy * 4);
  gdk_texture_download(t, v.data(), static_cast<gsize>(en) * 4);
  std::set<std::uint32_t> renkler;
  for (std::size_t i = 0; i + 3 < v.size(); i += 4)
    renkler.insert((std::uint32_t{v[i]} << 16) | (std::uint32_t{v[i + 1]} << 8) | v[i + 2]);
  return renkler.size();
}

class EkranTesti : public OturumTesti {
 protected:
  void boyutla(int en, int boy) {
    gtk_window_set_default_size(GTK_WINDOW(pencere()), en, boy);
    ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_width(GTK_WIDGET(pencere())) <= en + 2; }, 5000));
    dondur(300);
  }

  void cek(const std::string& ad) {
    dondur(700);  // let the banner and row animations finish
    auto t = gobj::Ref<GdkTexture>::al(ciz(GTK_WIDGET(pencere())));
    ASSERT_TRUE(t) << ad;
    std::filesystem::create_directories(VARDELIN_EKRAN_KLASORU);
    const std::string yol = std::string(VARDELIN_EKRAN_KLASORU) + "/" + ad + ".png";
    gdk_texture_save_to_png(t.get(), yol.c_str());
    EXPECT_GT(renk_sayisi(t.get()), 50u) << ad << " looks blank";
  }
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
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_visible(GTK_WIDGET(giris::parcalar(giris_sayfasi()).kod)); }, 15000));
  dondur(300);
  cek("giris-iki-adim");
  boyutla(360, 640);
  cek("giris-iki-adim-360x640");
}

TEST_F(EkranTesti, OturumBittiBanneri) {
  app::oturum_bitti(pencere());
  dondur(300);
  cek("giris-oturum-bitti");
}

}  // namespace
