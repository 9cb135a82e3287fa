// What comes from outside (the service's errors, a message's headers, an
// attachment's name, a listing that is not one) against the real widgets:
// shown as written, never as markup, never reordered, never widening the
// window, and a failed save or listing that keeps what was there.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/islem_kurallari.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/widgets/uzun_metin.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

// GTK's in-process file chooser instead of the desktop portal.
const bool PORTALSIZ = g_setenv("GDK_DEBUG", "no-portals", TRUE);

class DisKaynakTesti : public PostaTesti {
 protected:
  bool okumada(const std::string& yazi) { return yazi_var(okuma(), yazi); }
  // The message (or its failure) is in the reading pane.
  bool acildi() {
    return bekle_ki(
        [this] { return bul(okuma(), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr || okumada("İleti açılamadı"); });
  }
  // A message delivered to the inbox and listed; its full form, when given,
  // is the next answer of the service (opened next).
  void gelsin(const Json& ozet) {
    sunucu_->yeni_posta(DEMO, ozet);
    eylem("yenile");
    ASSERT_TRUE(liste_gelsin());
    ASSERT_TRUE(arkaplan_bosalsin());  // and the counters the refresh asks for after its listing
    ASSERT_NE(satir(ozet["id"]), nullptr);
  }
  static std::string oku(const std::filesystem::path& p) {
    gchar* icerik = nullptr;
    gsize n = 0;
    std::string s;
    if (g_file_get_contents(p.c_str(), &icerik, &n, nullptr)) s.assign(icerik, n);
    g_free(icerik);
    return s;
  }
  // The message body (long header lines are body widgets too).
  GtkWidget* govde() {
    std::function<GtkWidget*(GtkWidget*)> ara = [&](GtkWidget* w) -> GtkWidget* {
      if (VARDELIN_IS_MEKTUP_GOVDESI(w) && !gtk_widget_has_css_class(w, "uzun-yazi")) return w;
      for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
        if (GtkWidget* b = ara(c)) return b;
      return nullptr;
    };
    return ara(okuma());
  }
  // A key as the body's link keys receive it.
  bool tusla(guint deger) {
    gboolean islendi = FALSE;
    g_signal_emit_by_name(denetci(govde(), "baglanti-tus"), "key-pressed", deger, 0, GdkModifierType(0), &islendi);
    return islendi;
  }
  AdwAlertDialog* soru() {
    AdwDialog* dl = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
    return dl && ADW_IS_ALERT_DIALOG(dl) ? ADW_ALERT_DIALOG(dl) : nullptr;
  }
  static std::vector<std::string> adlar(const std::filesystem::path& klasor) {
    std::vector<std::string> v;
    for (const auto& g : std::filesystem::directory_iterator(klasor)) v.push_back(g.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
};

constexpr const char* ISARETLI = "<span foreground='red' size='xx-large'>HESABINIZ KAPATILDI</span>";

// --- Text as written -------------------------------------------------------------

TEST_F(DisKaynakTesti, ToastYaziyiOlduguGibiGosterir) {
  satir_tikla(1038);
  ASSERT_TRUE(acildi());
  ASSERT_TRUE(arkaplan_bosalsin());
  // The service's error of an action.
  sunucu_->cevap(500, Json({{"detail", ISARETLI}}).dump());
  const bool yildizli = api::yildizli(*acik());
  const std::string konu = metin::konu_yazisi(api::yazi(*acik(), "subject"));
  eylem("yildiz");
  // The toast names the message, then gives the service's text as it is.
  const std::string yazi = api::islem_reddi_yazisi(
      {yildizli ? api::IslemTuru::yildiz_kaldir : api::IslemTuru::yildizla, "INBOX", {1038}}, konu, ISARETLI);
  ASSERT_TRUE(bekle_ki([&] { return toast_var(yazi); }));
  // A saved file's name with an ampersand (as markup, an empty toast and a
  // warning, which is fatal here).
  const std::filesystem::path hedef = std::filesystem::path(g_get_home_dir()) / "Tom & Jerry.ics";
  auto f = gobj::Ref<GFile>::al(g_file_new_for_path(hedef.c_str()));
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1042, 0, f.get());
  ASSERT_TRUE(bekle_ki([&] { return toast_var("Kaydedildi: Tom & Jerry.ics"); }));
}

TEST_F(DisKaynakTesti, HataSayfasiBaglantisizVeYaziOlarak) {
  const std::string detay = "<a href='https://evil.example/dogrula'>Buradan doğrulayın</a> & <b>hemen</b>";
  sunucu_->cevap(404, Json({{"detail", detay}}).dump());
  satir_tikla(1038);
  ASSERT_TRUE(acildi());
  EXPECT_TRUE(okumada("İleti açılamadı"));
  EXPECT_TRUE(okumada(detay)) << "the description reads the markup";
}

TEST_F(DisKaynakTesti, AramaSonucuYokBasligiYaziOlarak) {
  gtk_editable_set_text(GTK_EDITABLE(arama()), "<b>yok</b> & <i>x</i>");
  posta::_ara(posta_sayfasi());
  ASSERT_TRUE(bekle_ki([&] { return yazi_var(GTK_WIDGET(bos_sayfa()), "“<b>yok</b> & <i>x</i>” için sonuç yok"); }));
}

// --- Deceptive links -----------------------------------------------------------------

// A mail link that adds an attachment asks, and the mail program never gets
// the attachment; a web link read one way by the host check and another by
// a browser asks, naming where a browser goes.
TEST_F(DisKaynakTesti, AldaticiBaglantilarSorarEkGecmez) {
  const std::filesystem::path kayit = https_kaydedici();
  gelsin({{"id", "bag"}, {"from", "Banka <bilgi@banka.example>"}, {"subject", "Destek"}, {"seen", false}});
  sunucu_->cevap(200, Json({{"id", "bag"},
                            {"from", "Banka <bilgi@banka.example>"},
                            {"subject", "Destek"},
                            {"has_html", true},
                            {"body_html",
                             "<p><a href=\"mailto:destek@banka.example?subject=Soru&amp;attach=/etc/passwd\">"
                             "destek@banka.example</a></p>"
                             "<p><a href=\"https://kotu.example\\@banka.example/\">banka.example</a></p>"},
                            {"body", "x"}})
                          .dump());
  satir_tikla("bag");
  ASSERT_TRUE(acildi());
  ASSERT_NE(govde(), nullptr);
  ASSERT_TRUE(
      bekle_ki([&] { return posta::mektup_govdesi_baglantilar(VARDELIN_MEKTUP_GOVDESI(govde())).size() == 2; }));

  ASSERT_TRUE(tusla(GDK_KEY_Tab));
  ASSERT_TRUE(tusla(GDK_KEY_Return));
  AdwAlertDialog* s = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (s = soru()) != nullptr; }));
  EXPECT_NE(std::string(adw_alert_dialog_get_body(s)).find("destek@banka.example"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(kayit));
  g_signal_emit_by_name(dugme_bul(GTK_WIDGET(s), "Yine de aç"), "clicked");
  EXPECT_EQ(acilan_adres(kayit), "mailto:destek@banka.example?subject=Soru");
  ASSERT_TRUE(bekle_ki([&] { return soru() == nullptr; }));

  std::filesystem::remove(kayit);
  ASSERT_TRUE(tusla(GDK_KEY_Tab));
  ASSERT_TRUE(tusla(GDK_KEY_Return));
  ASSERT_TRUE(bekle_ki([&] { return (s = soru()) != nullptr; }));
  EXPECT_NE(std::string(adw_alert_dialog_get_body(s)).find("<b>kotu.example</b>"), std::string::npos)
      << adw_alert_dialog_get_body(s);
  g_signal_emit_by_name(dugme_bul(GTK_WIDGET(s), "Vazgeç"), "clicked");
  ASSERT_TRUE(bekle_ki([&] { return soru() == nullptr; }));
  EXPECT_FALSE(std::filesystem::exists(kayit));
}

// --- Direction controls -------------------------------------------------------------

// A right-to-left override in a subject and a file name: the subject cannot
// reverse "pdf.exe", the button shows the name in the order it is stored (its
// real extension) and the size where it belongs, and the save dialog never
// gets the control.
TEST_F(DisKaynakTesti, YonDenetimleriSirayiBozmaz) {
  ASSERT_TRUE(PORTALSIZ);
  const std::string ad = "fatura\u202Efdp.exe";
  gelsin({{"id", "yon"}, {"from", "Muhasebe <m@x.example>"}, {"subject", ad}, {"seen", false}});
  EXPECT_EQ(yazi(GTK_WIDGET(satir("yon")), "konu"), "\u2068fatura\u202Bfdp.exe\u2069");
  sunucu_->cevap(200, Json({{"id", "yon"},
                            {"from", "Muhasebe <m@x.example>"},
                            {"subject", ad},
                            {"body", "Ekte."},
                            {"attachments", Json::array({{{"filename", ad}, {"size", 1024}}})}})
                          .dump());
  satir_tikla("yon");
  ASSERT_TRUE(acildi());
  EXPECT_TRUE(okumada("\u2068fatura\u202Bfdp.exe\u2069"));
  EXPECT_TRUE(okumada("faturafdp.exe \u00b7 0,0 MB"));
  EXPECT_FALSE(okumada(ad + " \u00b7 0,0 MB"));
  GtkWidget* dugme = bul(okuma(), GTK_TYPE_FLOW_BOX_CHILD);
  ASSERT_NE(dugme, nullptr);
  g_signal_emit_by_name(bul(dugme, GTK_TYPE_BUTTON), "clicked");
  GtkWindow* secici = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (secici = secici_penceresi()) != nullptr; }));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  char* onerilen = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(secici));
  EXPECT_STREQ(onerilen, "faturafdp.exe");
  g_free(onerilen);
  gtk_dialog_response(GTK_DIALOG(secici), GTK_RESPONSE_CANCEL);
  G_GNUC_END_IGNORE_DEPRECATIONS
  ASSERT_TRUE(bekle_ki([&] { return secici_penceresi() == nullptr; }));
}

// --- Long and odd headers -------------------------------------------------------------

// Header lines of any length (a line above the labels' limit becomes a text
// view: no label call may reach it, GTK's criticals are fatal here), a date
// of 200,000 characters and a size of 1e300: all shown short, and the window
// asks for no more width than the message it shows.
TEST_F(DisKaynakTesti, UzunVeTuhafBasliklarPencereyiGenisletmez) {
  std::string uzun;
  for (int i = 0; uzun.size() < 3000; ++i) uzun += "kisi" + std::to_string(i) + "@uzun.example, ";
  gelsin({{"id", "uzun"}, {"from", "Uzun <u@x.example>"}, {"subject", "Uzun başlıklar"}, {"seen", false}});
  int once = 0;
  gtk_widget_measure(GTK_WIDGET(pencere()), GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &once, nullptr, nullptr);
  sunucu_->cevap(200, Json({{"id", "uzun"},
                            {"from", "\"" + uzun + "\" <u@x.example>"},
                            {"to", uzun},
                            {"cc", uzun},
                            {"subject", "Uzun başlıklar"},
                            {"date", std::string(200000, '9')},
                            {"body", "Kısa."},
                            {"attachments", Json::array({{{"filename", "x.bin"}, {"size", 1e300}}})}})
                          .dump());
  satir_tikla("uzun");
  ASSERT_TRUE(acildi());
  EXPECT_TRUE(okumada("x.bin \u00b7 çok büyük"));
  EXPECT_TRUE(okumada(std::string(40, '9') + "\u2026"));
  // Each long line is there, whole, in a text view of its own.
  std::vector<std::string> uzunlar;
  std::vector<GtkWidget*> yuksek;
  std::function<void(GtkWidget*)> topla = [&](GtkWidget* w) {
    if (VARDELIN_IS_MEKTUP_GOVDESI(w) && gtk_widget_has_css_class(w, "uzun-yazi")) {
      ASSERT_TRUE(bekle_ki([&] { return posta::mektup_govdesi_doldu(VARDELIN_MEKTUP_GOVDESI(w)); }));
      uzunlar.push_back(widgets::gorunen_metin(gtk_text_view_get_buffer(GTK_TEXT_VIEW(w))));
      yuksek.push_back(w);
    }
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) topla(c);
  };
  topla(okuma());
  ASSERT_EQ(uzunlar.size(), 3u);
  EXPECT_EQ(uzunlar[1], "Kime: " + uzun);
  EXPECT_EQ(uzunlar[2], "Bilgi: " + uzun);
  // Laid out, not a line of no height: each takes many lines.
  for (GtkWidget* w : yuksek) EXPECT_TRUE(bekle_ki([&] { return gtk_widget_get_height(w) > 100; })) << w;
  int sonra = 0;
  gtk_widget_measure(GTK_WIDGET(pencere()), GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &sonra, nullptr, nullptr);
  EXPECT_LE(sonra, std::max(once, 1280)) << "natural width before: " << once;
}

// --- Listings that are not one ---------------------------------------------------------

// A cut-off or foreign answer to a listing is a failure that says so and
// keeps the rows shown; with nothing shown it is no "empty folder" either.
TEST_F(DisKaynakTesti, OkunamayanListeSatirlariKorur) {
  const std::size_t satir_sayisi = satirlar().size();
  ASSERT_GT(satir_sayisi, 0u);
  const char* govdeler[] = {R"({"messages": [{"id": 1, "subject": "Ya)", "<html><body>Bakım</body></html>",
                            R"({"messages": {"id": 1}})"};
  for (const char* govde : govdeler) {
    sunucu_->cevap(200, govde);
    eylem("yenile");
    // This listing's failure has been handled (the toast was seen by the first).
    ASSERT_TRUE(liste_gosterildi()) << govde;
    ASSERT_TRUE(toast_goruldu("Sunucudan gelen liste okunamadı. Biraz sonra tekrar dene.")) << govde;
    ASSERT_TRUE(arkaplan_bosalsin());  // and the counters the refresh asks for after it
    EXPECT_EQ(satirlar().size(), satir_sayisi) << govde;
    EXPECT_STREQ(gtk_stack_get_visible_child_name(lp().liste_yigin), "liste") << govde;
  }
  // A folder opened for the first time.
  sunucu_->cevap(200, R"({"messages": [{"id": 1)");
  klasor_tikla("Archive");
  ASSERT_TRUE(bekle_ki([&] { return gtk_stack_get_visible_child_name(lp().liste_yigin) == std::string("bos"); }));
  EXPECT_STREQ(adw_status_page_get_title(bos_sayfa()), "Liste alınamadı");
}

// --- Saving -----------------------------------------------------------------------------

// A save that fails leaves its target as it was, says why in Turkish and
// leaves nothing beside it: a file that does not fit (the file size limit
// stands in for a full disk) and a folder that is gone.
TEST_F(DisKaynakTesti, BasarisizKayitHedefiBozmaz) {
  const std::filesystem::path klasor = std::filesystem::path(g_get_home_dir()) / "kayit";
  std::filesystem::create_directories(klasor);
  const std::filesystem::path hedef = klasor / "video.mp4";
  const std::string onceki = "önceki dosya, sağlam";
  { std::ofstream(hedef, std::ios::binary) << onceki; }
  auto f = gobj::Ref<GFile>::al(g_file_new_for_path(hedef.c_str()));

  std::signal(SIGXFSZ, SIG_IGN);
  rlimit eski{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &eski), 0);
  rlimit dar = eski;
  dar.rlim_cur = 1u << 20;  // the attachment is 8 MiB
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &dar), 0);
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1040, 2, f.get());
  const bool goruldu = toast_goruldu("\u201cvideo.mp4\u201d kaydedilemedi: Dosya bu konuma sığmıyor.", 60000);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &eski), 0);
  ASSERT_TRUE(goruldu);
  EXPECT_EQ(oku(hedef), onceki);
  EXPECT_EQ(adlar(klasor), std::vector<std::string>{"video.mp4"});

  // The folder went while the dialog was open: nothing is downloaded.
  const std::size_t indirme = istekler("/mail/attachment").size();
  auto yok = gobj::Ref<GFile>::al(g_file_new_for_path((klasor / "gitti" / "davet.ics").c_str()));
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1042, 0, yok.get());
  ASSERT_TRUE(toast_goruldu("\u201cdavet.ics\u201d kaydedilemedi: Kaydedilecek klasör artık yok."));
  EXPECT_EQ(istekler("/mail/attachment").size(), indirme);

  // A redirect instead of the attachment writes nothing over the file.
  sunucu_->cevap(302, "");
  posta::ek_yaz(posta_sayfasi(), "INBOX", 1040, 2, f.get());
  ASSERT_TRUE(toast_goruldu("Sunucudan beklenmeyen bir yanıt geldi (HTTP 302). Biraz sonra tekrar dene."));
  EXPECT_EQ(oku(hedef), onceki);
  EXPECT_EQ(adlar(klasor), std::vector<std::string>{"video.mp4"});
}

}  // namespace
