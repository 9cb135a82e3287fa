// The pictures of a message itself: fetched from the stand-in service as
// attachments, decoded off the interface thread within their bounds, shown
// as thumbnails under the body (a click opens one in the desktop's viewer)
// and in place in the body.
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/ekler.hpp"
#include "vardelin_masaustu/posta/resim_cozucu.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

// Every descendant of `kok` (itself included) for which `kosul` holds.
std::vector<GtkWidget*> hepsi(GtkWidget* kok, const std::function<bool(GtkWidget*)>& kosul) {
  std::vector<GtkWidget*> v;
  std::function<void(GtkWidget*)> gez = [&](GtkWidget* w) {
    if (kosul(w)) v.push_back(w);
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) gez(c);
  };
  gez(kok);
  return v;
}

// Whether the widget's accessible name (what a screen reader says) is `ad`.
bool adi(GtkWidget* w, const std::string& ad) {
  char* fark = gtk_test_accessible_check_property(GTK_ACCESSIBLE(w), GTK_ACCESSIBLE_PROPERTY_LABEL, ad.c_str());
  g_free(fark);
  return fark == nullptr;
}

class ResimTesti : public PostaTesti {
 protected:
  void ac(const char* klasor, const Json& kimlik) {
    if (std::string(klasor) != "INBOX") {
      klasor_tikla(klasor);
      ASSERT_TRUE(liste_gelsin());
    }
    satir_tikla(kimlik);
    ASSERT_TRUE(bekle_ki([&] { return kucuk_dugmeler().size() > 0; })) << "no thumbnails";
  }
  std::vector<GtkWidget*> kucuk_dugmeler() {
    return hepsi(GTK_WIDGET(d().okuma), [](GtkWidget* w) { return gtk_widget_has_css_class(w, "kucuk-resim"); });
  }
  GtkWidget* kucuk(const std::string& ad) {
    for (GtkWidget* b : kucuk_dugmeler())
      if (adi(b, ad)) return b;
    return nullptr;
  }
  // The thumbnail's picture once it has one, else null.
  static GdkPaintable* resmi(GtkWidget* dugme) {
    GtkWidget* c = gtk_button_get_child(GTK_BUTTON(dugme));
    return c && GTK_IS_PICTURE(c) ? gtk_picture_get_paintable(GTK_PICTURE(c)) : nullptr;
  }
  // Whether the thumbnail says its picture could not be shown.
  static bool olmadi(GtkWidget* dugme) {
    const char* ikon = gtk_button_get_icon_name(GTK_BUTTON(dugme));
    return ikon && std::string(ikon) == "image-missing-symbolic";
  }
  std::string ek_baytlari(const char* klasor, const Json& kimlik, int sira) {
    api::Api a(sunucu_->adres(), sunucu_->yenileme_tokeni(DEMO));
    return a.ek(klasor, kimlik, sira);
  }
};

// --- Thumbnails -------------------------------------------------------------------

TEST_F(ResimTesti, EklenenResimlerKucukResimOlarakGelir) {
  const std::size_t ekler_once = istekler("/mail/attachment").size();
  ac("INBOX", 1034);
  // Each picture in its own format, in its own shape, within the thumbnail's square.
  const struct {
    const char* ad;
    int w, h;
  } beklenen[] = {{"logo.png", 48, 48},
                  {"gunes.jpg", 320, 200},
                  {"deniz.webp", 240, 160},
                  {"rozet.gif", 48, 48},
                  {"yaprak.png", 96, 96}};
  ASSERT_EQ(kucuk_dugmeler().size(), std::size(beklenen));
  for (const auto& b : beklenen) {
    GtkWidget* d = kucuk(b.ad);
    ASSERT_NE(d, nullptr) << b.ad;
    ASSERT_TRUE(bekle_ki([&] { return resmi(d) || olmadi(d); }, 15000)) << b.ad;
    GdkPaintable* p = resmi(d);
    ASSERT_NE(p, nullptr) << b.ad << " was not decoded";
    EXPECT_EQ(gdk_paintable_get_intrinsic_width(p), b.w) << b.ad;
    EXPECT_EQ(gdk_paintable_get_intrinsic_height(p), b.h) << b.ad;
    const int en = gtk_widget_get_width(gtk_button_get_child(GTK_BUTTON(d)));
    EXPECT_LE(en, posta::KUCUK_RESIM) << b.ad;
  }
  // Each attachment fetched once, however many places show it.
  ASSERT_TRUE(arkaplan_bosalsin());
  const auto istenen = istekler("/mail/attachment");
  std::vector<std::string> hedefler;
  for (std::size_t i = ekler_once; i < istenen.size(); ++i) hedefler.push_back(istenen[i].hedef);
  std::sort(hedefler.begin(), hedefler.end());
  EXPECT_EQ(std::adjacent_find(hedefler.begin(), hedefler.end()), hedefler.end());
  EXPECT_EQ(hedefler.size(), std::size(beklenen));
}

TEST_F(ResimTesti, TiklamaResmiGoruntuleyicideAcar) {
  // PNG pictures open in a recording handler of this test's data folder.
  const std::filesystem::path kayit = https_kaydedici();
  std::ofstream(std::filesystem::path(g_get_user_config_dir()) / "mimeapps.list", std::ios::app)
      << "image/png=vardelin-kaydedici.desktop\n";
  {
    const auto masaustu = std::filesystem::path(g_get_user_data_dir()) / "applications" / "vardelin-kaydedici.desktop";
    std::ifstream f(masaustu);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string girdi = ss.str();
    girdi.replace(girdi.find("MimeType="), 9, "MimeType=image/png;");
    std::ofstream(masaustu) << girdi;
  }
  ac("INBOX", 1034);
  GtkWidget* d = kucuk("yaprak.png");
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(bekle_ki([&] { return resmi(d) != nullptr; }, 15000));
  g_signal_emit_by_name(d, "clicked");
  const std::string yol = acilan_adres(kayit);
  ASSERT_FALSE(yol.empty()) << "nothing was opened";
  EXPECT_EQ(std::filesystem::path(yol).filename(), "yaprak.png");
  gchar* icerik = nullptr;
  gsize n = 0;
  ASSERT_TRUE(g_file_get_contents(yol.c_str(), &icerik, &n, nullptr));
  EXPECT_EQ(std::string(icerik, n), ek_baytlari("INBOX", 1034, 4));
  g_free(icerik);
  // Only its owner may read it, nor list its folder.
  struct stat st {};
  ASSERT_EQ(g_stat(yol.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(g_stat(std::filesystem::path(yol).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// --- Bounds -----------------------------------------------------------------------

// A valid PNG of a few kilobytes that declares 10,000 × 10,000 pixels (400
// MB decoded) is refused, and so is one from a header alone.
TEST_F(ResimTesti, BombaReddedilir) {
  ac("Junk", 5004);
  GtkWidget* d = kucuk("odul.png");
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(bekle_ki([&] { return resmi(d) || olmadi(d); }, 15000));
  EXPECT_TRUE(olmadi(d)) << "the bomb was decoded";

  const std::string bomba = ek_baytlari("Junk", 5004, 0);
  ASSERT_LT(bomba.size(), 20000u);
  const posta::CozulenResim r = posta::resim_coz(bomba);
  EXPECT_FALSE(r.doku);
  EXPECT_EQ(r.neden, "çok büyük resim");
  EXPECT_EQ(r.genislik, 10000);
  // A truncated picture and bytes of no picture are refused too.
  EXPECT_FALSE(posta::resim_coz(ek_baytlari("INBOX", 1034, 1).substr(0, 600)).doku);
  EXPECT_EQ(posta::resim_coz("<svg xmlns='http://www.w3.org/2000/svg'/>").neden, "desteklenmeyen biçim");
}

// A picture larger than the bound is never fetched when its record says
// so, and is stopped at the bound when the service sends more than it said.
TEST_F(ResimTesti, SinirdanBuyukResimIndirilmez) {
  const Json kimlik = sunucu_->yeni_posta(
      DEMO,
      {{"from", "Foto <foto@x.example>"},
       {"subject", "Büyük fotoğraflar"},
       {"body", "İki fotoğraf"},
       {"attachments", Json::array({{{"filename", "buyuk.png"}, {"size", 21 * 1048576}},
                                    {{"filename", "yalanci.png"}, {"content", api::base64("\x89PNG\r\n\x1a\n")}}})}});
  eylem("yenile");
  ASSERT_TRUE(bekle_ki([&] { return satir(kimlik) != nullptr; }, 15000));
  const std::string resim = ek_baytlari("INBOX", 1034, 4);
  const std::size_t once = istekler("/mail/attachment").size();
  // The one that says 8 bytes sends 21 MB: a whole picture, then more.
  sunucu_->sadece("/mail/attachment");
  sunucu_->uretilen({.tur = "image/png", .onek = resim, .tekrar = "x", .boyut = 21 * 1048576});
  satir_tikla(kimlik);
  ASSERT_TRUE(bekle_ki([&] { return kucuk_dugmeler().size() == 2; }));
  for (const char* ad : {"buyuk.png", "yalanci.png"}) {
    GtkWidget* d = kucuk(ad);
    ASSERT_NE(d, nullptr) << ad;
    ASSERT_TRUE(bekle_ki([&] { return resmi(d) || olmadi(d); }, 15000)) << ad;
    EXPECT_TRUE(olmadi(d)) << ad;
  }
  const auto istenen = istekler("/mail/attachment");
  ASSERT_EQ(istenen.size(), once + 1);  // only the one whose record said it was small
  EXPECT_NE(istenen.back().hedef.find("index=1"), std::string::npos);
}

// --- Leaving the message --------------------------------------------------------

// Pictures still on their way when the message is left are dropped: the
// next message shows, nothing of the old one draws into it.
TEST_F(ResimTesti, AyrilinanIletininResimleriBirakilir) {
  sunucu_->ag_gecikmesi(std::chrono::milliseconds(300));
  satir_tikla(1034);
  ASSERT_TRUE(bekle_ki([&] { return kucuk_dugmeler().size() == 5; }, 15000));
  GtkWidget* eski = kucuk("gunes.jpg");
  gobj::ZayifRef<GtkWidget> zayif(eski);
  satir_tikla(1042);
  ASSERT_TRUE(bekle_ki([&] { return !zayif.al(); }, 15000)) << "the old page was kept";
  sunucu_->ag_gecikmesi(std::chrono::milliseconds(0));
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_TRUE(kucuk_dugmeler().empty());
}

}  // namespace
