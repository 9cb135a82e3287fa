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
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/resim_cozucu.hpp"
#include "vardelin_masaustu/widgets/uzun_metin.hpp"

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
    if (!c || !GTK_IS_IMAGE(c) || gtk_image_get_storage_type(GTK_IMAGE(c)) != GTK_IMAGE_PAINTABLE) return nullptr;
    return gtk_image_get_paintable(GTK_IMAGE(c));
  }
  // Whether the thumbnail says its picture could not be shown.
  static bool olmadi(GtkWidget* dugme) {
    GtkWidget* c = gtk_button_get_child(GTK_BUTTON(dugme));
    if (!c || !GTK_IS_IMAGE(c) || gtk_image_get_storage_type(GTK_IMAGE(c)) != GTK_IMAGE_ICON_NAME) return false;
    return std::string(gtk_image_get_icon_name(GTK_IMAGE(c))) == "image-missing-symbolic";
  }
  // The body's pictures in place: the text view's children of that kind.
  std::vector<GtkWidget*> yerindekiler() {
    std::vector<GtkWidget*> v;
    GtkWidget* g = govde();
    if (!g) return v;
    for (GtkWidget* c = gtk_widget_get_first_child(g); c; c = gtk_widget_get_next_sibling(c))
      if (std::string(G_OBJECT_TYPE_NAME(c)) == "YerindeResim") v.push_back(c);
    return v;
  }
  GtkWidget* govde() {
    auto v = hepsi(GTK_WIDGET(d().okuma), [](GtkWidget* w) {
      return VARDELIN_IS_MEKTUP_GOVDESI(w) && !gtk_widget_has_css_class(w, "uzun-yazi");
    });
    return v.empty() ? nullptr : v.front();
  }
  GtkWidget* yerinde(const std::string& alt) {
    for (GtkWidget* w : yerindekiler())
      if (adi(w, alt)) return w;
    return nullptr;
  }
  // The line above the body while it shows, else "".
  std::string not_yazisi() {
    auto v = hepsi(GTK_WIDGET(d().okuma), [](GtkWidget* w) { return gtk_widget_has_css_class(w, "resim-notu"); });
    if (v.empty() || !gtk_widget_get_visible(v.front())) return "";
    return gtk_label_get_text(GTK_LABEL(v.front()));
  }
  // The child anchors in the body's buffer, in order.
  std::vector<GtkTextChildAnchor*> capalar() {
    std::vector<GtkTextChildAnchor*> v;
    GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(govde()));
    GtkTextIter it;
    gtk_text_buffer_get_start_iter(b, &it);
    do {
      if (GtkTextChildAnchor* c = gtk_text_iter_get_child_anchor(&it)) v.push_back(c);
    } while (gtk_text_iter_forward_char(&it));
    return v;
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
  // Each picture in its own format, in its own shape, kept within twice the
  // thumbnail's square (320 × 200 is scaled down to 240 × 150).
  const struct {
    const char* ad;
    int w, h;
  } beklenen[] = {{"logo.png", 48, 48},
                  {"gunes.jpg", 240, 150},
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
  }
  // Each attachment fetched once, however many places show it.
  ASSERT_TRUE(arkaplan_bosalsin());
  const auto istenen = istekler("/mail/attachment");
  std::vector<std::string> hedefler;
  for (std::size_t i = ekler_once; i < istenen.size(); ++i) hedefler.push_back(istenen[i].hedef);
  std::sort(hedefler.begin(), hedefler.end());
  EXPECT_EQ(std::adjacent_find(hedefler.begin(), hedefler.end()), hedefler.end());
  EXPECT_EQ(hedefler.size(), std::size(beklenen));
  // The page scrolled to its end, where the thumbnails stand.
  GtkWidget* kaydirma = bul(GTK_WIDGET(d().okuma), GTK_TYPE_SCROLLED_WINDOW);
  ASSERT_NE(kaydirma, nullptr);
  ASSERT_TRUE(kare_cizilsin(kaydirma));
  GtkAdjustment* dikey = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(kaydirma));
  gtk_adjustment_set_value(dikey, gtk_adjustment_get_upper(dikey));
  animasyonsuz();
  ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, "resim-kucukler-1280");
}

TEST_F(ResimTesti, TiklamaResmiGoruntuleyicideAcar) {
  // PNG pictures open in a recording handler of this test's data folder.
  const std::filesystem::path kayit = dosya_kaydedici("image/png");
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

// --- In place -------------------------------------------------------------------

TEST_F(ResimTesti, CidResimleriYerindeGosterilir) {
  ac("INBOX", 1034);
  // By its file name (cid:logo), by Content-ID (one percent-encoded in
  // angle brackets), and by a name with a sender's "@..." part.
  const struct {
    const char* alt;
    int en_genis;  // its own width: the HTML's, else the picture's
  } beklenen[] = {{"Logo taslağı", 48}, {"Gün batımı", 320}, {"Deniz", 240}, {"Rozet", 48}};
  ASSERT_TRUE(bekle_ki([&] { return yerindekiler().size() == std::size(beklenen); }));
  EXPECT_EQ(capalar().size(), std::size(beklenen));
  for (const auto& b : beklenen) {
    GtkWidget* w = yerinde(b.alt);
    ASSERT_NE(w, nullptr) << b.alt << " has no picture named for it";
    ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_width(w) > 0 && gtk_widget_get_height(w) > 0; }, 15000)) << b.alt;
    EXPECT_EQ(gtk_widget_get_width(w), b.en_genis) << b.alt;
  }
  EXPECT_EQ(not_yazisi(), "");
  // The text around the pictures is the message's own.
  std::string metin = widgets::gorunen_metin(gtk_text_view_get_buffer(GTK_TEXT_VIEW(govde())));
  EXPECT_NE(metin.find("Renk paleti için iki fotoğraf:"), std::string::npos) << metin;
  EXPECT_EQ(metin.find("cid:"), std::string::npos) << metin;
  animasyonsuz();
  ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, "resim-yerinde-1280");

  // In one column 360 pixels wide: scaled to the pane, its shape kept.
  boyutla(360, 720);
  GtkWidget* gunes = yerinde("Gün batımı");
  const int bos = gtk_widget_get_width(govde());
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_width(gunes) <= bos && gtk_widget_get_width(gunes) > 0; }))
      << gtk_widget_get_width(gunes) << " in " << bos;
  EXPECT_NEAR(gtk_widget_get_height(gunes), gtk_widget_get_width(gunes) * 200 / 320, 1);
  ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, "resim-yerinde-360");
}

// A picture that cannot be had shows its alt text dim in its place and is
// counted in the line above the body.
TEST_F(ResimTesti, GosterilemeyenResimYerTutucuOlur) {
  ac("Junk", 5004);
  ASSERT_TRUE(bekle_ki([&] { return yerindekiler().size() == 1; }));
  GtkWidget* w = yerinde("Ödül kuponu");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(bekle_ki([&] { return not_yazisi() == "Bu iletideki 1 resim yüklenmedi."; }, 15000)) << not_yazisi();
  GtkWidget* yazi = bul(w, GTK_TYPE_LABEL);
  ASSERT_NE(yazi, nullptr);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(yazi)), "[Ödül kuponu]");
  EXPECT_FALSE(gtk_label_get_use_markup(GTK_LABEL(yazi)));
  animasyonsuz();
  ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, "resim-yer-tutucu-1280");

  // One the message does not carry at all, beside one that it does.
  const Json kimlik = sunucu_->yeni_posta(
      DEMO, {{"from", "Haber <haber@x.example>"},
             {"subject", "Eksik resim"},
             {"body_html",
              "<p>Önce <img src='cid:yok@x.example' alt='<b>Kayıp</b> & resim'> sonra "
              "<img src='cid:var@x.example' alt='Var'></p>"},
             {"attachments", Json::array({{{"filename", "baska.png"},
                                           {"content_id", "<var@x.example>"},
                                           {"content", api::base64(ek_baytlari("INBOX", 1034, 4))}}})}});
  klasor_tikla("INBOX");
  ASSERT_TRUE(liste_gelsin());
  eylem("yenile");
  ASSERT_TRUE(bekle_ki([&] { return satir(kimlik) != nullptr; }, 15000));
  satir_tikla(kimlik);
  ASSERT_TRUE(bekle_ki([&] { return yerindekiler().size() == 2; }));
  ASSERT_TRUE(bekle_ki([&] { return not_yazisi() == "Bu iletideki 1 resim yüklenmedi."; })) << not_yazisi();
  GtkWidget* kayip = yerinde("<b>Kayıp</b> & resim");
  ASSERT_NE(kayip, nullptr);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(bul(kayip, GTK_TYPE_LABEL))), "[<b>Kayıp</b> & resim]");
  GtkWidget* var = yerinde("Var");
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_width(var) == 96; }, 15000)) << gtk_widget_get_width(var);
}

// In a long body the pictures further down come in with later pieces of
// the text, after the first frame: they land in place as well.
TEST_F(ResimTesti, UzunGovdeninSonrakiParcalarindakiResimler) {
  std::string html;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 150; ++j) html += "<p>Paragraf " + std::to_string(i * 150 + j) + ": haftanın haberleri.</p>";
    html += "<p><img src='cid:yaprak' alt='Yaprak " + std::to_string(i) + "'></p>";
  }
  const Json kimlik = sunucu_->yeni_posta(
      DEMO, {{"from", "Bülten <bulten@x.example>"},
             {"subject", "Uzun bülten"},
             {"body_html", html},
             {"attachments",
              Json::array({{{"filename", "yaprak.png"}, {"content", api::base64(ek_baytlari("INBOX", 1034, 4))}}})}});
  eylem("yenile");
  ASSERT_TRUE(bekle_ki([&] { return satir(kimlik) != nullptr; }, 15000));
  satir_tikla(kimlik);
  ASSERT_TRUE(bekle_ki([&] { return yerindekiler().size() == 3; }, 15000)) << yerindekiler().size();
  EXPECT_EQ(capalar().size(), 3u);
  for (const char* alt : {"Yaprak 0", "Yaprak 1", "Yaprak 2"}) EXPECT_NE(yerinde(alt), nullptr) << alt;
}

}  // namespace
