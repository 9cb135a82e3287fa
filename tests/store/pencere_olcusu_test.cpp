// The window's kept size: what a settings object, as the file may hold it,
// opens the window with on a screen of a given size.
#include "vardelin_masaustu/store/pencere_olcusu.hpp"

#include <gtest/gtest.h>

namespace vardelin::store {
namespace {

TEST(PencereOlcusu, AyarlardanVeEkrandan) {
  using Ekran = std::optional<std::pair<int, int>>;
  const struct {
    const char* ayarlar;
    Ekran ekran;
    int en, boy;
    bool buyuk;
  } durumlar[] = {
      {R"({})", std::nullopt, 1280, 820, false},
      {R"({"eposta": "a@b.example"})", Ekran{{1920, 1080}}, 1280, 820, false},
      {R"({"pencere": {"genislik": 1000, "yukseklik": 700, "buyutulmus": false}})", Ekran{{1920, 1080}}, 1000, 700,
       false},
      {R"({"pencere": {"genislik": 1000, "yukseklik": 700, "buyutulmus": true}})", std::nullopt, 1000, 700, true},
      // Larger than the screen: held within it, also when only one side is.
      {R"({"pencere": {"genislik": 5000, "yukseklik": 4000}})", Ekran{{1920, 1080}}, 1920, 1080, false},
      {R"({"pencere": {"genislik": 1000, "yukseklik": 1500}})", Ekran{{1366, 768}}, 1000, 768, false},
      // The default on a small screen, too.
      {R"({})", Ekran{{1024, 600}}, 1024, 600, false},
      // Below the least size, or a screen smaller than it: the least size.
      {R"({"pencere": {"genislik": 100, "yukseklik": 100}})", Ekran{{1920, 1080}}, 360, 560, false},
      {R"({"pencere": {"genislik": 1000, "yukseklik": 700}})", Ekran{{320, 480}}, 360, 560, false},
      // What was not a size the window had: the default.
      {R"({"pencere": {"genislik": 1000}})", std::nullopt, 1280, 820, false},
      {R"({"pencere": {"genislik": "1000", "yukseklik": 700}})", std::nullopt, 1280, 820, false},
      {R"({"pencere": {"genislik": 1000.5, "yukseklik": 700}})", std::nullopt, 1280, 820, false},
      {R"({"pencere": {"genislik": -1000, "yukseklik": 700}})", std::nullopt, 1280, 820, false},
      {R"({"pencere": {"genislik": 99999999999, "yukseklik": 700}})", std::nullopt, 1280, 820, false},
      {R"({"pencere": {"genislik": 1000, "yukseklik": 700, "buyutulmus": "evet"}})", std::nullopt, 1000, 700, false},
      {R"({"pencere": [1000, 700]})", std::nullopt, 1280, 820, false},
      {R"({"pencere": null})", std::nullopt, 1280, 820, false},
      {R"([1, 2])", std::nullopt, 1280, 820, false},
      // A screen whose size is not known yet does not shrink anything.
      {R"({"pencere": {"genislik": 1000, "yukseklik": 700}})", Ekran{{0, 0}}, 1000, 700, false},
  };
  for (const auto& d : durumlar) {
    const PencereOlcusu o = pencere_olcusu(Json::parse(d.ayarlar), d.ekran);
    EXPECT_EQ(o.genislik, d.en) << d.ayarlar;
    EXPECT_EQ(o.yukseklik, d.boy) << d.ayarlar;
    EXPECT_EQ(o.buyutulmus, d.buyuk) << d.ayarlar;
  }
}

TEST(PencereOlcusu, KaydiGeriOkunur) {
  const PencereOlcusu o{1000, 700, true};
  const PencereOlcusu geri = pencere_olcusu(pencere_kaydi(o));
  EXPECT_EQ(geri.genislik, 1000);
  EXPECT_EQ(geri.yukseklik, 700);
  EXPECT_TRUE(geri.buyutulmus);
}

}  // namespace
}  // namespace vardelin::store
