#include "tests/ortak/oturum_ortam.hpp"

#include <filesystem>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/app/acilis.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::test {

void OturumTesti::SetUp() {
  sunucu_ = std::make_unique<sunucu::Sunucu>();
  port_ = sunucu_->baslat();
  vardelin::test::sunucu_ata(sunucu_->adres());
  store::clear_token(SUNUCU());
  std::filesystem::remove(store::CONFIG_FILE());
  // Each test starts without a kept draft of an earlier one.
  std::error_code hata;
  // With the error code overload a missing folder gives the end iterator, so the loop runs zero
  // times instead of throwing.
  for (const auto& g : std::filesystem::directory_iterator(store::CONFIG_DIR(), hata))
    if (g.path().filename().string().starts_with("taslak-")) std::filesystem::remove_all(g.path(), hata);
  // Nor with the mail an earlier one kept.
  std::filesystem::remove_all(depo::depo_dizini(), hata);
  UygulamaTesti::SetUp();
}

// The server goes last because tasks still running after the window closes may talk to it.
void OturumTesti::TearDown() {
  UygulamaTesti::TearDown();
  // Tasks of the test (a sign-out request, a late listing) finish first.
  EXPECT_TRUE(arkaplan_bosalsin());
  sunucu_.reset();
}

void OturumTesti::yeniden_ac() {
  UygulamaTesti::TearDown();
  UygulamaTesti::SetUp();
}

// With `bitsin` false the window is built while the start may still be under way.
void OturumTesti::onden_ac(bool bitsin) {
  UygulamaTesti::TearDown();
  app::acilisa_basla();
  if (bitsin) app::acilisi_bekle();
  UygulamaTesti::SetUp();
}

GtkWidget* OturumTesti::sayfa() { return adw_toast_overlay_get_child(app::toasts(pencere())); }

// Null while another page is shown, which is what giris_sayfasi_gelsin polls for.
GirisSayfasi* OturumTesti::giris_sayfasi() {
  GtkWidget* s = sayfa();
  return s && VARDELIN_IS_GIRIS_SAYFASI(s) ? VARDELIN_GIRIS_SAYFASI(s) : nullptr;
}

PostaSayfasi* OturumTesti::posta_sayfasi() {
  GtkWidget* s = sayfa();
  return s && VARDELIN_IS_POSTA_SAYFASI(s) ? VARDELIN_POSTA_SAYFASI(s) : nullptr;
}

bool OturumTesti::giris_sayfasi_gelsin() {
  return bekle_ki([this] { return giris_sayfasi() != nullptr; }, 15000);
}
bool OturumTesti::posta_sayfasi_gelsin() {
  return bekle_ki([this] { return posta_sayfasi() != nullptr; }, 15000);
}

void OturumTesti::yaz(AdwEntryRow* satir, const char* metin) { gtk_editable_set_text(GTK_EDITABLE(satir), metin); }

void OturumTesti::enter(AdwEntryRow* satir) {
  // Enter in the row's text field, as the keyboard delivers it.
  GtkWidget* yazi = bul(GTK_WIDGET(satir), GTK_TYPE_TEXT);
  ASSERT_NE(yazi, nullptr);
  g_signal_emit_by_name(yazi, "activate");
}

void OturumTesti::tikla(GtkButton* dugme) { g_signal_emit_by_name(dugme, "clicked"); }

// Needs the sign-in page to be showing, and returns without waiting for the answer.
void OturumTesti::giris_yap(const char* eposta, const char* sifre) {
  auto p = giris::parcalar(giris_sayfasi());
  yaz(p.eposta, eposta);
  yaz(p.sifre, sifre);
  tikla(p.dugme);
}

// Focus normally lands on the text widget inside the row, so descendants count too.
bool OturumTesti::odakta(AdwEntryRow* satir) {
  GtkWidget* odak = gtk_root_get_focus(GTK_ROOT(pencere()));
  return odak && (odak == GTK_WIDGET(satir) || gtk_widget_is_ancestor(odak, GTK_WIDGET(satir)));
}

std::vector<sunucu::Istek> OturumTesti::istekler(const std::string& yol_parcasi) {
  std::vector<sunucu::Istek> v;
  for (auto& i : sunucu_->istekler())
    if (i.hedef.find(yol_parcasi) != std::string::npos) v.push_back(i);
  return v;
}

// The token is made while the server still runs. The base class SetUp is named explicitly, since
// this class's own would start a new server and clear the token.
void OturumTesti::kapali_basla() {
  store::save_token(SUNUCU(), sunucu_->yenileme_tokeni(DEMO));
  sunucu_->durdur();
  // Without a local store of the account (a store opens the mailbox instead).
  UygulamaTesti::TearDown();
  ASSERT_TRUE(arkaplan_bosalsin());
  std::error_code hata;
  std::filesystem::remove_all(depo::depo_dizini(), hata);
  UygulamaTesti::SetUp();
  ASSERT_TRUE(bekle_ki([this] { return giris_sayfasi() && !banner().empty(); }, 15000));
}

// The old port keeps the address under which the token was saved valid.
void OturumTesti::sunucu_ac() { ASSERT_EQ(sunucu_->baslat(port_), port_); }

std::string OturumTesti::banner_dugmesi() {
  const char* ad = adw_banner_get_button_label(giris::parcalar(giris_sayfasi()).mesaj);
  return ad ? ad : "";
}

void OturumTesti::banner_tikla() {
  GtkWidget* dugme = bul(GTK_WIDGET(giris::parcalar(giris_sayfasi()).mesaj), GTK_TYPE_BUTTON);
  ASSERT_NE(dugme, nullptr);
  g_signal_emit_by_name(dugme, "clicked");
}

// A hidden banner reads as "" even if it still holds a title.
std::string OturumTesti::banner() {
  AdwBanner* b = giris::parcalar(giris_sayfasi()).mesaj;
  return adw_banner_get_revealed(b) ? adw_banner_get_title(b) : "";
}

std::optional<std::string> OturumTesti::kayitli_token() { return store::load_token(SUNUCU()); }

}  // namespace vardelin::test
