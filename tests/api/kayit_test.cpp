// Reading the service's records: summary and statistics members with their
// defaults, and the new-mail notification of an inbox listing.
#include "vardelin_masaustu/api/kayit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

using vardelin::Json;
namespace api = vardelin::api;

namespace {

TEST(Kayit, UyeVarsayilanlari) {
  const Json kayit = Json::parse(R"({"s": "yazi", "bos": "", "n": null, "sayi": 5, "dizi": [1]})");
  EXPECT_EQ(api::yazi(kayit, "s"), "yazi");
  for (const char* uye : {"bos", "n", "sayi", "dizi", "yok"}) EXPECT_EQ(api::yazi(kayit, uye), "") << uye;
  EXPECT_EQ(api::yazi(Json::array(), "s"), "");
  EXPECT_EQ(api::yazi(Json(), "s"), "");
}

TEST(Kayit, OkunmamisYalnizcaSeenFalse) {
  const struct {
    const char* kayit;
    bool okunmamis, yildizli;
  } durumlar[] = {
      {R"({"seen": false, "flagged": true})", true, true},
      {R"({"seen": true, "flagged": false})", false, false},
      {R"({})", false, false},
      {R"({"seen": null, "flagged": null})", false, false},
      {R"({"seen": 0, "flagged": 1})", false, false},
      {R"({"seen": "false", "flagged": "true"})", false, false},
      {R"([false])", false, false},
  };
  for (const auto& d : durumlar) {
    const Json k = Json::parse(d.kayit);
    EXPECT_EQ(api::okunmamis(k), d.okunmamis) << d.kayit;
    EXPECT_EQ(api::yildizli(k), d.yildizli) << d.kayit;
  }
}

TEST(Kayit, SayiVeOndalik) {
  const struct {
    const char* deger;
    long long sayi;
    double ondalik;
  } durumlar[] = {
      {"5", 5, 5},           {"0", 0, 0},      {"null", 0, 0}, {"\"\"", 0, 0},
      {"\"7\"", 7, 7},       {"\"7a\"", 0, 0}, {"-3", 0, -3},  {"42.9", 42, 42.9},
      {"\"42.5\"", 0, 42.5}, {"true", 0, 0},   {"[1]", 0, 0},  {"18446744073709551615", 0, 18446744073709551615.0},
  };
  for (const auto& d : durumlar) {
    const Json k = Json::parse(std::string(R"({"u": )") + d.deger + "}");
    EXPECT_EQ(api::sayi(k, "u"), d.sayi) << d.deger;
    EXPECT_DOUBLE_EQ(api::ondalik(k, "u"), d.ondalik) << d.deger;
  }
  EXPECT_EQ(api::sayi(Json::object(), "u"), 0);
  EXPECT_EQ(api::ondalik(Json(), "u"), 0);
}

TEST(Kayit, KimlikTurunuKorur) {
  EXPECT_NE(api::kimlik_anahtari(Json{{"id", 7}}), api::kimlik_anahtari(Json{{"id", "7"}}));
  EXPECT_EQ(api::kimlik_anahtari(Json{{"id", 7}}), api::kimlik_anahtari(Json{{"id", 7}, {"seen", true}}));
  EXPECT_EQ(api::kimlik_anahtari(Json::object()), "null");
}

// --- New-mail notification ----------------------------------------------------

TEST(YeniPosta, YeniVeOkunmamisOlanlar) {
  const Json liste = Json::parse(R"([
    {"id": 1, "seen": false, "from": "Eski <eski@x.example>", "subject": "bilinen"},
    {"id": 2, "seen": true, "from": "Okunmus <o@x.example>", "subject": "okunmuş"},
    {"id": "3", "seen": false, "from": "=?utf-8?q?=C3=96zge?= <ozge@x.example>", "subject": ""},
    {"id": 4, "seen": false, "from": "Dört <d@x.example>", "subject": "dört"},
    {"id": 5, "from": "Belirsiz <b@x.example>", "subject": "seen yok"}
  ])");
  std::vector<const Json*> v;
  for (const Json& j : liste) v.push_back(&j);
  const auto anahtar = [](const char* kimlik) { return api::kimlik_anahtari(Json{{"id", Json::parse(kimlik)}}); };

  const struct {
    std::unordered_set<std::string> bilinen;
    std::optional<std::string> baslik, govde;
  } durumlar[] = {
      {{anahtar("1")}, "2 yeni e-posta", "Özge: (Konu yok)"},
      {{anahtar("1"), anahtar("\"3\"")}, "Yeni e-posta", "Dört: dört"},
      // The id 3 as a number is another id than the text "3".
      {{anahtar("1"), anahtar("3"), anahtar("4")}, "Yeni e-posta", "Özge: (Konu yok)"},
      {{anahtar("1"), anahtar("\"3\""), anahtar("4")}, std::nullopt, std::nullopt},
  };
  for (const auto& d : durumlar) {
    const auto y = api::yeni_posta(v, d.bilinen);
    ASSERT_EQ(y.has_value(), d.baslik.has_value());
    if (!y) continue;
    EXPECT_EQ(y->baslik, *d.baslik);
    EXPECT_EQ(y->govde, *d.govde);
  }
}

}  // namespace
