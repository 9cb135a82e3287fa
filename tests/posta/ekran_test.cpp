// Screenshots of the mailbox page in its three layouts, an empty folder and a
// search without results. The PNGs land in the build tree for a person to
// look at; the test fails when a picture is blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class PostaEkranTesti : public PostaTesti {
 protected:
  void SetUp() override {
    animasyonsuz();
    PostaTesti::SetUp();
  }

  void cek(const std::string& ad) { ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, ad); }

  // Header lines too long for a label are text views, laid out after they
  // are first allocated: the picture waits until each has its lines.
  bool uzun_satirlar_dizildi() {
    std::function<bool(GtkWidget*)> hazir = [&](GtkWidget* w) {
      if (VARDELIN_IS_MEKTUP_GOVDESI(w) && gtk_widget_has_css_class(w, "uzun-yazi") &&
          (!posta::mektup_govdesi_doldu(VARDELIN_MEKTUP_GOVDESI(w)) || gtk_widget_get_height(w) <= 1))
        return false;
      for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
        if (!hazir(c)) return false;
      return true;
    };
    return bekle_ki([&] { return hazir(okuma()); });
  }
};

// What the widget draws, as B, G, R, A bytes premultiplied by alpha (empty
// when it draws nothing).
std::vector<guchar> pikseller(GtkWidget* w) {
  auto t = gobj::Ref<GdkTexture>::al(ciz(w));
  if (!t) return {};
  const int en = gdk_texture_get_width(t.get()), boy = gdk_texture_get_height(t.get());
  std::vector<guchar> v(static_cast<std::size_t>(en) * boy * 4);
  gdk_texture_download(t.get(), v.data(), static_cast<gsize>(en) * 4);
  return v;
}

// The mean brightness (0 to 255) of what the widget draws, each pixel
// weighed by its coverage: the colour an icon takes from the style.
double parlaklik(GtkWidget* w) {
  const std::vector<guchar> v = pikseller(w);
  double renk = 0, kapsam = 0;  // the download is premultiplied by alpha
  for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
    renk += (v[i] + v[i + 1] + v[i + 2]) / 3.0;
    kapsam += v[i + 3];
  }
  return kapsam > 0 ? 255 * renk / kapsam : -1;
}

// The strongest coverage (0 to 255) of any pixel the widget draws: an icon
// drawn at half opacity never reaches full strength.
int en_guclu_kapsam(GtkWidget* w) {
  const std::vector<guchar> v = pikseller(w);
  int r = -1;
  for (std::size_t i = 3; i < v.size(); i += 4) r = std::max<int>(r, v[i]);
  return r;
}

// Every folder icon, the program's own inbox icon among them, is drawn in the
// style's text colour: dark on the light style, light on the dark one.
TEST_F(PostaEkranTesti, SimgelerStilinRenginde) {
  std::vector<GtkWidget*> simgeler;
  for (GtkWidget* r = gtk_widget_get_first_child(GTK_WIDGET(kp().klasor_listesi)); r;
       r = gtk_widget_get_next_sibling(r))
    if (GtkWidget* i = bul(r, GTK_TYPE_IMAGE); i && gtk_widget_get_visible(r)) simgeler.push_back(i);
  ASSERT_EQ(simgeler.size(), 7u) << "the outbox shows only while it holds messages";
  AdwStyleManager* y = adw_style_manager_get_default();
  for (const bool koyu : {false, true}) {
    adw_style_manager_set_color_scheme(y, koyu ? ADW_COLOR_SCHEME_FORCE_DARK : ADW_COLOR_SCHEME_FORCE_LIGHT);
    for (GtkWidget* i : simgeler) {
      const double p = parlaklik(i);
      const char* ad = gtk_image_get_icon_name(GTK_IMAGE(i));
      EXPECT_GE(p, 0) << ad << " drew nothing";
      if (koyu)
        EXPECT_GT(p, 170) << ad;
      else
        EXPECT_LT(p, 110) << ad;
    }
  }
  adw_style_manager_set_color_scheme(y, ADW_COLOR_SCHEME_DEFAULT);
}

TEST_F(PostaEkranTesti, UcDuzen) {
  cek("posta-1280x820");
  boyutla(900, 700);
  gtk_toggle_button_set_active(lp().klasor_dugme, TRUE);
  cek("posta-900x700-klasorler");
  gtk_toggle_button_set_active(lp().klasor_dugme, FALSE);
  cek("posta-900x700");
  boyutla(360, 640);
  cek("posta-360x640");
  // The folder's name fits the narrow list's header whole.
  GtkWidget* baslik = bul(GTK_WIDGET(lp().liste_baslik), GTK_TYPE_LABEL);
  ASSERT_NE(baslik, nullptr);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(baslik)), "Gelen kutusu");
  EXPECT_FALSE(pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(baslik))));
}

TEST_F(PostaEkranTesti, BosKlasorVeSonucsuzArama) {
  oturum_ac(IKI);
  klasor_tikla("Drafts");
  ASSERT_TRUE(liste_gelsin());
  cek("posta-bos-klasor");
  klasor_tikla("INBOX");
  ASSERT_TRUE(liste_gelsin());
  eylem("ara");
  gtk_editable_set_text(GTK_EDITABLE(arama()), "rapor");
  g_signal_emit_by_name(arama(), "activate");
  ASSERT_TRUE(liste_gelsin());
  cek("posta-sonucsuz-arama");
}

// The desktop's text scaling at 1.5 reaches the message, the list's
// previews, dates, counters and the subject; nothing overlaps or is cut off.
TEST_F(PostaEkranTesti, BuyukYazi) {
  satir_tikla("a9f3-77");
  ASSERT_TRUE(bekle_ki([&] { return bul(okuma(), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr; }));
  GtkSettings* ayar = gtk_widget_get_settings(GTK_WIDGET(pencere()));
  int dpi = 0;
  g_object_get(ayar, "gtk-xft-dpi", &dpi, nullptr);
  for (const auto& [olcek, ad] : {std::pair{1.0, "yazi-1.0"}, std::pair{1.5, "yazi-1.5"}}) {
    g_object_set(ayar, "gtk-xft-dpi", static_cast<int>(olcek * 96 * 1024), nullptr);
    cek(std::string("okuma-") + ad);
    boyutla(360, 640);
    cek(std::string("posta-360x640-") + ad);
    boyutla(1280, 820);
  }
  g_object_set(ayar, "gtk-xft-dpi", dpi, nullptr);
}

TEST_F(PostaEkranTesti, OkumaBolmesi) {
  auto ac = [&](const Json& kimlik) {
    satir_tikla(kimlik);
    ASSERT_TRUE(bekle_ki([&] { return bul(okuma(), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr; }));
  };
  ac("a9f3-77");
  cek("okuma-bulten-1280x820");
  // A plain message with attachments of several kinds.
  Json ekler = Json::array();
  for (const char* ad : {"rapor.pdf", "tablo.xlsx", "foto.jpg"}) ekler.push_back({{"filename", ad}, {"size", 734003}});
  sunucu_->yeni_posta(DEMO, {{"id", "ekli"},
                             {"from", "Ozan Kurt <ozan@kod.example>"},
                             {"to", "Deniz <demo@vardelin.example>"},
                             {"cc", "Selin Koç <selin.koc@tasarim.example>"},
                             {"subject", "Proje raporu ve ekleri"},
                             {"seen", false},
                             {"body",
                              "Merhaba Deniz,\n\nRaporu ve tabloları ekte bulabilirsin. "
                              "Ayrıntılar https://kod.example/proje adresinde.\n\nOzan"},
                             {"attachments", ekler}});
  eylem("yenile");
  ASSERT_TRUE(liste_gelsin());
  ac("ekli");
  cek("okuma-ekler-1280x820");
  boyutla(360, 640);
  cek("okuma-360x640");
  // At 360 px the date is whole and every address keeps to one line: no
  // line breaks between "<" and ">".
  std::vector<GtkLabel*> etiketler;
  std::function<void(GtkWidget*)> topla = [&](GtkWidget* w) {
    if (GTK_IS_LABEL(w) && gtk_widget_get_mapped(w)) etiketler.push_back(GTK_LABEL(w));
    for (GtkWidget* k = gtk_widget_get_first_child(w); k; k = gtk_widget_get_next_sibling(k)) topla(k);
  };
  topla(okuma());
  int tarihler = 0, adresler = 0;
  for (GtkLabel* l : etiketler) {
    const std::string yazi = gtk_label_get_text(l);
    PangoLayout* d = gtk_label_get_layout(l);
    if (gtk_widget_has_css_class(GTK_WIDGET(l), "mektup-tarih")) {
      ++tarihler;
      EXPECT_FALSE(pango_layout_is_ellipsized(d)) << yazi;
      EXPECT_EQ(pango_layout_get_line_count(d), 1) << yazi;
    }
    for (std::size_t acik = yazi.find('<'); acik != std::string::npos; acik = yazi.find('<', acik + 1)) {
      const std::size_t kapa = yazi.find('>', acik);
      if (kapa == std::string::npos) break;
      ++adresler;
      int satir1 = 0, satir2 = 0, x = 0;
      pango_layout_index_to_line_x(d, static_cast<int>(acik), FALSE, &satir1, &x);
      pango_layout_index_to_line_x(d, static_cast<int>(kapa), FALSE, &satir2, &x);
      EXPECT_EQ(satir1, satir2) << "an address broken across lines: " << yazi;
    }
  }
  EXPECT_EQ(tarihler, 1);
  EXPECT_EQ(adresler, 3) << "the sender, Kime and Bilgi";
}

std::string sablon(const std::string& ad) {
  gchar* icerik = nullptr;
  gsize n = 0;
  std::string s;
  if (g_file_get_contents((std::string(VARDELIN_SABLONLAR) + "/" + ad).c_str(), &icerik, &n, nullptr))
    s.assign(icerik, n);
  g_free(icerik);
  return s;
}

// Real mail templates and a reply that shows the rest of a body's shape:
// tables as columns, centred blocks, a rule, colours, left-out images and a
// long quote folded; at both widths, both text sizes, light and dark.
TEST_F(PostaEkranTesti, IletiSekli) {
  std::string alinti;
  for (int i = 0; i < 14; ++i) alinti += "<p>Önceki iletinin " + std::to_string(i + 1) + ". satırı, alıntı olarak.</p>";
  const std::string yanit =
      "<div style=\"text-align:center\"><h1>Haftalık özet</h1><img src=\"https://uzak.example/logo.png\" "
      "alt=\"Şirket logosu\" width=\"120\" height=\"40\"></div>"
      "<p>Merhaba Deniz, <span style=\"color:#c01c28\">kırmızı bir uyarı</span> ve "
      "<span style=\"color:#ffffff\">beyaz bir yazı</span>.</p><hr>"
      "<table><tr><th>Ürün</th><th>Adet</th><th>Tutar</th></tr>"
      "<tr><td>Kalem</td><td>12</td><td>₺ 240,00</td></tr>"
      "<tr><td>Defter (çizgili, büyük boy)</td><td>3</td><td>₺ 1.125,50</td></tr>"
      "<tr><td colspan=\"2\" align=\"right\"><b>Toplam</b></td><td><b>₺ 1.365,50</b></td></tr></table>"
      "<blockquote>Kısa bir alıntı.<blockquote>Daha eski bir satır.</blockquote></blockquote>"
      "<p>Deniz yazdı:</p><blockquote>" +
      alinti + "</blockquote><p>Sevgiler</p>";
  const struct {
    const char* kimlik;
    const char* konu;
    std::string html;
  } iletiler[] = {
      {"sablon-fatura", "Fatura", sablon("mailgun_fatura.html")},
      {"sablon-bulten", "Bülten", sablon("munroe_bulten.html")},
      {"sablon-yanit", "Yanıt", yanit},
  };
  for (const auto& i : iletiler)
    sunucu_->yeni_posta(DEMO, {{"id", i.kimlik},
                               {"from", "Gönderen <g@ornek.example>"},
                               {"subject", i.konu},
                               {"body", "düz metin"},
                               {"body_html", i.html}});
  eylem("yenile");
  ASSERT_TRUE(liste_gelsin());
  GtkSettings* ayar = gtk_widget_get_settings(GTK_WIDGET(pencere()));
  int dpi = 0;
  g_object_get(ayar, "gtk-xft-dpi", &dpi, nullptr);
  for (const auto& i : iletiler) {
    satir_tikla(i.kimlik);
    ASSERT_TRUE(bekle_ki([&] {
      GtkWidget* g = bul(GTK_WIDGET(d().okuma), VARDELIN_TYPE_MEKTUP_GOVDESI);
      return g && posta::mektup_govdesi_doldu(VARDELIN_MEKTUP_GOVDESI(g));
    }));
    for (const auto& [olcek, ad] : {std::pair{1.0, "1.0"}, std::pair{1.5, "1.5"}}) {
      g_object_set(ayar, "gtk-xft-dpi", static_cast<int>(olcek * 96 * 1024), nullptr);
      cek(std::string("sekil-") + i.kimlik + "-1280-" + ad);
      boyutla(360, 640);
      cek(std::string("sekil-") + i.kimlik + "-360-" + ad);
      boyutla(1280, 820);
    }
    g_object_set(ayar, "gtk-xft-dpi", dpi, nullptr);
  }
}

// Runs without a blank in the body and a subject too long for a label: the
// runs wrap at the pane's edge, the subject wraps like the body.
TEST_F(PostaEkranTesti, UzunRunlar) {
  std::string run, konu;
  for (int i = 0; i < 6000; ++i)
    run += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(i * 7 + i / 64) % 64];
  while (konu.size() < 2600) konu += "Uzun konu satırı ";
  sunucu_->yeni_posta(DEMO, {{"id", "uzun"},
                             {"from", "Uzun <u@x.example>"},
                             {"subject", konu},
                             {"body", "Ekteki anahtar:\n\n" + run + "\n\nİzleme: https://iz.example/r?u=" +
                                          run.substr(0, 2100) + " bitti.\n\nSelamlar"}});
  eylem("yenile");
  ASSERT_TRUE(liste_gelsin());
  satir_tikla("uzun");
  ASSERT_TRUE(bekle_ki([&] { return bul(okuma(), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr; }));
  ASSERT_TRUE(uzun_satirlar_dizildi());
  cek("okuma-uzun-run-1280x820");
}

// A message made to deceive: a right-to-left override in the subject and the
// attachment's name, markup in the sender's name, headers far too long, a
// date of any length and an absurd size. Everything reads as written, in
// its stored order, and the window keeps its width.
TEST_F(PostaEkranTesti, AldaticiIleti) {
  std::string uzun;
  for (int i = 0; uzun.size() < 2600; ++i) uzun += "kisi" + std::to_string(i) + "@uzun.example, ";
  const std::string ad = "fatura\u202Efdp.exe";
  sunucu_->yeni_posta(
      DEMO,
      {{"id", "aldatici"}, {"from", "\"<b>Banka</b> & Co\" <banka@x.example>"}, {"subject", ad}, {"seen", false}});
  eylem("yenile");
  ASSERT_TRUE(liste_gelsin());
  sunucu_->cevap(200, Json({{"id", "aldatici"},
                            {"from", "\"<b>Banka</b> & Co\" <banka@x.example>"},
                            {"to", uzun},
                            {"subject", ad},
                            {"date", std::string(5000, '9')},
                            {"body", "Faturanız ektedir."},
                            {"attachments", Json::array({{{"filename", ad}, {"size", 1e300}},
                                                         {{"filename", "../../.bashrc"}, {"size", 2048}}})}})
                          .dump());
  satir_tikla("aldatici");
  ASSERT_TRUE(bekle_ki([&] { return bul(okuma(), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr; }));
  ASSERT_TRUE(uzun_satirlar_dizildi());
  cek("okuma-aldatici-1280x820");
}

}  // namespace

namespace {

// Several selected in the three-pane layout, the toast that offers to take
// an archive back, and the selection mode of one column.
TEST_F(PostaEkranTesti, SecimVeGeriAlToastu) {
  auto& c = *d().coklu_secim;
  const auto sec = [&](std::size_t n) {
    c.secim.temizle();
    for (std::size_t i = 0; i < n; ++i)
      c.secim.degistir(api::kimlik_anahtari(*posta::posta_satiri_mail(satirlar()[i])));
    posta::secim_degisti(posta_sayfasi());
  };
  sec(3);
  cek("secim-1280x820");
  // The page's buttons say what they do, and none stands alone on a line.
  std::vector<GtkWidget*> dugmeler;
  std::function<void(GtkWidget*)> topla = [&](GtkWidget* w) {
    if (GTK_IS_BUTTON(w) && gtk_widget_has_css_class(w, "pill") && gtk_widget_get_mapped(w)) dugmeler.push_back(w);
    for (GtkWidget* k = gtk_widget_get_first_child(w); k; k = gtk_widget_get_next_sibling(k)) topla(k);
  };
  topla(okuma());
  std::vector<std::string> yazilar;
  std::map<float, int> satirda;  // buttons per line, by their top
  for (GtkWidget* b : dugmeler) {
    yazilar.emplace_back(gtk_button_get_label(GTK_BUTTON(b)));
    graphene_rect_t r;
    ASSERT_TRUE(gtk_widget_compute_bounds(b, GTK_WIDGET(pencere()), &r));
    ++satirda[r.origin.y];
  }
  EXPECT_EQ(yazilar, (std::vector<std::string>{"Okundu yap", "Okunmadı yap", "Yıldızla", "Arşivle", "Sil"}));
  for (const auto& [y, n] : satirda) EXPECT_GE(n, 2) << "a button alone on the line at y = " << y;
  // The selection bar's icons read as enabled: each is drawn at full
  // strength somewhere (Adwaita's mail-read is drawn at half opacity).
  std::function<void(GtkWidget*)> simgeler = [&](GtkWidget* w) {
    if (GTK_IS_BUTTON(w) && gtk_actionable_get_action_name(GTK_ACTIONABLE(w))) {
      const int en_koyu = en_guclu_kapsam(w);
      EXPECT_GT(en_koyu, 200) << gtk_actionable_get_action_name(GTK_ACTIONABLE(w)) << " looks disabled";
      return;
    }
    for (GtkWidget* k = gtk_widget_get_first_child(w); k; k = gtk_widget_get_next_sibling(k)) simgeler(k);
  };
  eylem("arsivle");
  ASSERT_TRUE(toast_var("3 ileti arşivlendi."));
  cek("geri-al-toastu-1280x820");
  posta::geri_al(posta_sayfasi());
  boyutla(360, 640);
  gtk_toggle_button_set_active(c.kip_dugme, TRUE);
  sec(2);
  cek("secim-360x640");
  ASSERT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(c.alt_cubuk)));
  simgeler(GTK_WIDGET(c.alt_cubuk));
}

}  // namespace
