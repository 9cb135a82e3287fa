// A link in the original view, clicked through the X server as a mouse
// clicks it: the view does not navigate; the link opens in the desktop's
// handler (a recording script), at once for a link of ordinary words and
// after the deceptive-link question for one whose text names another host;
// a link followed from the keyboard, whose text the view cannot give, always
// asks first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/posta/ozgun_ortam.hpp"
#include "tests/yaz/x_girdi.hpp"
#include "vardelin_masaustu/widgets/yikici_soru.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class OzgunBaglantiTesti : public OzgunTesti {
 protected:
  AdwAlertDialog* soru() {
    AdwDialog* dl = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
    return dl && ADW_IS_ALERT_DIALOG(dl) ? ADW_ALERT_DIALOG(dl) : nullptr;
  }
  // The original view of a message whose whole page is the link `html`.
  WebKitWebView* baglanti_ac(const std::string& kimlik, const std::string& html) {
    if (!ac(html_ileti(kimlik, "Bülten <bulten@haber.example>", "Bağlantı " + kimlik, html))) return nullptr;
    eylem("ozgun");
    WebKitWebView* v = ozgun_yuklensin();
    if (!v || !sayfada(v, "Tıkla")) return nullptr;
    klavye_odagi(GTK_WIDGET(v));
    return v;
  }
};

// The link fills the page, so that the click in the view's middle meets it.
std::string tam_sayfa_baglanti(const std::string& hedef, const std::string& yazi) {
  return "<a href=\"" + hedef + "\" style=\"display:block;height:4000px;font-size:40px\">Tıkla " + yazi + "</a>";
}

TEST_F(OzgunBaglantiTesti, BaglantiTarayicidaAcilirGorunumGitmez) {
  const std::filesystem::path kayit = https_kaydedici();
  oturum_ac();
  boyutla(1280, 820);
  WebKitWebView* v = baglanti_ac("sade", tam_sayfa_baglanti("https://yardim.example/sss", "yardım sayfası"));
  ASSERT_NE(v, nullptr);
  fare_tikla(GTK_WIDGET(v));
  EXPECT_EQ(acilan_adres(kayit), "https://yardim.example/sss");
  EXPECT_EQ(soru(), nullptr);
  EXPECT_STREQ(webkit_web_view_get_uri(v), "vardelin-ileti://ileti/");
  EXPECT_TRUE(posta::ozgun_gosteriliyor(posta_sayfasi()));
}

TEST_F(OzgunBaglantiTesti, AldaticiBaglantiOnceSorar) {
  const std::filesystem::path kayit = https_kaydedici();
  oturum_ac();
  boyutla(1280, 820);
  WebKitWebView* v =
      baglanti_ac("olta", tam_sayfa_baglanti("https://b\u0430nka.example/giris", "https://banka.example/giris"));
  ASSERT_NE(v, nullptr);
  fare_tikla(GTK_WIDGET(v));
  AdwAlertDialog* s = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (s = soru()) != nullptr; }, 15000));
  EXPECT_NE(std::string(adw_alert_dialog_get_body(s)).find("xn--bnka-53d.example"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(kayit));
  g_signal_emit_by_name(dugme_bul(GTK_WIDGET(s), "Yine de aç"), "clicked");
  // WebKit hands the target over in its ASCII form.
  EXPECT_EQ(acilan_adres(kayit), "https://xn--bnka-53d.example/giris");
  EXPECT_STREQ(webkit_web_view_get_uri(v), "vardelin-ileti://ileti/");
}

// Tab to the link, Enter: the text is not known, so the question names the
// target before anything opens, whatever the link says.
TEST_F(OzgunBaglantiTesti, KlavyeyleAcilanBaglantiOnceSorar) {
  const std::filesystem::path kayit = https_kaydedici();
  oturum_ac();
  boyutla(1280, 820);
  WebKitWebView* v =
      baglanti_ac("klavye", tam_sayfa_baglanti("https://b\u0430nka.example/giris", "https://banka.example/giris"));
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(gtk_widget_grab_focus(GTK_WIDGET(v)));
  tus_bas(GDK_KEY_Tab);
  tus_bas(GDK_KEY_Return);
  AdwAlertDialog* s = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (s = soru()) != nullptr; }, 15000));
  EXPECT_NE(std::string(adw_alert_dialog_get_body(s)).find("https://xn--bnka-53d.example/giris"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(kayit));
  EXPECT_STREQ(adw_alert_dialog_get_default_response(s), widgets::SORU_VAZGEC);
  g_signal_emit_by_name(dugme_bul(GTK_WIDGET(s), "Yine de aç"), "clicked");
  EXPECT_EQ(acilan_adres(kayit), "https://xn--bnka-53d.example/giris");
  EXPECT_STREQ(webkit_web_view_get_uri(v), "vardelin-ileti://ileti/");
}

}  // namespace
