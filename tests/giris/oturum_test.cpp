// The session flow end to end: resuming, signing in, the session ending and
// signing out, against the stand-in service and the real token store.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "tests/ortak/oturum_ortam.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/store.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

Json govde(const sunucu::Istek& i) { return Json::parse(i.govde); }

// --- Resuming a stored session ----------------------------------------------

TEST_F(OturumTesti, KayitliOturumYoksaGirisSayfasiHemenGelir) {
  ASSERT_NE(giris_sayfasi(), nullptr);
  EXPECT_EQ(banner(), "");
  EXPECT_TRUE(sunucu_->istekler().empty());
}

TEST_F(OturumTesti, DonenOturumDondurulenTokenlaAcilir) {
  const std::string eski = sunucu_->yenileme_tokeni(DEMO);
  store::save_token(SUNUCU(), eski);
  sunucu_->gecikme(std::chrono::milliseconds(600));
  yeniden_ac();
  // A spinner holds the window while the session resumes.
  EXPECT_TRUE(bul(sayfa(), ADW_TYPE_SPINNER) || bul(sayfa(), GTK_TYPE_SPINNER));
  ASSERT_TRUE(posta_sayfasi_gelsin());
  // The rotated token was stored by the refresh, before the mailbox was built.
  const auto simdiki = kayitli_token();
  ASSERT_TRUE(simdiki.has_value());
  EXPECT_NE(*simdiki, eski);
  EXPECT_EQ(simdiki, app::api(pencere())->yenileme());
  EXPECT_EQ(app::ben(pencere()).value("email", ""), DEMO);
}

// The start the program's main begins ahead: over before the window is
// built, the window opens on the mailbox with the inbox list drawn, no
// spinner on the way, and the same requests as a start in the window.
TEST_F(OturumTesti, OndenSurdurulenOturumPencereyiPostaKutusundaAcar) {
  const std::string eski = sunucu_->yenileme_tokeni(DEMO);
  store::save_token(SUNUCU(), eski);
  onden_ac(true);
  ASSERT_NE(posta_sayfasi(), nullptr);
  EXPECT_TRUE(posta::liste_gorunuyor(posta_sayfasi()));
  EXPECT_EQ(istekler("/auth/refresh").size(), 1u);
  EXPECT_EQ(std::ranges::count_if(istekler("/me"), [](const auto& i) { return i.hedef.ends_with("/me"); }), 1);
  EXPECT_EQ(istekler("/mail/messages").size(), 1u);
  EXPECT_EQ(kayitli_token(), app::api(pencere())->yenileme());
  EXPECT_NE(kayitli_token(), eski);
  EXPECT_EQ(app::ben(pencere()).value("email", ""), DEMO);
}

// A settings folder an older version left open to others is the owner's
// only once the program has started.
TEST_F(OturumTesti, BaslangicAyarKlasorunuDaraltir) {
  namespace fs = std::filesystem;
  fs::create_directories(store::CONFIG_DIR());
  { std::ofstream(store::CONFIG_FILE()) << "{}"; }
  fs::permissions(store::CONFIG_FILE(), fs::perms(0644));
  fs::permissions(store::CONFIG_DIR(), fs::perms(0755));
  store::save_token(SUNUCU(), sunucu_->yenileme_tokeni(DEMO));
  onden_ac(true);
  ASSERT_NE(posta_sayfasi(), nullptr);
  EXPECT_EQ(fs::status(store::CONFIG_DIR()).permissions(), fs::perms(0700));
  EXPECT_EQ(fs::status(store::CONFIG_FILE()).permissions(), fs::perms(0600));
}

// Still under way when the window is built: a spinner until it is in.
TEST_F(OturumTesti, OndenSurdurmeSurerkenSpinnerSonraPostaKutusu) {
  store::save_token(SUNUCU(), sunucu_->yenileme_tokeni(DEMO));
  sunucu_->gecikme(std::chrono::milliseconds(600));
  onden_ac(false);
  EXPECT_TRUE(bul(sayfa(), ADW_TYPE_SPINNER) || bul(sayfa(), GTK_TYPE_SPINNER));
  ASSERT_TRUE(posta_sayfasi_gelsin());
  EXPECT_EQ(istekler("/auth/refresh").size(), 1u);
}

// What a start begun ahead ends in when it fails, as a start in the window.
TEST_F(OturumTesti, OndenSurdurmeninHatalari) {
  struct Durum {
    const char* ad;
    std::function<void()> hazirla;
    std::string banner_basi;  // "" for none
    bool token_kalir;
  };
  const Durum durumlar[] = {
      {"no token", [] {}, "", false},
      {"refused token", [] { store::save_token(SUNUCU(), "gecersiz-token"); }, "", false},
      {"/me forbidden",
       [this] {
         store::save_token(SUNUCU(), sunucu_->yenileme_tokeni(DEMO));
         // /me and the inbox's listing go out together: the fault waits for /me.
         sunucu_->sadece("/me");
         sunucu_->cevap(403, R"({"detail": "Yasak"})");
       },
       "", false},
      {"service out of reach",
       [this] {
         store::save_token(SUNUCU(), sunucu_->yenileme_tokeni(DEMO));
         sunucu_->durdur();
       },
       "Sunucuya bağlanılamadı (", true},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    store::clear_token(SUNUCU());
    d.hazirla();
    onden_ac(true);
    ASSERT_NE(giris_sayfasi(), nullptr);
    if (d.banner_basi.empty()) {
      EXPECT_EQ(banner(), "");
    } else {
      EXPECT_EQ(banner().rfind(d.banner_basi, 0), 0u) << banner();
    }
    EXPECT_EQ(kayitli_token().has_value(), d.token_kalir);
  }
  // The service back: the offer to try again resumes without the password.
  ASSERT_EQ(banner_dugmesi(), "Tekrar dene");
  sunucu_ac();
  banner_tikla();
  ASSERT_TRUE(posta_sayfasi_gelsin());
  EXPECT_TRUE(istekler("/auth/login").empty());
}

TEST_F(OturumTesti, ReddedilenOturumTokeniSilerBannerGostermez) {
  store::save_token(SUNUCU(), "gecersiz-token");
  yeniden_ac();
  ASSERT_TRUE(bekle_ki([this] { return giris_sayfasi() && !istekler("/auth/refresh").empty(); }, 15000));
  EXPECT_EQ(banner(), "");
  EXPECT_FALSE(kayitli_token().has_value());
}

TEST_F(OturumTesti, MeYasaklarsaTokenSilinir) {
  store::save_token(SUNUCU(), sunucu_->yenileme_tokeni(DEMO));
  sunucu_->gecikme(std::chrono::milliseconds(0));  // the refresh answers normally
  sunucu_->cevap(403, R"({"detail": "Yasak"})");   // then "/me" is refused
  yeniden_ac();
  ASSERT_TRUE(bekle_ki([this] { return giris_sayfasi() && !istekler("/me").empty(); }, 15000));
  EXPECT_FALSE(kayitli_token().has_value());
}

// The banner shows the service's error as written, never as markup.
TEST_F(OturumTesti, BannerHatayiYazildigiGibiGosterir) {
  // Invalid markup (a bare "&") and valid markup, which a banner would draw
  // red and huge.
  for (const std::string detay : {"<span foreground='red' size='xx-large'>HESABINIZ KAPATILDI</span> & <b>ara</b>",
                                  "<span foreground='red' size='xx-large'>HESABINIZ KAPATILDI</span>"}) {
    store::save_token(SUNUCU(), sunucu_->yenileme_tokeni(DEMO));
    sunucu_->gecikme(std::chrono::milliseconds(0));  // the refresh answers normally
    sunucu_->cevap(500, Json({{"detail", detay}}).dump());
    yeniden_ac();
    ASSERT_TRUE(bekle_ki([this] { return giris_sayfasi() && !banner().empty(); }, 15000));
    EXPECT_EQ(banner(), detay);
    EXPECT_TRUE(yazi_var(GTK_WIDGET(giris_sayfasi()), detay)) << "the banner's label reads the markup: " << detay;
    store::clear_token(SUNUCU());
  }
}

TEST_F(OturumTesti, BaglantiYoksaMesajGosterilirTokenKalir) {
  vardelin::test::sunucu_ata("http://127.0.0.1:1");
  store::save_token(SUNUCU(), "saklanan-token");
  yeniden_ac();
  ASSERT_TRUE(bekle_ki([this] { return giris_sayfasi() && !banner().empty(); }, 15000));
  EXPECT_EQ(banner().rfind("Sunucuya bağlanılamadı (", 0), 0u) << banner();
  EXPECT_EQ(kayitli_token(), "saklanan-token");
  store::clear_token(SUNUCU());
}

// --- No dead end when the service was out of reach at start -----------------------

TEST_F(OturumTesti, CevrimdisiBaslayincaTekrarDeneSifresizSurdurur) {
  kapali_basla();
  EXPECT_EQ(banner().rfind("Sunucuya bağlanılamadı (", 0), 0u) << banner();
  EXPECT_EQ(banner_dugmesi(), "Tekrar dene");
  EXPECT_TRUE(kayitli_token().has_value());
  // Still down: the attempt fails and the offer stays.
  banner_tikla();
  EXPECT_EQ(banner_dugmesi(), "Bağlanılıyor…");
  ASSERT_TRUE(bekle_ki([this] { return banner_dugmesi() == "Tekrar dene"; }, 15000));
  EXPECT_EQ(banner().rfind("Sunucuya bağlanılamadı (", 0), 0u) << banner();

  sunucu_ac();
  banner_tikla();
  EXPECT_EQ(banner_dugmesi(), "Bağlanılıyor…");
  ASSERT_TRUE(posta_sayfasi_gelsin());
  EXPECT_TRUE(istekler("/auth/login").empty());
  EXPECT_FALSE(istekler("/auth/refresh").empty());
  EXPECT_EQ(app::ben(pencere()).value("email", ""), DEMO);
}

TEST_F(OturumTesti, CevrimdisiBaslayincaKendiligindenVeAgGelinceSurdurur) {
  for (const bool ag : {false, true}) {
    kapali_basla();
    sunucu_ac();
    if (ag) {
      // The system reports the network back: the attempt starts at once.
      ASSERT_EQ(banner_dugmesi(), "Tekrar dene");
      g_signal_emit_by_name(g_network_monitor_get_default(), "network-changed", TRUE);
      EXPECT_EQ(banner_dugmesi(), "Bağlanılıyor…");
    }
    ASSERT_TRUE(posta_sayfasi_gelsin()) << ag;
    EXPECT_TRUE(istekler("/auth/login").empty()) << ag;
    EXPECT_EQ(app::ben(pencere()).value("email", ""), DEMO) << ag;
  }
}

TEST_F(OturumTesti, CevrimdisiBaslayincaRetTokeniSilerSifreIleGirilir) {
  kapali_basla();
  sunucu_ac();
  sunucu_->cevap(401, R"({"detail": "Gecersiz token"})");  // the refresh is refused
  banner_tikla();
  ASSERT_TRUE(bekle_ki([this] { return banner() == "Oturumun sona erdi. Tekrar giriş yap."; }, 15000));
  EXPECT_EQ(banner_dugmesi(), "");
  EXPECT_FALSE(kayitli_token().has_value());
  // The network coming back tries nothing more.
  const std::size_t yenileme = istekler("/auth/refresh").size();
  g_signal_emit_by_name(g_network_monitor_get_default(), "network-changed", TRUE);
  EXPECT_FALSE(giris::surduruluyor(giris_sayfasi()));
  // The password works as ever.
  giris_yap(DEMO, DEMO_SIFRE);
  ASSERT_TRUE(posta_sayfasi_gelsin());
  EXPECT_EQ(istekler("/auth/login").size(), 1u);
  EXPECT_EQ(istekler("/auth/refresh").size(), yenileme);
}

// --- Signing in ---------------------------------------------------------------

TEST_F(OturumTesti, EksikBilgiyleIstekGitmez) {
  struct {
    const char* eposta;
    const char* sifre;
  } const durumlar[] = {{"", "demo1234"}, {" \t\u00a0", "demo1234"}, {DEMO, ""}};
  for (const auto& d : durumlar) {
    giris_yap(d.eposta, d.sifre);
    // A sign-in request would be a task of its own: once all tasks are done it was recorded.
    ASSERT_TRUE(arkaplan_bosalsin());
    EXPECT_EQ(banner(), "E-posta adresini ve şifreni yaz.") << d.eposta;
    EXPECT_STREQ(gtk_button_get_label(giris::parcalar(giris_sayfasi()).dugme), "Giriş yap");
  }
  EXPECT_TRUE(sunucu_->istekler().empty());
}

TEST_F(OturumTesti, KullaniciAdinaAlanEklenirVeAdresSaklanir) {
  giris_yap("  demo  ", DEMO_SIFRE);
  EXPECT_STREQ(gtk_button_get_label(giris::parcalar(giris_sayfasi()).dugme), "Giriş yapılıyor…");
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(giris::parcalar(giris_sayfasi()).dugme)));
  ASSERT_TRUE(posta_sayfasi_gelsin());
  const auto giris = istekler("/auth/login");
  ASSERT_EQ(giris.size(), 1u);
  EXPECT_EQ(govde(giris[0])["email"], std::string("demo@") + std::string(POSTA_ALANI));
  EXPECT_TRUE(govde(giris[0])["totp_code"].is_null());
  EXPECT_EQ(store::load_config().value("eposta", ""), std::string("demo@") + std::string(POSTA_ALANI));
  // The stored token is the one the session's client holds.
  EXPECT_EQ(kayitli_token(), app::api(pencere())->yenileme());
  EXPECT_EQ(posta::oturum_api(posta_sayfasi()), app::api(pencere()));
}

TEST_F(OturumTesti, YanlisSifreSifreyiBosaltirHicbirSeySaklanmaz) {
  giris_yap(DEMO, "yanlis");
  auto p = giris::parcalar(giris_sayfasi());
  ASSERT_TRUE(bekle_ki([&] { return !banner().empty(); }, 15000));
  EXPECT_EQ(banner(), "E-posta adresi ya da şifre hatalı.");
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(p.sifre)), "");
  EXPECT_TRUE(odakta(p.sifre));
  EXPECT_STREQ(gtk_button_get_label(p.dugme), "Giriş yap");
  EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(p.dugme)));
  EXPECT_FALSE(store::load_config().contains("eposta"));
  EXPECT_FALSE(kayitli_token().has_value());
}

TEST_F(OturumTesti, BosluklardanSifreOldugugibiGider) {
  giris_yap(" demo@vardelin.example ", "   ");
  ASSERT_TRUE(bekle_ki([&] { return !banner().empty(); }, 15000));
  const auto giris = istekler("/auth/login");
  ASSERT_EQ(giris.size(), 1u);
  EXPECT_EQ(govde(giris[0])["password"], "   ");
  EXPECT_EQ(govde(giris[0])["email"], DEMO);
}

TEST_F(OturumTesti, IkiAdimliGirisKodSatiriylaTamamlanir) {
  giris_yap(IKI, IKI_SIFRE);
  auto p = giris::parcalar(giris_sayfasi());
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_visible(GTK_WIDGET(p.kod)); }, 15000));
  EXPECT_EQ(banner(), "Hesabında iki adımlı doğrulama açık. Uygulamandaki kodu gir.");
  EXPECT_TRUE(odakta(p.kod));
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(p.sifre)), IKI_SIFRE);
  EXPECT_STREQ(gtk_button_get_label(p.dugme), "Giriş yap");

  // A wrong code keeps both rows as they are.
  yaz(p.kod, "000000");
  enter(p.kod);
  ASSERT_TRUE(bekle_ki(
      [&] { return istekler("/auth/login").size() == 2 && gtk_widget_get_sensitive(GTK_WIDGET(p.dugme)); }, 15000));
  EXPECT_EQ(banner(), "E-posta adresi ya da şifre hatalı.");
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(p.sifre)), IKI_SIFRE);
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(p.kod)), "000000");

  yaz(p.kod, " 123456 ");
  enter(p.kod);
  ASSERT_TRUE(posta_sayfasi_gelsin());
  const auto giris = istekler("/auth/login");
  ASSERT_EQ(giris.size(), 3u);
  EXPECT_EQ(govde(giris[2])["totp_code"], "123456");
}

TEST_F(OturumTesti, SurenDenemeSirasindaEnterIkinciDenemeBaslatmaz) {
  sunucu_->gecikme(std::chrono::milliseconds(800));
  giris_yap(DEMO, DEMO_SIFRE);
  auto p = giris::parcalar(giris_sayfasi());
  enter(p.sifre);
  enter(p.sifre);
  ASSERT_TRUE(posta_sayfasi_gelsin());
  EXPECT_EQ(istekler("/auth/login").size(), 1u);
}

TEST_F(OturumTesti, AdresSatirindaEnterSifreyeGecer) {
  auto p = giris::parcalar(giris_sayfasi());
  yaz(p.eposta, DEMO);
  enter(p.eposta);
  EXPECT_TRUE(odakta(p.sifre));
  EXPECT_TRUE(sunucu_->istekler().empty());
}

TEST_F(OturumTesti, BaglantilarSunucununAdresleriniAcar) {
  std::map<std::string, std::string> adresler;
  std::function<void(GtkWidget*)> topla = [&](GtkWidget* w) {
    if (GTK_IS_LINK_BUTTON(w))
      adresler[gtk_button_get_label(GTK_BUTTON(w))] = gtk_link_button_get_uri(GTK_LINK_BUTTON(w));
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) topla(c);
  };
  topla(GTK_WIDGET(giris_sayfasi()));
  EXPECT_EQ(adresler["Hesap oluştur"], SUNUCU() + "/");
  EXPECT_EQ(adresler["Şifremi unuttum"], SUNUCU() + "/#sifremi-unuttum");
}

TEST_F(OturumTesti, KayitliAdresSatiraGelir) {
  struct {
    Json ayar;
    const char* beklenen;
  } const durumlar[] = {{Json{{"eposta", "ali@vardelin.example"}}, "ali@vardelin.example"},
                        {Json{{"eposta", 42}}, ""},
                        {Json::object(), ""}};
  for (const auto& d : durumlar) {
    std::filesystem::remove(store::CONFIG_FILE());
    if (!d.ayar.empty()) store::save_config(d.ayar);
    yeniden_ac();
    ASSERT_NE(giris_sayfasi(), nullptr);
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(giris::parcalar(giris_sayfasi()).eposta)), d.beklenen);
  }
}

// --- The session ends, the user signs out -------------------------------------

TEST_F(OturumTesti, PostaIstegi401AlincaOturumBiter) {
  giris_yap(DEMO, DEMO_SIFRE);
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(bekle_ki([&] { return istekler("/mail/messages").size() == 1; }, 15000));
  // The first start's listing, counters and settings are answered before the faults.
  ASSERT_TRUE(arkaplan_bosalsin());
  sunucu_->yetkisiz(2);  // the request and its one resend after a refresh
  posta::yukle(posta_sayfasi());
  ASSERT_TRUE(giris_sayfasi_gelsin());
  EXPECT_EQ(banner(), "Oturumun sona erdi. Tekrar giriş yap.");
  EXPECT_FALSE(kayitli_token().has_value());
  EXPECT_EQ(app::api(pencere()), nullptr);
  // The new page holds the last signed-in address.
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(giris::parcalar(giris_sayfasi()).eposta)), DEMO);
}

TEST_F(OturumTesti, BaglantisizCikisHemenGirisSayfasinaDoner) {
  giris_yap(DEMO, DEMO_SIFRE);
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(kayitli_token().has_value());
  sunucu_->durdur();
  gtk_widget_activate_action(GTK_WIDGET(pencere()), "win.cikis", nullptr);
  // At once, without waiting for the service.
  ASSERT_NE(giris_sayfasi(), nullptr);
  EXPECT_FALSE(kayitli_token().has_value());
  EXPECT_EQ(app::api(pencere()), nullptr);
  // The failed sign-out request has run its course.
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(banner(), "");
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(giris::parcalar(giris_sayfasi()).eposta)), DEMO);
}

}  // namespace
