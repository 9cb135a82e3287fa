// The original layout of HTML mail in the sealed web view, with its content
// process running, against the stand-in service: what it loads (only the
// message), what it runs (nothing), when its process starts, the toggle and
// the per-sender choice across a restart, the fall back to the text view,
// and printing to a PDF file.
#include <gtest/gtest.h>
#include <gtk/gtkunixprint.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/posta/ozgun_ortam.hpp"
#include "vardelin_masaustu/posta/muhurlu_gorunum.hpp"
#include "vardelin_masaustu/posta/yazdirma.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

// Only GTK's file printer: no print server is asked about.
const bool YAZICI = g_setenv("GTK_PRINT_BACKENDS", "file", TRUE);

const char* BULTEN = "Bülten <bulten@haber.example>";

// Every way HTML mail reaches outside, all pointing at the tracker `u`, and
// a script that would rewrite the page and call home.
std::string dusman_html(const std::string& u) {
  return "<!DOCTYPE html><html><head><title>Kampanya</title>"
         "<link rel=stylesheet href='" +
         u +
         "/a.css'>"
         "<link rel=preload as=image href='" +
         u +
         "/preload.png'>"
         "<link rel=prefetch href='" +
         u +
         "/prefetch'>"
         "<link rel=preconnect href='" +
         u +
         "'>"
         "<link rel=dns-prefetch href='" +
         u +
         "'>"
         "<link rel=icon href='" +
         u +
         "/favicon.ico'>"
         "<meta http-equiv=refresh content=\"0;url=" +
         u +
         "/yenile\">"
         "<base href='" +
         u +
         "/taban/'>"
         "<style>@import url(" +
         u +
         "/b.css);"
         "@font-face{font-family:Izci;src:url(" +
         u +
         "/font.woff2)}"
         "body{font-family:Izci;background:url(" +
         u +
         "/arka.png)}"
         "h1{background-image:image-set(url(" +
         u +
         "/set.png) 1x)}"
         "li{list-style-image:url(" +
         u +
         "/madde.png)}"
         "p::after{content:url(" +
         u +
         "/sonra.png)}</style>"
         "<script src='" +
         u +
         "/d.js'></script>"
         "<script>document.title='CALISTI';document.write('<p>YAZILDI</p>');"
         "fetch('" +
         u + "/fetch');new Image().src='" + u +
         "/js.png';</script>"
         "</head><body onload=\"document.title='YUKLENDI'\"><h1>Merhaba okur</h1>"
         "<p>Bu haftanın fırsatları</p><ul><li>bir</li></ul>"
         "<img src='" +
         u +
         "/piksel.gif'><img src='goreli.png'>"
         "<img srcset='" +
         u + "/k.png 1x, " + u +
         "/b.png 2x'>"
         "<picture><source srcset='" +
         u + "/p.webp'><img src='" + u +
         "/p.png'></picture>"
         "<iframe src='" +
         u +
         "/cerceve.html'></iframe>"
         "<iframe srcdoc=\"<img src='" +
         u +
         "/srcdoc.png'>\"></iframe>"
         "<video src='" +
         u + "/v.mp4' poster='" + u +
         "/poster.png' autoplay></video>"
         "<audio src='" +
         u +
         "/s.mp3' autoplay></audio>"
         "<object data='" +
         u + "/o.swf'></object><embed src='" + u +
         "/e.swf'>"
         "<svg><image href='" +
         u +
         "/svg.png' width=10 height=10 /></svg>"
         "<table background='" +
         u + "/tablo.png'><tr><td background='" + u +
         "/hucre.png'>x</td></tr></table>"
         "<form action='" +
         u + "/form' method=post><input type=image src='" + u +
         "/girdi.png'>"
         "<input name=q autofocus></form>"
         "<a href='" +
         u + "/link' ping='" + u +
         "/ping'>bağlantı</a>"
         "<div style=\"background:url('" +
         u +
         "/satir-ici.png')\">kutu</div>"
         "</body></html>";
}

class OzgunGorunumTesti : public OzgunTesti {};

// Every name the test's processes look up goes to a file (ad_kaydi.c,
// preloaded): set before the first web view, so that WebKit's network and
// web processes, started after it, have it too.
const std::string AD_KAYDI = std::string(g_get_tmp_dir()) + "/vardelin-ad-kaydi-" + std::to_string(getpid());
const bool AD_KAYDI_KURULDU = [] {
  g_setenv("VARDELIN_AD_KAYDI", AD_KAYDI.c_str(), TRUE);
  g_setenv("LD_PRELOAD", VARDELIN_AD_KAYDI_SO, TRUE);
  return true;
}();

// A file's text; "" when it cannot be read.
std::string dosya_metni(const std::string& yol) {
  gchar* icerik = nullptr;
  std::string s;
  if (g_file_get_contents(yol.c_str(), &icerik, nullptr, nullptr)) s = icerik;
  g_free(icerik);
  return s;
}

std::string aranan_adlar() { return dosya_metni(AD_KAYDI); }

TEST_F(OzgunGorunumTesti, DusmanIletiHicbirYereUlasmaz) {
  sunucu::Sunucu izci;
  izci.baslat();
  oturum_ac();
  // The tracker by its address (a listener that counts connections), then
  // by a name that only a lookup could turn into one.
  const std::string port = izci.adres().substr(izci.adres().rfind(':'));
  const struct {
    const char* kimlik;
    std::string adres;
  } IZCILER[] = {{"dusman-ip", izci.adres()}, {"dusman-ad", "http://izci.vardelin.invalid" + port}};
  for (const auto& z : IZCILER) {
    SCOPED_TRACE(z.adres);
    ASSERT_TRUE(ac(html_ileti(z.kimlik, BULTEN, std::string("Fırsatlar ") + z.kimlik, dusman_html(z.adres))));
    eylem("ozgun");
    WebKitWebView* v = ozgun_yuklensin();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(sayfada(v, "Bu haftanın fırsatları"));
    // The script did not run: neither its title, its writing nor its onload.
    EXPECT_STREQ(webkit_web_view_get_title(v), "Kampanya");
    EXPECT_TRUE(sayfada_yok(v, "YAZILDI"));
    // The page stays; the refresh and the script's navigation were refused.
    EXPECT_STREQ(webkit_web_view_get_uri(v), "vardelin-ileti://ileti/");
    ASSERT_TRUE(arkaplan_bosalsin());
    ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(v)));
  }
  EXPECT_EQ(izci.baglanti_sayisi(), 0u);
  EXPECT_TRUE(izci.istekler().empty());

  // The record sees WebKit's lookups: a bare view with WebKit's defaults
  // asks for its page's host.
  auto* ciplak = WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new()));
  webkit_web_view_load_uri(ciplak, "http://kontrol.vardelin.invalid/");
  EXPECT_TRUE(bekle_ki([] { return aranan_adlar().find("kontrol.vardelin.invalid") != std::string::npos; }, 30000))
      << aranan_adlar();
  g_object_unref(ciplak);
  EXPECT_EQ(aranan_adlar().find("izci.vardelin.invalid"), std::string::npos) << aranan_adlar();
}

// The text view stays what it was: its process starts with the first
// original view of the run, never for plain-text mail, which has no toggle.
TEST_F(OzgunGorunumTesti, WebSureciIlkOzgunGorunumleBaslar) {
  oturum_ac();
  const std::size_t once = posta::muhurlu_gorunum_sayisi();
  ASSERT_TRUE(ac(Json{{"id", "duz"}, {"from", BULTEN}, {"subject", "Düz ileti"}, {"body", "yalnız metin"}}));
  EXPECT_FALSE(eylem_etkin("ozgun"));
  EXPECT_TRUE(eylem_etkin("yazdir"));
  ASSERT_TRUE(ac(html_ileti("html1", BULTEN, "HTML ileti", "<p>kalın <b>yazı</b></p>")));
  ASSERT_TRUE(bekle_ki([&] { return eylem_etkin("ozgun"); }, 15000));
  EXPECT_FALSE(posta::ozgun_gosteriliyor(posta_sayfasi()));
  EXPECT_EQ(posta::muhurlu_gorunum_sayisi(), once);

  eylem("ozgun");
  WebKitWebView* v = ozgun_yuklensin();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(posta::muhurlu_gorunum_sayisi(), once + 1);
  EXPECT_TRUE(sayfada(v, "kalın yazı"));
  // Toggling back shows the text view and lets the page go.
  eylem("ozgun");
  EXPECT_FALSE(posta::ozgun_gosteriliyor(posta_sayfasi()));
  EXPECT_EQ(posta::ozgun_web_gorunumu(posta_sayfasi()), nullptr);
  // Another message opens in the text view again.
  ASSERT_TRUE(ac(html_ileti("html2", BULTEN, "İkinci HTML", "<p>iki</p>")));
  EXPECT_FALSE(posta::ozgun_gosteriliyor(posta_sayfasi()));
}

// "Bu göndericiden hep özgün göster" opens that sender's next messages in
// the original layout, also after a restart; another sender's stay text.
TEST_F(OzgunGorunumTesti, GondericiSecimiYenidenBaslayincaKalir) {
  oturum_ac();
  ASSERT_TRUE(ac(html_ileti("h1", BULTEN, "Birinci bülten", "<p>bir</p>")));
  ASSERT_TRUE(bekle_ki([&] { return eylem_etkin("ozgun-hep"); }, 15000));
  eylem("ozgun-hep");
  ASSERT_NE(ozgun_yuklensin(), nullptr);
  ASSERT_TRUE(arkaplan_bosalsin());
  const auto kayitli = depoda([](depo::Depo& d) { return d.ozgun_gonderenler(); });
  EXPECT_EQ(kayitli, std::vector<std::string>{"bulten@haber.example"});

  yeniden_ac();
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(liste_gelsin());
  ASSERT_TRUE(ac(html_ileti("h2", "BULTEN@haber.example", "İkinci bülten", "<p>iki bülten</p>")));
  WebKitWebView* v = ozgun_yuklensin();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(sayfada(v, "iki bülten"));
  ASSERT_TRUE(bekle_ki(
      [&] {
        GVariant* s = g_action_group_get_action_state(G_ACTION_GROUP(pencere()), "ozgun-hep");
        const bool hep = s && g_variant_get_boolean(s);
        if (s) g_variant_unref(s);
        return hep;
      },
      15000));
  ASSERT_TRUE(ac(html_ileti("h3", "Başka <baska@haber.example>", "Başka bülten", "<p>başka</p>")));
  EXPECT_FALSE(posta::ozgun_gosteriliyor(posta_sayfasi()));

  // Unset, the sender's mail opens in the text view again.
  ASSERT_TRUE(ac(html_ileti("h4", BULTEN, "Üçüncü bülten", "<p>üç</p>")));
  ASSERT_NE(ozgun_yuklensin(), nullptr);
  eylem("ozgun-hep");
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_TRUE(depoda([](depo::Depo& d) { return d.ozgun_gonderenler(); }).empty());
}

// A solid PNG of `en` × `boy` in one colour, as Base64 for the stand-in.
std::string png_base64(int en, int boy, guint32 renk) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, en, boy);
  gdk_pixbuf_fill(p, renk);
  gchar* veri = nullptr;
  gsize n = 0;
  gdk_pixbuf_save_to_buffer(p, &veri, &n, "png", nullptr, nullptr);
  g_object_unref(p);
  gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(veri), n);
  std::string sonuc = b64;
  g_free(b64);
  g_free(veri);
  return sonuc;
}

// How many pixels of the view's picture of its page are pure red.
// WebKit's picture of the whole page (its width is the document's), or null.
GdkTexture* sayfa_resmi(WebKitWebView* v) {
  GdkTexture* doku = nullptr;
  bool bitti = false;
  struct Sonuc {
    GdkTexture** doku;
    bool* bitti;
  } sonuc{&doku, &bitti};
  webkit_web_view_get_snapshot(
      v, WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      +[](GObject* k, GAsyncResult* r, gpointer p) {
        auto* s = static_cast<Sonuc*>(p);
        *s->doku = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(k), r, nullptr);
        *s->bitti = true;
      },
      &sonuc);
  bekle_ki([&] { return bitti; }, 15000);
  return doku;
}

std::size_t kirmizi_pikseller(WebKitWebView* v) {
  GdkTexture* doku = sayfa_resmi(v);
  if (!doku) return 0;
  const int en = gdk_texture_get_width(doku), boy = gdk_texture_get_height(doku);
  std::vector<guchar> p(static_cast<std::size_t>(en) * boy * 4);
  gdk_texture_download(doku, p.data(), static_cast<gsize>(en) * 4);
  g_object_unref(doku);
  std::size_t n = 0;
  // Cairo's byte order: blue, green, red, alpha.
  for (std::size_t i = 0; i + 3 < p.size(); i += 4) n += p[i] < 16 && p[i + 1] < 16 && p[i + 2] > 240;
  return n;
}

// A cid: picture shows from the message's own attachment; one that names
// no attachment, or an attachment that is no picture, shows nothing.
TEST_F(OzgunGorunumTesti, CidResmiIletininEkindenGelir) {
  oturum_ac();
  Json m = html_ileti("resimli", BULTEN, "Resimli bülten",
                      "<p>Logo:</p><img src=\"cid:logo@haber.example\" width=200 height=100>"
                      "<img src=\"cid:yok@haber.example\" width=200 height=100>"
                      "<img src=\"cid:sahte@haber.example\" width=200 height=100>");
  m["attachments"] =
      Json::array({{{"filename", "logo.png"}, {"content", png_base64(200, 100, 0xff0000ff)}},
                   // Text named as a picture: its bytes are not one.
                   {{"filename", "sahte.png"}, {"content", "PGh0bWw+PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0PjwvaHRtbD4="}}});
  ASSERT_TRUE(ac(m));
  eylem("ozgun");
  WebKitWebView* v = ozgun_yuklensin();
  ASSERT_NE(v, nullptr);
  std::size_t kirmizi = 0;
  EXPECT_TRUE(bekle_ki([&] { return (kirmizi = kirmizi_pikseller(v)) >= 200u * 100u * 9 / 10; }, 15000)) << kirmizi;
  // Only the one picture: the others stay empty boxes.
  EXPECT_LT(kirmizi, 2u * 200u * 100u);
}

// Mail laid out at 600 px does not scroll sideways in a pane of 600 px or
// more (the three-pane window at 1320 gives it about 615, at 1600 about
// 880; at 1280 the pane is a few pixels narrower) and does in one column
// at 360 px, where the pane is narrower.
TEST_F(OzgunGorunumTesti, AltiYuzPikselIletiPaneleSigar) {
  oturum_ac();
  const std::string html =
      "<table width=\"600\" align=\"center\" cellpadding=\"0\"><tr><td style=\"background:#eee\">"
      "<h1>Genişlik</h1><p>Altı yüz piksellik bir bülten.</p></td></tr></table>";
  ASSERT_TRUE(ac(html_ileti("genis", BULTEN, "Altı yüz", html)));
  const struct {
    int pencere;
    bool sigar;
  } DURUMLAR[] = {{1320, true}, {1600, true}, {360, false}};
  for (const auto& dr : DURUMLAR) {
    SCOPED_TRACE(dr.pencere);
    boyutla(dr.pencere, 820);
    if (dr.pencere == 360) satir_tikla("genis");
    ASSERT_TRUE(bekle_ki([&] { return eylem_etkin("ozgun"); }, 15000));
    if (!posta::ozgun_gosteriliyor(posta_sayfasi())) eylem("ozgun");
    WebKitWebView* v = ozgun_yuklensin();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(sayfada(v, "Altı yüz piksellik"));
    const int gorunum = gtk_widget_get_width(GTK_WIDGET(v));
    if (dr.sigar) {
      ASSERT_GE(gorunum, 600);
    }
    GdkTexture* doku = sayfa_resmi(v);
    ASSERT_NE(doku, nullptr);
    const int sayfa = gdk_texture_get_width(doku);
    g_object_unref(doku);
    if (dr.sigar)
      EXPECT_LE(sayfa, gorunum);
    else
      EXPECT_GT(sayfa, gorunum);
  }
}

// A page the web process could not render falls back to the text view with
// a toast.
TEST_F(OzgunGorunumTesti, CizilemeyenSayfaMetneDoner) {
  oturum_ac();
  ASSERT_TRUE(ac(html_ileti("cokuk", BULTEN, "Çöken", "<p>çöken sayfa</p>")));
  eylem("ozgun");
  WebKitWebView* v = ozgun_yuklensin();
  ASSERT_NE(v, nullptr);
  webkit_web_view_terminate_web_process(v);
  EXPECT_TRUE(toast_goruldu("Özgün görünüm açılamadı: ileti metin olarak gösteriliyor."));
  EXPECT_FALSE(posta::ozgun_gosteriliyor(posta_sayfasi()));
  EXPECT_TRUE(eylem_etkin("ozgun"));
}

// A real designed newsletter (tests/ortak/sablonlar, with its source and
// licence) in both views, light and dark, at 1280 and at 360 px: pictures
// to look at, and each must show more than a blank page.
TEST_F(OzgunGorunumTesti, GercekBultenIkiGorunumde) {
  const std::string html = dosya_metni(VARDELIN_SABLONLAR "/munroe_bulten.html");
  ASSERT_FALSE(html.empty());
  oturum_ac();
  ASSERT_TRUE(ac(html_ileti("munroe", BULTEN, "Bülten: bu hafta", html)));
  for (const int en : {1280, 360}) {
    SCOPED_TRACE(en);
    boyutla(en, 820);
    if (en == 360) {
      satir_tikla("munroe");
      ASSERT_TRUE(bekle_ki([&] { return posta::gosterilen_mesaj(posta_sayfasi()) != nullptr; }, 15000));
    }
    const std::string ad = "ozgun-" + std::to_string(en);
    ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, ad + "-metin");
    if (!posta::ozgun_gosteriliyor(posta_sayfasi())) eylem("ozgun");
    WebKitWebView* v = ozgun_yuklensin();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(sayfada(v, "Hi there"));
    webkit_find_controller_search_finish(webkit_web_view_get_find_controller(v));
    // The page drawn in the pane: the web process hands its pictures over
    // after the load.
    const std::string gecici = std::string(g_get_home_dir()) + "/gorunum.png";
    EXPECT_TRUE(bekle_ki([&] { return ekran_kaydet(GTK_WIDGET(v), gecici) > 20; }, 15000));
    ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, ad + "-ozgun");
    eylem("ozgun");
  }
}

class YazdirmaTesti : public OzgunTesti {
 protected:
  // Prints the open message to a PDF file through GTK's file printer and
  // gives its text (pdftotext), or "" when it failed.
  std::string pdf_metni() {
    const std::filesystem::path pdf = std::filesystem::path(g_get_home_dir()) / "ileti.pdf";
    std::filesystem::remove(pdf);
    GtkPrinter* yazici = nullptr;
    gtk_enumerate_printers(
        +[](GtkPrinter* p, gpointer veri) -> gboolean {
          if (!gtk_printer_is_virtual(p)) return FALSE;
          *static_cast<GtkPrinter**>(veri) = GTK_PRINTER(g_object_ref(p));
          return TRUE;
        },
        &yazici, nullptr, TRUE);
    EXPECT_NE(yazici, nullptr);
    if (!yazici) return "";
    GtkPrintSettings* a = gtk_print_settings_new();
    gtk_print_settings_set_printer(a, gtk_printer_get_name(yazici));
    gtk_print_settings_set(a, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gchar* uri = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
    gtk_print_settings_set(a, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    g_object_unref(yazici);
    std::optional<bool> sonuc;
    posta::yazdir(posta_sayfasi(), a, [&](bool t) { sonuc = t; });
    g_object_unref(a);
    EXPECT_TRUE(bekle_ki([&] { return sonuc.has_value(); }, 30000));
    EXPECT_TRUE(sonuc.value_or(false));
    if (!bekle_ki([&] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0; }, 15000))
      return "";
    const std::string metin = pdf.string() + ".txt";
    const std::string komut = "pdftotext -enc UTF-8 '" + pdf.string() + "' '" + metin + "'";
    if (std::system(komut.c_str()) != 0) return "";
    return dosya_metni(metin);
  }
};

TEST_F(YazdirmaTesti, MetinGorunumuVeOzgunPdfOlur) {
  oturum_ac();
  ASSERT_TRUE(ac(html_ileti("yaz", "Ayşe Kaya <ayse@ornek.example>", "Toplantı <notları> & karar",
                            "<table><tr><td><p>Özgün düzenin satırı</p></td></tr></table>",
                            "Metin görünümünün satırı <b>etiket değil</b>")));
  // The text view's content: the plain body here, escaped.
  std::string pdf = pdf_metni();
  EXPECT_NE(pdf.find("Toplantı <notları> & karar"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("Ayşe Kaya"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("demo@vardelin.example"), std::string::npos) << pdf;
  eylem("ozgun");
  ASSERT_NE(ozgun_yuklensin(), nullptr);
  pdf = pdf_metni();
  EXPECT_NE(pdf.find("Toplantı <notları> & karar"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("Özgün düzenin satırı"), std::string::npos) << pdf;
}

}  // namespace
