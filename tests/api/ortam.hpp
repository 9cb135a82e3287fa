// Fixture for client tests: the stand-in service on a free loopback port and
// a few helpers to read what it received.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/api/aktarim.hpp"
#include "vardelin_masaustu/api/api.hpp"

namespace vardelin::api::test_ortam {

inline constexpr const char* DEMO = "demo@vardelin.example";
inline constexpr const char* DEMO_SIFRE = "demo1234";
inline constexpr const char* IKI = "iki@vardelin.example";
inline constexpr const char* IKI_SIFRE = "iki12345";
inline constexpr const char* IKI_KOD = "123456";

// The ApiError that `f` raises; a test failure when it raises none.
inline ApiError api_hatasi(const std::function<void()>& f) {
  try {
    f();
  } catch (const ApiError& e) {
    return e;
  }
  ADD_FAILURE() << "no ApiError";
  return ApiError("");
}

class SunucuTesti : public ::testing::Test {
 protected:
  void SetUp() override {
    sunucu.baslat();
    adres = sunucu.adres();
  }
  void TearDown() override { api::test::zaman_asimi_ayarla(std::chrono::milliseconds{0}); }

  // A signed-in client; the sign-in itself is left out of the record.
  std::shared_ptr<Api> girisli(Api::YenilendiFn fn = {}) {
    auto a = std::make_shared<Api>(adres, std::nullopt, std::move(fn));
    a->giris(DEMO, DEMO_SIFRE);
    sunucu.istekleri_sil();
    return a;
  }

  std::vector<sunucu::Istek> kayit() { return sunucu.istekler(); }
  sunucu::Istek son() {
    auto v = sunucu.istekler();
    EXPECT_FALSE(v.empty());
    return v.empty() ? sunucu::Istek{} : v.back();
  }

  // The id of the first message of `klasor` whose id is a number (or a text).
  Json kimlik(const std::string& klasor, bool sayi) {
    const Json kutu = sunucu.kutu(DEMO);
    for (const auto& m : kutu.at(klasor))
      if (m.contains("id") && (sayi ? m["id"].is_number_integer() : m["id"].is_string())) return m["id"];
    ADD_FAILURE() << "no " << (sayi ? "number" : "text") << " id in " << klasor;
    return nullptr;
  }

  sunucu::Sunucu sunucu;
  std::string adres;
};

}  // namespace vardelin::api::test_ortam
