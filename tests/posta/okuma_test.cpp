// The reading pane against the stand-in service: opening a message and what
// it shows, stale answers, the actions on the open message, saving an
// attachment through GTK's own file chooser, links, and no remote content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/widgets/aktarim_cubugu.hpp"
#include "vardelin_masaustu/widgets/uzun_metin.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

// GTK's in-process file chooser instead of the desktop portal.
const bool PORTALSIZ = g_setenv("GDK_DEBUG", "no-portals", TRUE);

class OkumaTesti : public PostaTesti {
 protected:
  void tikla(const Json& kimlik) {
    kota_once_ = istekler("/mail/quota").size();
    satir_tikla(kimlik);
  }
  // After a message arrived or an action succeeded the counters are
  // fetched: wait for that, so that a fault queued next meets the request
  // it is meant for.
  void sakinles() {
    ASSERT_TRUE(istek_gelsin("/mail/quota", kota_once_));
    ASSERT_TRUE(arkaplan_bosalsin());
  }
  void eylem_bekle(const char* ad, const char* toast) {
    kota_once_ = istekler("/mail/quota").size();
    eylem(ad);
    ASSERT_TRUE(bekle_ki([&] { return toast_var(toast); })) << ad;
    sakinles();
  }
  std::size_t kota_once_ = 0;
  // Whether a toast's text contains `parca`.
  bool toast_var_iceren(const std::string& parca) {
    std::function<bool(GtkWidget*)> ara = [&](GtkWidget* w) {
      if (GTK_IS_LABEL(w) && std::string(gtk_label_get_text(GTK_LABEL(w))).find(parca) != std::string::npos)
        return true;
      for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
        if (ara(c)) return true;
      return false;
    };
    GtkWidget* overlay = GTK_WIDGET(app::toasts(pencere()));
    for (GtkWidget* c = gtk_widget_get_first_child(overlay); c; c = gtk_widget_get_next_sibling(c))
      if (c != adw_toast_overlay_get_child(app::toasts(pencere())) && ara(c)) return true;
    return false;
  }
  // The message body (long header lines are body widgets too, with the class "uzun-yazi").
  MektupGovdesi* govde() {
    std::function<GtkWidget*(GtkWidget*)> ara = [&](GtkWidget* w) -> GtkWidget* {
      if (VARDELIN_IS_MEKTUP_GOVDESI(w) && !gtk_widget_has_css_class(w, "uzun-yazi")) return w;
      for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
        if (GtkWidget* b = ara(c)) return b;
      return nullptr;
    };
    GtkWidget* g = ara(okuma());
    return g ? VARDELIN_MEKTUP_GOVDESI(g) : nullptr;
  }
  bool acildi() {
    return bekle_ki([this] { return govde() != nullptr || yazi_var(okuma(), "İleti açılamadı"); });
  }
  std::string govde_metni() { return widgets::gorunen_metin(gtk_text_view_get_buffer(GTK_TEXT_VIEW(govde()))); }
  // The body's event controller of this name.
  GtkEventController* denetci(const char* ad) { return PostaTesti::denetci(GTK_WIDGET(govde()), ad); }
  // A key as the body's link keys receive it; whether it was handled.
  bool tusla(guint deger, GdkModifierType durum = GdkModifierType(0)) {
    gboolean islendi = FALSE;
    g_signal_emit_by_name(denetci("baglanti-tus"), "key-pressed", deger, 0, durum, &islendi);
    return islendi;
  }
  // The question over the window, once it is asked.
  AdwAlertDialog* soru() {
    AdwDialog* d = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
    return d && ADW_IS_ALERT_DIALOG(d) ? ADW_ALERT_DIALOG(d) : nullptr;
  }
  bool okumada(const std::string& yazi) { return yazi_var(okuma(), yazi); }
  // A click, with nothing selected, at the character `konum` of the body
  // text, delivered to the body's link gesture as GTK delivers a release.
  void govdede_tikla(int konum) {
    GtkTextView* tv = GTK_TEXT_VIEW(govde());
    GtkEventController* tik = denetci("baglanti-tik");
    ASSERT_NE(tik, nullptr);
    ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(tv)));  // the text view has laid out its lines
    GtkTextBuffer* tampon = gtk_text_view_get_buffer(tv);
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_offset(tampon, &it, konum);
    gtk_text_buffer_place_cursor(tampon, &it);  // no selection
    GdkRectangle yer;
    gtk_text_view_get_iter_location(tv, &it, &yer);
    int x = 0, y = 0;
    gtk_text_view_buffer_to_window_coords(tv, GTK_TEXT_WINDOW_WIDGET, yer.x + 2, yer.y + yer.height / 2, &x, &y);
    int bx = 0, by = 0, sonra = 0;
    gtk_text_view_window_to_buffer_coords(tv, GTK_TEXT_WINDOW_WIDGET, x, y, &bx, &by);
    GtkTextIter geri;
    ASSERT_TRUE(gtk_text_view_get_iter_at_position(tv, &geri, &sonra, bx, by));
    ASSERT_EQ(gtk_text_iter_get_offset(&geri), konum) << x << "," << y;
    ASSERT_FALSE(gtk_text_buffer_get_has_selection(tampon));
    g_signal_emit_by_name(tik, "released", 1, static_cast<double>(x), static_cast<double>(y));
  }
  // What the clipboard holds after the body's own copy command.
  std::string kopyala() {
    g_signal_emit_by_name(govde(), "copy-clipboard");
    struct Okuma {
      bool bitti = false;
      std::string metin;
    } o;
    gdk_clipboard_read_text_async(
        gtk_widget_get_clipboard(GTK_WIDGET(govde())), nullptr,
        [](GObject* kaynak, GAsyncResult* sonuc, gpointer veri) {
          auto* ok = static_cast<Okuma*>(veri);
          char* m = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(kaynak), sonuc, nullptr);
          ok->metin = m ? m : "";
          g_free(m);
          ok->bitti = true;
        },
        &o);
    EXPECT_TRUE(bekle_ki([&] { return o.bitti; }));
    return o.metin;
  }
  Json posta_gonder(Json kayit) { return sunucu_->yeni_posta(DEMO, std::move(kayit)); }
  void yenile() {
    eylem("yenile");
    ASSERT_TRUE(liste_gelsin());
  }
};

// --- Opening --------------------------------------------------------------------

TEST_F(OkumaTesti, AcmakOkunmadiIsaretiniHemenKaldirir) {
  const Json kimlik = 1042;  // unread, starred, with Cc and an attachment
  ASSERT_TRUE(gtk_widget_has_css_class(GTK_WIDGET(satir(kimlik)), "okunmamis"));
  sunucu_->gec_gonder(std::chrono::milliseconds(500));
  const std::size_t okundu = istekler("/mail/bulk-read").size();
  tikla(kimlik);
  // At once, before the message has arrived: no unread marks, a spinner, the actions enabled.
  EXPECT_FALSE(gtk_widget_has_css_class(GTK_WIDGET(satir(kimlik)), "okunmamis"));
  EXPECT_TRUE(bul(okuma(), ADW_TYPE_SPINNER) || bul(okuma(), GTK_TYPE_SPINNER));
  EXPECT_TRUE(eylem_etkin("sil"));
  EXPECT_TRUE(eylem_etkin("yildiz"));
  const std::size_t istatistik = istekler("/mail/stats").size();
  ASSERT_TRUE(acildi());
  EXPECT_EQ(istekler("/mail/bulk-read").size(), okundu);  // no read-mark request
  const auto son = istekler("/mail/message").back();
  EXPECT_NE(son.hedef.find("folder=INBOX"), std::string::npos);
  EXPECT_NE(son.hedef.find("id=1042"), std::string::npos);
  EXPECT_TRUE(okumada("Sprint planlama toplantısı"));
  EXPECT_TRUE(okumada("Ayşe Kaya  <ayse.kaya@ornek.example>"));
  EXPECT_TRUE(okumada("Bilgi: Zeynep Arslan <zeynep@ornek.example>, proje-ekibi@ornek.example"));
  EXPECT_TRUE(okumada("1 ek"));
  EXPECT_NE(govde_metni().find("sprint planlama toplantımız var"), std::string::npos);
  // The merged record: the summary's keys and the full message's.
  ASSERT_NE(acik(), nullptr);
  EXPECT_TRUE(acik()->contains("preview"));
  EXPECT_TRUE(acik()->contains("attachments"));
  ASSERT_TRUE(istek_gelsin("/mail/stats", istatistik));
}

TEST_F(OkumaTesti, OnceAcilaninGecCevabiGosterilmez) {
  // A differs between the cases: a message opened once is kept, and opens
  // again without asking the service.
  const struct {
    const char* ad;
    bool hata;
    int a;
    const char* a_konu;
  } durumlar[] = {{"late success", false, 1039, "Re: Bütçe 2027"},
                  {"late failure", true, 1038, "[vardelin] Yeni çekme isteği: Arama düzeltmesi (#214)"}};
  for (const auto& k : durumlar) {
    // A's answer is held back until released.
    if (k.hata)
      sunucu_->cevap(500, R"({"detail": "A bozuk"})", "application/json", std::chrono::seconds(20));
    else
      sunucu_->gec_gonder(std::chrono::seconds(20));
    const std::string a_kimlik = std::to_string(k.a);
    const std::size_t a = istekler(a_kimlik).size();
    tikla(k.a);  // A, late
    ASSERT_TRUE(istek_gelsin(a_kimlik, a)) << k.ad;
    tikla(1036);  // B
    ASSERT_TRUE(bekle_ki([&] { return okumada("Pazar kahvaltısı"); })) << k.ad;
    sunucu_->birak();
    ASSERT_TRUE(arkaplan_bosalsin()) << k.ad;  // A's answer has arrived
    EXPECT_TRUE(okumada("Pazar kahvaltısı")) << k.ad;
    EXPECT_FALSE(okumada(k.a_konu)) << k.ad;
    EXPECT_FALSE(okumada("İleti açılamadı")) << k.ad;
    EXPECT_EQ((*acik())["id"], 1036) << k.ad;
  }
}

TEST_F(OkumaTesti, AcilamayanIletiHataSayfasiGosterirEylemlerAcikKalir) {
  sunucu_->cevap(404, R"({"detail": "İleti bulunamadı"})");
  tikla(1038);
  ASSERT_TRUE(acildi());
  EXPECT_TRUE(okumada("İleti açılamadı"));
  EXPECT_TRUE(okumada("İleti bulunamadı"));
  for (const char* e : {"yanitla", "tumunu-yanitla", "ilet", "sil", "arsivle", "okunmadi", "yildiz"})
    EXPECT_TRUE(eylem_etkin(e)) << e;
  // The actions act on the summary.
  const std::size_t once = istekler("/mail/star").size();
  eylem("yildiz");
  ASSERT_TRUE(istek_gelsin("/mail/star", once));
}

TEST_F(OkumaTesti, AcarkenOturumBiterseGirisSayfasi) {
  sunucu_->yetkisiz(2);
  tikla(1038);
  ASSERT_TRUE(giris_sayfasi_gelsin());
  EXPECT_EQ(banner(), "Oturumun sona erdi. Tekrar giriş yap.");
}

TEST_F(OkumaTesti, EylemdeOturumBiterseGirisSayfasi) {
  tikla(1038);
  ASSERT_TRUE(acildi());
  sakinles();
  sunucu_->yetkisiz(2);
  eylem("okunmadi");
  ASSERT_TRUE(giris_sayfasi_gelsin());
  EXPECT_EQ(banner(), "Oturumun sona erdi. Tekrar giriş yap.");
}

// --- What the pane shows ----------------------------------------------------------

TEST_F(OkumaTesti, GovdeVeEkler) {
  boyutla(1900, 900);  // room for four attachment buttons on a line
  Json ekler = Json::array();
  for (int i = 0; i < 6; ++i) ekler.push_back({{"filename", "e" + std::to_string(i)}, {"content", "QQ=="}});
  ekler[5] = {{"filename", ""}, {"content", "QQ=="}};
  posta_gonder({{"id", "ekli"},
                {"from", "deniz@x.example"},
                {"subject", ""},
                {"seen", true},
                {"body", "  satır bir\n  satır iki  \n"},
                {"has_html", true},
                {"body_html", ""},
                {"attachments", ekler}});
  yenile();
  tikla("ekli");
  ASSERT_TRUE(acildi());
  EXPECT_TRUE(okumada("(Konu yok)"));
  EXPECT_TRUE(okumada("deniz@x.example"));             // the name only repeats the address
  EXPECT_EQ(govde_metni(), "satır bir\n  satır iki");  // from body, trimmed
  EXPECT_TRUE(okumada("6 ek"));
  ASSERT_TRUE(kare_cizilsin(okuma()));  // laid out
  GtkFlowBox* akis = GTK_FLOW_BOX(bul(okuma(), GTK_TYPE_FLOW_BOX));
  ASSERT_NE(akis, nullptr);
  EXPECT_EQ(gtk_flow_box_get_max_children_per_line(akis), 4u);
  // Four on the first line, two on the second.
  auto y = [&](int i) {
    graphene_point_t sifir = GRAPHENE_POINT_INIT(0, 0), p;
    EXPECT_TRUE(
        gtk_widget_compute_point(GTK_WIDGET(gtk_flow_box_get_child_at_index(akis, i)), GTK_WIDGET(akis), &sifir, &p));
    return p.y;
  };
  EXPECT_EQ(y(3), y(0));
  EXPECT_GT(y(4), y(0));
  EXPECT_TRUE(okumada("e0 \u00b7 " + metin::boyut(1)));
  EXPECT_TRUE(okumada("ek \u00b7 " + metin::boyut(1)));  // no file name
}

TEST_F(OkumaTesti, HtmlBulteniVeBaglantilari) {
  const std::filesystem::path kayit = https_kaydedici();
  tikla("a9f3-77");  // the newsletter: tables, styles, scripts, tracking pixels
  ASSERT_TRUE(acildi());
  const std::string metin = govde_metni();
  EXPECT_FALSE(metin.empty());
  for (const char* yok : {"<script", "function(", "{", "display:none", "<img"})
    EXPECT_EQ(metin.find(yok), std::string::npos) << yok;
  const auto& baglantilar = posta::mektup_govdesi_baglantilar(govde());
  ASSERT_FALSE(baglantilar.empty());
  const posta::Baglanti b = baglantilar.front();
  EXPECT_TRUE(b.hedef.rfind("https://", 0) == 0 || b.hedef.rfind("http://", 0) == 0 || b.hedef.rfind("mailto:", 0) == 0)
      << b.hedef;
  // Tab reaches the first link (its target shows as tooltip); Enter opens it
  // through the desktop's handler.
  GtkEventController* tus = denetci("baglanti-tus");
  GtkEventController* tik = denetci("baglanti-tik");
  ASSERT_NE(tus, nullptr);
  gboolean islendi = FALSE;
  g_signal_emit_by_name(tus, "key-pressed", GDK_KEY_Tab, 0, 0, &islendi);
  EXPECT_TRUE(islendi);
  EXPECT_STREQ(gtk_widget_get_tooltip_text(GTK_WIDGET(govde())), b.hedef.c_str());
  g_signal_emit_by_name(tus, "key-pressed", GDK_KEY_Return, 0, 0, &islendi);
  EXPECT_TRUE(islendi);
  EXPECT_EQ(acilan_adres(kayit), b.hedef);

  // A click on the link's text does the same.
  std::filesystem::remove(kayit);
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(govde()));
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_offset(tampon, &it, b.bas);
  gtk_text_buffer_place_cursor(tampon, &it);  // no selection
  // The point of the link's first character, once the text view has laid out
  // its lines so far that the point leads back to that character.
  int x = 0, y = 0;
  auto yerinde = [&] {
    GdkRectangle yer;
    gtk_text_view_get_iter_location(GTK_TEXT_VIEW(govde()), &it, &yer);
    gtk_text_view_buffer_to_window_coords(GTK_TEXT_VIEW(govde()), GTK_TEXT_WINDOW_WIDGET, yer.x + 2,
                                          yer.y + yer.height / 2, &x, &y);
    int bx = 0, by = 0, sonra = 0;
    gtk_text_view_window_to_buffer_coords(GTK_TEXT_VIEW(govde()), GTK_TEXT_WINDOW_WIDGET, x, y, &bx, &by);
    GtkTextIter geri;
    return gtk_text_view_get_iter_at_position(GTK_TEXT_VIEW(govde()), &geri, &sonra, bx, by) &&
           gtk_text_iter_get_offset(&geri) == b.bas;
  };
  ASSERT_TRUE(bekle_ki(yerinde)) << x << "," << y;
  ASSERT_FALSE(gtk_text_buffer_get_has_selection(tampon));
  g_signal_emit_by_name(tik, "released", 1, static_cast<double>(x), static_cast<double>(y));
  EXPECT_EQ(acilan_adres(kayit), b.hedef);
}

// A link whose text shows one address and leads to another asks first and
// opens nothing until the answer; a link of ordinary words opens at once.
TEST_F(OkumaTesti, AldaticiBaglantiOnceSorar) {
  const std::filesystem::path kayit = https_kaydedici();
  posta_gonder({{"id", "olta"},
                {"from", "Banka <bilgi@banka.example>"},
                {"subject", "Hesabını doğrula"},
                {"has_html", true},
                {"body_html",
                 "<p>Giriş: <a href=\"https://b\u0430nka.example/giris\">https://banka.example/giris</a></p>"
                 "<p><a href=\"https://yardim.example/sss\">Yardım sayfası</a></p>"},
                {"body", "x"}});
  yenile();
  tikla("olta");
  ASSERT_TRUE(acildi());
  ASSERT_EQ(posta::mektup_govdesi_baglantilar(govde()).size(), 2u);

  ASSERT_TRUE(tusla(GDK_KEY_Tab));
  ASSERT_TRUE(tusla(GDK_KEY_Return));
  AdwAlertDialog* s = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (s = soru()) != nullptr; }));
  EXPECT_NE(std::string(adw_alert_dialog_get_body(s)).find("xn--bnka-53d.example"), std::string::npos);
  EXPECT_STREQ(adw_alert_dialog_get_default_response(s), "vazgec");
  EXPECT_STREQ(adw_alert_dialog_get_response_label(s, "vazgec"), "Vazgeç");
  EXPECT_FALSE(std::filesystem::exists(kayit));
  g_signal_emit_by_name(dugme_bul(GTK_WIDGET(s), "Vazgeç"), "clicked");
  ASSERT_TRUE(bekle_ki([&] { return soru() == nullptr; }));

  // The ordinary link, opened after the refusal, is the first address the
  // handler gets.
  ASSERT_TRUE(tusla(GDK_KEY_Tab));
  ASSERT_TRUE(tusla(GDK_KEY_Return));
  EXPECT_EQ(acilan_adres(kayit), "https://yardim.example/sss");
  EXPECT_EQ(soru(), nullptr);

  // Asked again and answered with the second button, the link opens.
  std::filesystem::remove(kayit);
  ASSERT_TRUE(tusla(GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK));
  ASSERT_TRUE(tusla(GDK_KEY_Return));
  ASSERT_TRUE(bekle_ki([&] { return (s = soru()) != nullptr; }));
  EXPECT_FALSE(std::filesystem::exists(kayit));
  g_signal_emit_by_name(dugme_bul(GTK_WIDGET(s), "Yine de aç"), "clicked");
  EXPECT_EQ(acilan_adres(kayit), "https://b\u0430nka.example/giris");
}

TEST_F(OkumaTesti, UzaktakiIcerikYuklenmez) {
  // A listener stands for the tracker's host; mail references it every way HTML can.
  sunucu::Sunucu izleyici;
  izleyici.baslat();
  const std::string u = izleyici.adres();
  const std::string html = "<html><head><link rel=stylesheet href='" + u + "/a.css'><style>@import url(" + u +
                           "/b.css); body{background:url(" + u + "/c.png)}</style><script src='" + u +
                           "/d.js'></script></head><body><p>Merhaba</p><img src='" + u + "/piksel.gif'>" +
                           "<iframe src='" + u + "/e.html'></iframe><video src='" + u + "/f.mp4' poster='" + u +
                           "/g.png'></video><object data='" + u + "/h.swf'></object><a href='" + u +
                           "/link'>bağlantı</a><table background='" + u + "/i.png'><tr><td>x</td></tr></table>" +
                           // The new ways a body can name a picture: a data table's cells, an image with
                           // its alt text, srcset, inline styles, a picture of the message itself, a
                           // quote long enough to fold.
                           "<table><tr><td style='background:url(" + u + "/j.png)'>Kalem</td><td><img src='" + u +
                           "/k.png' alt='Logo' srcset='" + u + "/l.png 2x'></td></tr><tr><td>Defter</td><td " +
                           "background='" + u + "/m.png'>3</td></tr></table><picture><source srcset='" + u +
                           "/n.webp'><img src='" + u + "/o.png'></picture><input type=image src='" + u +
                           "/p.png'><div style='list-style-image:url(" + u + "/q.png)'>liste</div>" +
                           "<img src='cid:logo@x.example' alt='İç resim'><blockquote>" + std::string(40, 'a') +
                           std::string("<br>") + std::string(2000, 'b') + "</blockquote></body></html>";
  posta_gonder({{"id", "izci"},
                {"from", "Bülten <b@x.example>"},
                {"subject", "İzleyici"},
                {"has_html", true},
                {"body_html", html},
                {"body", "Merhaba"}});
  yenile();
  tikla("izci");
  ASSERT_TRUE(acildi());
  EXPECT_NE(govde_metni().find("Merhaba"), std::string::npos);
  // The images left out are said, and one of them by its alt text: three
  // from elsewhere and the message's own picture that it does not carry.
  EXPECT_TRUE(bekle_ki([&] { return okumada("Bu iletideki 4 resim yüklenmedi."); }));
  EXPECT_NE(govde_metni().find("[Logo]"), std::string::npos);
  // Also every newsletter of the demo mailbox.
  for (const char* k : {"a9f3-77"}) {
    tikla(k);
    ASSERT_TRUE(acildi());
  }
  // And a message with pictures of its own: they come from the service.
  const std::size_t ekler = istekler("/mail/attachment").size();
  tikla(1034);
  ASSERT_TRUE(acildi());
  ASSERT_TRUE(bekle_ki([&] { return istekler("/mail/attachment").size() >= ekler + 5; }));
  // A fetch would start as a task or when the body is drawn: both are done.
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(govde())));
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(izleyici.baglanti_sayisi(), 0u);
}

TEST_F(OkumaTesti, DusmanGovdelerCokmez) {
  const std::string bodies[] = {
      "<script>alert(1)</script><style>p{color:red}</style>görünür",
      "<a href=\"javascript:alert(1)\">tıkla</a> <a href=\"data:text/html,x\">veri</a>",
      std::string("<b>bozuk \xff\xfe utf8</b>"),
      "<div>" + std::string(2000, '<') + "</div>",
      "<table><tr><td><b><i>iç içe</td></tr></table></i></b>&amp;&lt;&#0;&#x110000;",
      std::string("nul\0karakter", 12),
      "<title>başlık</title><textarea><b>ham</b></textarea><xmp><i>ham</i></xmp>",
  };
  int n = 0;
  for (const std::string& b : bodies) {
    const std::string kimlik = "dusman" + std::to_string(n++);
    posta_gonder({{"id", kimlik},
                  {"from", "x@x.example"},
                  {"subject", kimlik},
                  {"has_html", true},
                  {"body_html", b},
                  {"body", b}});
  }
  yenile();
  for (int i = 0; i < n; ++i) {
    tikla("dusman" + std::to_string(i));
    ASSERT_TRUE(acildi()) << i;
    const std::string metin = govde_metni();
    EXPECT_EQ(metin.find("alert"), std::string::npos) << i;
    EXPECT_EQ(metin.find("color:red"), std::string::npos) << i;
    for (const auto& l : posta::mektup_govdesi_baglantilar(govde()))
      EXPECT_TRUE(l.hedef.rfind("http", 0) == 0 || l.hedef.rfind("mailto:", 0) == 0) << l.hedef;
  }
}

// --- Actions --------------------------------------------------------------------------

TEST_F(OkumaTesti, EylemlerTelVeToast) {
  const struct {
    const char* eylem;
    const char* yol;
    const char* toast;
    bool satir_gider;
  } durumlar[] = {
      {"okunmadi", "/mail/bulk-read", "Okunmadı olarak işaretlendi.", false},
      {"arsivle", "/mail/bulk-archive", "İleti arşivlendi.", true},
      {"sil", "/mail/bulk-delete", "İleti çöp kutusuna taşındı.", true},
  };
  const Json kimlikler[] = {1037, 1035, 1033};
  int i = 0;
  for (const auto& k : durumlar) {
    const Json kimlik = kimlikler[i++];
    tikla(kimlik);
    ASSERT_TRUE(acildi());
    const std::size_t once = istekler(k.yol).size();
    eylem(k.eylem);
    ASSERT_TRUE(bekle_ki([&] { return toast_var(k.toast); })) << k.eylem;
    // A delete or an archive goes once its toast has ended.
    ASSERT_TRUE(istek_gelsin(k.yol, once)) << k.eylem;
    ASSERT_EQ(istekler(k.yol).size(), once + 1);
    const Json g = Json::parse(istekler(k.yol).back().govde);
    EXPECT_EQ(g["folder"], "INBOX") << k.eylem;
    EXPECT_EQ(g["ids"], Json::array({kimlik})) << k.eylem;
    EXPECT_EQ(satir(kimlik) == nullptr, k.satir_gider) << k.eylem;
    if (k.satir_gider) {
      EXPECT_EQ(acik(), nullptr);
      EXPECT_TRUE(okumada("Bir ileti seç"));
      EXPECT_FALSE(eylem_etkin("sil"));
    } else {
      EXPECT_TRUE(gtk_widget_has_css_class(GTK_WIDGET(satir(kimlik)), "okunmamis"));
      EXPECT_NE(govde(), nullptr);  // the message stays open
    }
  }
}

TEST_F(OkumaTesti, YildizIkiKezVeBasarisizIstek) {
  tikla(1037);  // not starred
  ASSERT_TRUE(acildi());
  sakinles();
  eylem_bekle("yildiz", "Yıldızlandı.");
  EXPECT_EQ(Json::parse(istekler("/mail/star").back().govde)["flagged"], true);
  EXPECT_TRUE(vardelin::api::yildizli(*posta::posta_satiri_mail(satir(1037))));
  eylem_bekle("yildiz", "Yıldız kaldırıldı.");
  EXPECT_EQ(Json::parse(istekler("/mail/star").back().govde)["flagged"], false);
  // A failed request keeps the flipped flag: the next press sends the opposite.
  sunucu_->cevap(500, R"({"detail": "Yıldız olmadı"})");
  eylem("yildiz");
  // The toast names the message.
  const std::string konu = metin::konu_yazisi(vardelin::api::yazi(*acik(), "subject"));
  ASSERT_TRUE(bekle_ki([&] { return toast_var("“" + konu + "” yıldızlanamadı: Yıldız olmadı"); }));
  EXPECT_EQ(Json::parse(istekler("/mail/star").back().govde)["flagged"], true);
  EXPECT_TRUE(vardelin::api::yildizli(*acik()));
  eylem_bekle("yildiz", "Yıldız kaldırıldı.");
  EXPECT_EQ(Json::parse(istekler("/mail/star").back().govde)["flagged"], false);
}

TEST_F(OkumaTesti, YildizlidanAcilanIletiYildizliKlasoruyle) {
  klasor_tikla("STARRED");
  ASSERT_TRUE(liste_gelsin());
  tikla(1036);
  ASSERT_TRUE(acildi());
  EXPECT_NE(istekler("/mail/message").back().hedef.find("folder=STARRED"), std::string::npos);
  eylem("yildiz");
  ASSERT_TRUE(bekle_ki([&] { return toast_var("Yıldız kaldırıldı."); }));
  EXPECT_EQ(Json::parse(istekler("/mail/star").back().govde)["folder"], "STARRED");
  tikla(1039);
  ASSERT_TRUE(acildi());
  eylem("sil");
  ASSERT_TRUE(bekle_ki([&] { return toast_var("İleti çöp kutusuna taşındı."); }));
  ASSERT_TRUE(istek_gelsin("/mail/bulk-delete", 0));
  EXPECT_EQ(Json::parse(istekler("/mail/bulk-delete").back().govde)["folder"], "STARRED");
}

TEST_F(OkumaTesti, TekSutundaOkumaSayfasiVeGeri) {
  boyutla(360, 640);
  tikla(1038);
  ASSERT_TRUE(acildi());
  EXPECT_TRUE(adw_navigation_split_view_get_show_content(d().ic));
  // The back button of the reading page returns to the list.
  auto gizlendi = std::make_shared<bool>(false);
  gobj::baglan(adw_navigation_split_view_get_content(d().ic), "hidden",
               [gizlendi](AdwNavigationPage*) { *gizlendi = true; });
  adw_navigation_split_view_set_show_content(d().ic, FALSE);
  ASSERT_TRUE(bekle_ki([&] { return *gizlendi; }));  // the way back has finished
  eylem("sil");
  ASSERT_TRUE(bekle_ki([&] { return toast_var("İleti çöp kutusuna taşındı."); }));
  EXPECT_FALSE(adw_navigation_split_view_get_show_content(d().ic));
}

// --- Saving an attachment through GTK's own chooser -------------------------------------

// Types the name into the chooser's name entry, as a user does, and presses
// its default button (Save).
void yaz_ve_kabul_et(GtkWindow* secici, const std::string& ad) {
  // The name entry is the text field that holds the offered name.
  std::function<GtkWidget*(GtkWidget*)> ara = [&](GtkWidget* w) -> GtkWidget* {
    if (GTK_IS_TEXT(w) && std::string(gtk_editable_get_text(GTK_EDITABLE(w))) == "davet.ics") return w;
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
      if (GtkWidget* b = ara(c)) return b;
    return nullptr;
  };
  GtkWidget* giris = ara(GTK_WIDGET(secici));
  ASSERT_NE(giris, nullptr);
  gtk_editable_set_text(GTK_EDITABLE(giris), ad.c_str());
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(secici)));
  std::function<GtkWidget*(GtkWidget*)> dugme = [&](GtkWidget* w) -> GtkWidget* {
    if (GTK_IS_BUTTON(w) && gtk_button_get_label(GTK_BUTTON(w)) &&
        std::string(gtk_button_get_label(GTK_BUTTON(w))) == "_Save")
      return w;
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
      if (GtkWidget* b = dugme(c)) return b;
    return nullptr;
  };
  GtkWidget* kaydet = dugme(GTK_WIDGET(secici));
  ASSERT_NE(kaydet, nullptr);
  g_signal_emit_by_name(kaydet, "clicked");
}

TEST_F(OkumaTesti, OnerilenAdKlasorsuz) {
  tikla(1042);
  ASSERT_TRUE(acildi());
  posta::_ek_kaydet(posta_sayfasi(), "INBOX", 1042, 0, "belgeler/alt\\rapor.pdf");
  GtkWindow* secici = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (secici = secici_penceresi()) != nullptr; }));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  char* onerilen = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(secici));
  EXPECT_STREQ(onerilen, "rapor.pdf");
  g_free(onerilen);
  gtk_dialog_response(GTK_DIALOG(secici), GTK_RESPONSE_CANCEL);
  G_GNUC_END_IGNORE_DEPRECATIONS
  ASSERT_TRUE(bekle_ki([&] { return secici_penceresi() == nullptr; }));
}

TEST_F(OkumaTesti, EkGercekSeciciyleKaydedilir) {
  ASSERT_TRUE(PORTALSIZ);
  const std::filesystem::path klasor = std::filesystem::path(g_get_home_dir()) / "indirilenler";
  std::filesystem::create_directories(klasor);
  // The user's download folder, where the chooser starts.
  std::ofstream(std::filesystem::path(g_get_user_config_dir()) / "user-dirs.dirs")
      << "XDG_DOWNLOAD_DIR=\"$HOME/indirilenler\"\n";
  g_reload_user_special_dirs_cache();
  // Calendar files open in a recording handler of this test's data folder.
  const std::filesystem::path kayit = dosya_kaydedici("text/calendar");
  tikla(1042);
  ASSERT_TRUE(acildi());
  GtkWidget* dugme = bul(okuma(), GTK_TYPE_FLOW_BOX_CHILD);
  ASSERT_NE(dugme, nullptr);
  g_signal_emit_by_name(bul(dugme, GTK_TYPE_BUTTON), "clicked");
  GtkWindow* secici = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (secici = secici_penceresi()) != nullptr; }));
  EXPECT_STREQ(gtk_window_get_title(secici), "Eki kaydet");
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkFileChooser* fc = GTK_FILE_CHOOSER(secici);
  char* onerilen = gtk_file_chooser_get_current_name(fc);
  EXPECT_STREQ(onerilen, "davet.ics");
  g_free(onerilen);
  GFile* baslangic = nullptr;
  // The chooser goes to its folder once it has read it.
  ASSERT_TRUE(bekle_ki([&] { return (baslangic = gtk_file_chooser_get_current_folder(fc)) != nullptr; }));
  char* baslangic_yolu = g_file_get_path(baslangic);
  EXPECT_EQ(std::filesystem::path(baslangic_yolu), klasor);
  g_free(baslangic_yolu);
  g_object_unref(baslangic);
  G_GNUC_END_IGNORE_DEPRECATIONS
  // A full path typed as the name picks the folder too. (The toast comes
  // in without its animation, for its picture.)
  animasyonsuz();
  yaz_ve_kabul_et(secici, (klasor / "toplanti.ics").string());
  ASSERT_TRUE(bekle_ki([&] { return toast_var("Kaydedildi: toplanti.ics"); }))
      << "chooser open: " << gtk_widget_get_visible(GTK_WIDGET(secici))
      << ", downloads: " << istekler("/mail/attachment").size();
  // The toast is short: its button is pressed while it is up, after one
  // picture, taken once the toast has come in all the way.
  GtkWidget* ac = dugme_bul(GTK_WIDGET(pencere()), "Aç");
  ASSERT_NE(ac, nullptr) << "no Aç on the toast";
  EXPECT_GT(ekran_kaydet(GTK_WIDGET(pencere()), std::string(VARDELIN_EKRAN_KLASORU) + "/ek-kaydedildi.png"), 2u);
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", TRUE, nullptr);
  g_signal_emit_by_name(ac, "clicked");
  api::Api a(sunucu_->adres(), sunucu_->yenileme_tokeni(DEMO));
  const std::string beklenen = a.ek("INBOX", 1042, 0);
  gchar* icerik = nullptr;
  gsize uzunluk = 0;
  ASSERT_TRUE(g_file_get_contents((klasor / "toplanti.ics").c_str(), &icerik, &uzunluk, nullptr));
  EXPECT_EQ(std::string(icerik, uzunluk), beklenen);
  g_free(icerik);

  // "Aç" opened the saved file with its default application, through
  // GTK's launcher (GIO hands a local file over as its path).
  EXPECT_EQ(acilan_adres(kayit), (klasor / "toplanti.ics").string());

  // Cancelling does nothing.
  const std::size_t once = istekler("/mail/attachment").size();
  g_signal_emit_by_name(bul(dugme, GTK_TYPE_BUTTON), "clicked");
  ASSERT_TRUE(bekle_ki([&] { return (secici = secici_penceresi()) != nullptr; }));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_dialog_response(GTK_DIALOG(secici), GTK_RESPONSE_CANCEL);
  G_GNUC_END_IGNORE_DEPRECATIONS
  ASSERT_TRUE(bekle_ki([&] { return secici_penceresi() == nullptr; }));
  ASSERT_TRUE(arkaplan_bosalsin());  // a download it started would be recorded by now
  EXPECT_EQ(istekler("/mail/attachment").size(), once);
}

TEST_F(OkumaTesti, KayitHatalariToastVeEskiDosyaKalir) {
  tikla(1042);
  ASSERT_TRUE(acildi());
  sakinles();
  const std::filesystem::path ev = g_get_home_dir();
  const std::filesystem::path iyi = ev / "davet.ics";
  { std::ofstream(iyi) << "eski ve sağlam"; }
  std::ofstream(ev / "bir-dosya") << "x";
  auto oku = [](const std::filesystem::path& p) {
    gchar* icerik = nullptr;
    gsize n = 0;
    std::string s;
    if (g_file_get_contents(p.c_str(), &icerik, &n, nullptr)) s.assign(icerik, n);
    g_free(icerik);
    return s;
  };
  // The download fails: the good file stays as it was.
  sunucu_->cevap(500, R"({"detail": "Ek indirilemedi"})");
  auto f1 = gobj::Ref<GFile>::al(g_file_new_for_path(iyi.c_str()));
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1042, 0, f1.get());
  ASSERT_TRUE(bekle_ki([&] { return toast_var("Ek indirilemedi"); }));
  EXPECT_EQ(oku(iyi), "eski ve sağlam");
  // The file cannot be written (its folder is a file): said in Turkish, and
  // found before anything is downloaded.
  auto f2 = gobj::Ref<GFile>::al(g_file_new_for_path((ev / "bir-dosya" / "davet.ics").c_str()));
  const std::size_t indirme = istekler("/mail/attachment").size();
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1042, 0, f2.get());
  ASSERT_TRUE(bekle_ki([&] { return toast_var("“davet.ics” kaydedilemedi: Kaydedilecek klasör artık yok."); }));
  EXPECT_EQ(istekler("/mail/attachment").size(), indirme);
  // A 401 of the download ends the session.
  sunucu_->yetkisiz(2);
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1042, 0, f1.get());
  ASSERT_TRUE(giris_sayfasi_gelsin());
  EXPECT_EQ(oku(iyi), "eski ve sağlam");
}

// --- Saving with progress -------------------------------------------------------

// The attachment stalls half way. Stopped there, the earlier file at the
// target stays byte for byte and nothing partial is left beside it; let go,
// the bar rises to the whole and the file is the attachment.
TEST_F(OkumaTesti, EkKaydiIlerlemesiVeDurdurma) {
  const std::filesystem::path klasor = std::filesystem::path(g_get_home_dir()) / "kayit";
  std::filesystem::create_directories(klasor);
  const std::filesystem::path hedef = klasor / "video.mp4";
  const std::string onceki = "önceki dosya\nikinci satır";
  { std::ofstream(hedef, std::ios::binary) << onceki; }
  auto oku = [&] {
    gchar* icerik = nullptr;
    gsize n = 0;
    std::string s;
    if (g_file_get_contents(hedef.c_str(), &icerik, &n, nullptr)) s.assign(icerik, n);
    g_free(icerik);
    return s;
  };
  auto adlar = [&] {
    std::vector<std::string> v;
    for (const auto& g : std::filesystem::directory_iterator(klasor)) v.push_back(g.path().filename().string());
    return v;
  };
  auto cubuk = [&]() -> AktarimCubugu* {
    GtkWidget* c = gtk_widget_get_first_child(kayit_cubuklari());
    return c ? VARDELIN_AKTARIM_CUBUGU(c) : nullptr;
  };
  auto kesir = [&] { return cubuk() ? gtk_progress_bar_get_fraction(widgets::aktarim_cubugu_cubuk(cubuk())) : -1.0; };
  auto f = gobj::Ref<GFile>::al(g_file_new_for_path(hedef.c_str()));
  constexpr int UZUN = 60000;

  sunucu_->yarida_dur(std::chrono::milliseconds(UZUN));
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1040, 2, f.get());
  ASSERT_NE(cubuk(), nullptr);
  EXPECT_TRUE(gtk_widget_get_visible(kayit_cubuklari()));
  EXPECT_TRUE(yazi_var(GTK_WIDGET(cubuk()), "“video.mp4” kaydediliyor"));
  ASSERT_TRUE(bekle_ki([&] { return kesir() == 0.5; }, UZUN));
  ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(widgets::aktarim_cubugu_vazgec(cubuk()))));
  ASSERT_TRUE(bekle_ki([&] { return toast_var("Kaydetme durduruldu: video.mp4"); }, UZUN));
  sunucu_->birak();
  EXPECT_EQ(oku(), onceki);
  EXPECT_EQ(adlar(), std::vector<std::string>{"video.mp4"});
  EXPECT_EQ(cubuk(), nullptr);
  EXPECT_FALSE(gtk_widget_get_visible(kayit_cubuklari()));

  std::vector<double> kesirler;
  sunucu_->yarida_dur(std::chrono::milliseconds(UZUN));
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1040, 2, f.get());
  ASSERT_NE(cubuk(), nullptr);
  gobj::baglan(
      widgets::aktarim_cubugu_cubuk(cubuk()), "notify::fraction",
      [&](GtkProgressBar* c, GParamSpec*) { kesirler.push_back(gtk_progress_bar_get_fraction(c)); }, cubuk());
  ASSERT_TRUE(bekle_ki([&] { return kesir() == 0.5; }, UZUN));
  ASSERT_TRUE(bekle_ki([&] { return sunucu_->bekleyen_sayisi() == 1; }, UZUN));
  sunucu_->birak();
  ASSERT_TRUE(bekle_ki([&] { return toast_var("Kaydedildi: video.mp4"); }, UZUN));
  EXPECT_TRUE(std::is_sorted(kesirler.begin(), kesirler.end()));
  ASSERT_FALSE(kesirler.empty());
  EXPECT_EQ(kesirler.back(), 1.0);
  EXPECT_EQ(std::filesystem::file_size(hedef), 8388608u);
  EXPECT_EQ(adlar(), std::vector<std::string>{"video.mp4"});
  EXPECT_EQ(cubuk(), nullptr);
}

}  // namespace
