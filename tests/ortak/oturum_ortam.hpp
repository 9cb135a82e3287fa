// Fixture for the session flow: the stand-in service on loopback, the real
// token store (Secret Service of the test's own bus) and the real window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/ortak/dongu.hpp"
#include "tests/ortak/pencere.hpp"
#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/giris/giris_sayfasi.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::test {

inline constexpr const char* DEMO = "demo@vardelin.example";
inline constexpr const char* DEMO_SIFRE = "demo1234";
inline constexpr const char* IKI = "iki@vardelin.example";
inline constexpr const char* IKI_SIFRE = "iki12345";

class OturumTesti : public UygulamaTesti {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Closes the window and starts it again, as a new start of the program does.
  void yeniden_ac();
  // The same, with the session's start begun ahead, as the program's main
  // begins it; `bitsin`: the start is over before the window is built.
  void onden_ac(bool bitsin);

  GtkWidget* sayfa();
  GirisSayfasi* giris_sayfasi();
  PostaSayfasi* posta_sayfasi();
  bool giris_sayfasi_gelsin();
  bool posta_sayfasi_gelsin();

  // Types into the sign-in rows and presses the button.
  void yaz(AdwEntryRow* satir, const char* metin);
  void enter(AdwEntryRow* satir);
  void tikla(GtkButton* dugme);
  void giris_yap(const char* eposta, const char* sifre);
  bool odakta(AdwEntryRow* satir);

  // Starts the program with a kept session of the demo account and no local
  // store while the stand-in is down, and waits for the sign-in page with
  // the error;
  // `sunucu_ac` brings the stand-in back at the same address.
  void kapali_basla();
  void sunucu_ac();
  // The button beside the banner's text ("" when there is none), and a click on it.
  std::string banner_dugmesi();
  void banner_tikla();

  std::vector<sunucu::Istek> istekler(const std::string& yol_parcasi);
  std::string banner();
  std::optional<std::string> kayitli_token();

  std::unique_ptr<sunucu::Sunucu> sunucu_;
  int port_ = 0;
};

}  // namespace vardelin::test
