// The stand-in service started in-process for a test, and a plain HTTP
// client (cpp-httplib's) to talk to it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/paket.hpp"

namespace vardelin::sunucu::test {

// Gives each test its own service and a way to talk to it over real HTTP. The fixture builds the
// service, starts it before the test body, and sends each request through a fresh client made from
// the service's address. Replies are flattened into one plain struct, so a request that got no
// answer can be checked like any other. A sign-in yields the tokens that the request helpers take
// as their last argument.
inline const std::string DEMO = "demo@" + std::string(POSTA_ALANI);
inline const std::string IKI = "iki@" + std::string(POSTA_ALANI);
inline const std::string API = "/tarvo/api";

struct Yanit {
  int status = 0;  // 0: no answer
  std::string govde;
  std::string tur;
  // Parses with exceptions off: a body that is not JSON gives a discarded value, for which
  // is_object() is false, so detay() returns "" instead of throwing.
  Json json() const { return Json::parse(govde, nullptr, false); }
  std::string detay() const {
    Json j = json();
    return j.is_object() && j.contains("detail") && j["detail"].is_string() ? j["detail"].get<std::string>() : "";
  }
};

// The body of a sign-in as the client sends it.
inline Json giris_govdesi(const std::string& eposta, const std::string& sifre, Json kod = nullptr) {
  // Without a code, kod is JSON null, so the totp_code key is still sent.
  return {{"email", eposta}, {"password", sifre}, {"recaptcha_token", std::string(RECAPTCHA)}, {"totp_code", kod}};
}

class SunucuTesti : public ::testing::Test {
 protected:
  explicit SunucuTesti(Ayarlar a = {}) : sunucu(std::move(a)) {}
  void SetUp() override { sunucu.baslat(); }

  httplib::Client istemci() const {
    httplib::Client c(sunucu.adres());
    c.set_read_timeout(20, 0);
    return c;
  }

  static Yanit donustur(const httplib::Result& r) {
    // A failed request has no response to dereference; the default Yanit keeps status 0.
    if (!r) return {};
    return {r->status, r->body, r->get_header_value("Content-Type")};
  }

  static httplib::Headers yetki(const std::string& token) {
    // No token means no Authorization header at all, not an empty Bearer.
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
  }

  Yanit get(const std::string& yol, const std::string& token = "") {
    return donustur(istemci().Get(API + yol, yetki(token)));
  }
  Yanit post(const std::string& yol, const Json& govde, const std::string& token = "") {
    return donustur(istemci().Post(API + yol, yetki(token), govde.dump(), "application/json"));
  }
  Yanit post_govdesiz(const std::string& yol, const std::string& token) {
    return donustur(istemci().Post(API + yol, yetki(token), "", ""));
  }

  // Signs the demo account in; the pair of tokens.
  std::pair<std::string, std::string> giris(const std::string& eposta = DEMO, const std::string& sifre = "demo1234",
                                            Json kod = nullptr) {
    Yanit y = post("/auth/login", giris_govdesi(eposta, sifre, std::move(kod)));
    // EXPECT, because ASSERT needs a function that returns void.
    EXPECT_EQ(y.status, 200) << y.govde;
    Json j = y.json();
    return {j.value("access_token", ""), j.value("refresh_token", "")};
  }

  Sunucu sunucu;
};

}  // namespace vardelin::sunucu::test
