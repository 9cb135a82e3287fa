// Four tasks of one session meet a 401 together: they refresh one after
// another, each with the refresh token current by then, and the token store
// callback sees every rotation. Run under ThreadSanitizer too.
//
// The tasks run on four plain threads, as on the runner's four workers, but
// without its GLib main-loop hand-off: GLib is not instrumented, and
// ThreadSanitizer would report that hand-off rather than the client.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

#include "tests/api/ortam.hpp"

namespace vardelin::api {
namespace {

using namespace test_ortam;
using namespace std::chrono_literals;
using EszamanliTest = SunucuTesti;

// Runs `is_` on four threads that start together; returns after all ended.
void dort_iscide(const std::function<void()>& is_) {
  std::latch basla(4);
  std::vector<std::thread> isciler;
  for (int i = 0; i < 4; ++i)
    isciler.emplace_back([&] {
      basla.arrive_and_wait();
      is_();
    });
  for (auto& t : isciler) t.join();
}

TEST_F(EszamanliTest, FourTasksMeetA401Together) {
  std::mutex m;
  std::vector<std::string> bildirilen;  // tokens handed to the store, in order
  auto api = girisli([&](const std::string& t) {
    std::lock_guard k(m);
    bildirilen.push_back(t);
  });
  const std::string ilk_yenileme = *api->yenileme();
  const std::string eski_erisim = *api->erisim();

  sunucu.erisim_tokenlerini_bitir();
  // The first four requests answer late, so all four tasks have sent theirs
  // with the expired token before any 401 comes back.
  for (int i = 0; i < 4; ++i) sunucu.gecikme(1000ms);

  std::atomic<int> basarili{0};
  dort_iscide([&] {
    try {
      basarili += api->ben().at("email") == DEMO;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  });
  EXPECT_EQ(basarili, 4);

  std::vector<std::string> yenileme_bearer;
  int bayat_me = 0, me = 0;
  for (const auto& r : kayit()) {
    if (r.hedef == "/tarvo/api/auth/refresh") yenileme_bearer.push_back(r.baslik("Authorization"));
    if (r.hedef == "/tarvo/api/me") {
      ++me;
      bayat_me += r.baslik("Authorization") == "Bearer " + eski_erisim;
    }
  }
  const auto son_yenileme = api->yenileme();  // Api's mutex first, never inside ours
  std::lock_guard k(m);
  // Each expired request caused exactly one refresh and one resend.
  EXPECT_EQ(bayat_me, 4);
  ASSERT_EQ(yenileme_bearer.size(), 4u);
  EXPECT_EQ(me, 8);
  // Refreshes ran one after another, each with the token the one before it
  // stored; the callback saw each new token once, the newest last.
  ASSERT_EQ(bildirilen.size(), 4u);
  EXPECT_EQ(yenileme_bearer[0], "Bearer " + ilk_yenileme);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(yenileme_bearer[i], "Bearer " + bildirilen[i - 1]);
  EXPECT_EQ(son_yenileme, bildirilen.back());
}

TEST_F(EszamanliTest, RequestsDuringARefreshWaitForTheNewToken) {
  // A resumed session: every task finds no access token; the first refreshes
  // and the others, waiting on the mutex, then use its token.
  std::atomic<int> cagri{0};
  auto api = std::make_shared<Api>(adres, sunucu.yenileme_tokeni(DEMO), [&](const std::string&) { ++cagri; });
  sunucu.istekleri_sil();
  sunucu.gecikme(500ms);  // the first refresh is slow
  dort_iscide([&] {
    try {
      api->istatistik();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  });
  int yenileme = 0;
  for (const auto& r : kayit()) yenileme += r.hedef == "/tarvo/api/auth/refresh";
  EXPECT_EQ(yenileme, cagri.load());
  EXPECT_GE(yenileme, 1);
  for (const auto& r : kayit())
    if (r.hedef == "/tarvo/api/mail/stats") {
      EXPECT_TRUE(r.baslik_var("Authorization"));
    }
}

}  // namespace
}  // namespace vardelin::api
