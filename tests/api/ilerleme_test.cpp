// Long transfers through the real transport and the background runner:
// progress reaches the interface thread and rises to the whole, and a stop
// ends a transfer only while the service cannot hold the whole request.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "tests/api/ortam.hpp"
#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"

namespace vardelin::api {
namespace {

using namespace test_ortam;
using namespace std::chrono_literals;
using vardelin::test::bekle_ki;
namespace fs = std::filesystem;

constexpr int UZUN = 60000;  // ms: generous bounds for waits on events

class IlerlemeTesti : public SunucuTesti {
 protected:
  // A sparse file of `boyut` bytes: bigger than the socket buffers can take
  // while the service does not read.
  fs::path buyuk_dosya(std::uintmax_t boyut) {
    const fs::path yol = fs::path(g_get_home_dir()) / "buyuk.bin";
    std::ofstream(yol).close();
    fs::resize_file(yol, boyut);
    return yol;
  }

  // Starts `is` with a progress record; the outcome lands in `tamam`/`hata`.
  template <class F>
  void baslat(F is) {
    run_async(
        takip, [this](const Ilerleme& i) { goruldu.push_back(i); }, std::move(is), [this](auto) { tamam = true; },
        [this](const Hata& h) { hata = h; });
  }
  bool bitti() { return tamam || hata.has_value(); }
  // Runs what the main loop already holds, without waiting for anything new.
  static void bekleyenleri_isle() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  std::size_t gonderim_sayisi() {
    std::size_t n = 0;
    for (const auto& i : kayit()) n += i.hedef == "/tarvo/api/mail/send";
    return n;
  }

  std::shared_ptr<Takip> takip = std::make_shared<Takip>();
  std::vector<Ilerleme> goruldu;
  bool tamam = false;
  std::optional<Hata> hata;
};

TEST_F(IlerlemeTesti, SendProgressRisesToTheWholeRequest) {
  auto a = girisli();
  const fs::path ek = buyuk_dosya(12u << 20);
  sunucu.yavas_oku(std::chrono::milliseconds(UZUN));
  baslat([a, ek, t = takip] { return a->gonder("ali@x.example", "Büyük", "Ekte.", "", "", {ek}, "", "", t.get()); });
  ASSERT_TRUE(bekle_ki([&] { return !goruldu.empty() && goruldu.back().gonderilen > 0; }, UZUN));
  EXPECT_LT(goruldu.back().gonderilen, goruldu.back().gonderilecek);  // stalled part way
  ASSERT_TRUE(bekle_ki([&] { return sunucu.bekleyen_sayisi() == 1; }, UZUN));
  sunucu.birak();
  ASSERT_TRUE(bekle_ki([&] { return bitti(); }, UZUN));
  ASSERT_FALSE(hata) << hata->mesaj;
  const std::size_t teslim = goruldu.size();
  bekleyenleri_isle();
  EXPECT_EQ(goruldu.size(), teslim) << "progress after the outcome";
  ASSERT_GE(goruldu.size(), 2u);
  EXPECT_TRUE(std::is_sorted(goruldu.begin(), goruldu.end(),
                             [](const Ilerleme& x, const Ilerleme& y) { return x.gonderilen < y.gonderilen; }));
  EXPECT_GT(goruldu.back().gonderilecek, fs::file_size(ek));  // the whole request, Base64 and all
  EXPECT_EQ(goruldu.back().gonderilen, goruldu.back().gonderilecek);
  EXPECT_EQ(gonderim_sayisi(), 1u);
}

TEST_F(IlerlemeTesti, StoppedSendNeverReachesTheService) {
  auto a = girisli();
  const std::size_t gonderilmis = sunucu.kutu(DEMO).at("Sent").size();
  const fs::path ek = buyuk_dosya(12u << 20);
  sunucu.yavas_oku(std::chrono::milliseconds(UZUN));
  baslat([a, ek, t = takip] { return a->gonder("ali@x.example", "Büyük", "Ekte.", "", "", {ek}, "", "", t.get()); });
  ASSERT_TRUE(bekle_ki([&] { return !goruldu.empty() && goruldu.back().gonderilen > 0; }, UZUN));
  takip->durdur();
  ASSERT_TRUE(bekle_ki([&] { return bitti(); }, UZUN));
  ASSERT_TRUE(hata);
  EXPECT_TRUE(hata->durduruldu) << hata->mesaj;
  // The service gets to read what came: a request cut off before its end.
  ASSERT_TRUE(bekle_ki([&] { return sunucu.bekleyen_sayisi() == 1; }, UZUN));
  sunucu.birak();
  ASSERT_TRUE(bekle_ki([&] { return sunucu.yarim_istek_sayisi() == 1; }, UZUN));
  EXPECT_EQ(gonderim_sayisi(), 0u);
  EXPECT_EQ(sunucu.kutu(DEMO).at("Sent").size(), gonderilmis);
}

TEST_F(IlerlemeTesti, WrittenSendCannotBeStopped) {
  auto a = girisli();
  sunucu.gecikme(std::chrono::milliseconds(UZUN));  // the answer waits; the request is in
  baslat([a, t = takip] { return a->gonder("ali@x.example", "Kısa", "Metin", "", "", {}, "", "", t.get()); });
  ASSERT_TRUE(bekle_ki(
      [&] {
        return !goruldu.empty() && goruldu.back().gonderilecek > 0 &&
               goruldu.back().gonderilen == goruldu.back().gonderilecek;
      },
      UZUN));
  takip->durdur();
  ASSERT_TRUE(bekle_ki([&] { return sunucu.bekleyen_sayisi() == 1; }, UZUN));
  sunucu.birak();
  ASSERT_TRUE(bekle_ki([&] { return bitti(); }, UZUN));
  EXPECT_FALSE(hata) << hata->mesaj;
  EXPECT_EQ(gonderim_sayisi(), 1u);
}

// An attachment download that stalls half way: let go, it ends at the whole;
// stopped, it fails as stopped.
TEST_F(IlerlemeTesti, DownloadProgressAndStop) {
  auto a = girisli();
  for (bool durdur : {false, true}) {
    SCOPED_TRACE(durdur ? "stopped" : "let go");
    takip = std::make_shared<Takip>();
    goruldu.clear();
    tamam = false;
    hata.reset();
    sunucu.yarida_dur(std::chrono::milliseconds(UZUN));
    baslat([a, t = takip] { return a->ek("INBOX", 1040, 2, t.get()); });
    ASSERT_TRUE(bekle_ki(
        [&] {
          return !goruldu.empty() && goruldu.back().alinan > 0 && goruldu.back().alinan * 2 == goruldu.back().alinacak;
        },
        UZUN));
    // Stopped while the service holds the rest back; let go otherwise.
    if (durdur)
      takip->durdur();
    else if (bekle_ki([&] { return sunucu.bekleyen_sayisi() == 1; }, UZUN))
      sunucu.birak();
    ASSERT_TRUE(bekle_ki([&] { return bitti(); }, UZUN));
    sunucu.birak();
    if (durdur) {
      ASSERT_TRUE(hata);
      EXPECT_TRUE(hata->durduruldu) << hata->mesaj;
    } else {
      ASSERT_FALSE(hata) << hata->mesaj;
      EXPECT_EQ(goruldu.back().alinan, goruldu.back().alinacak);
      EXPECT_EQ(goruldu.back().alinacak, 8388608u);
    }
  }
}

}  // namespace
}  // namespace vardelin::api
