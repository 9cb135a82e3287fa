// The serial queue: its tasks run one at a time in the order given, on a
// thread of their own, and their outcomes come back on the main loop like
// run_async's.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/izci.hpp"
#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"

namespace {

using namespace vardelin;

template <class F>
void at(api::SiraliKuyruk& k, F is_, typename api::TamamTuru<std::invoke_result_t<F&>>::type ok = {},
        api::HataFn fail = {}) {
  using R = std::invoke_result_t<F&>;
  k.at(std::make_unique<api::detail::GorevT<F, R>>(std::move(is_), std::move(ok), std::move(fail)));
}

TEST(SiraliKuyruk, SiraylaTekTekVeAnaDongudeTeslim) {
  api::SiraliKuyruk k;
  std::atomic<int> ayni_anda{0}, en_cok{0};
  std::vector<int> teslim;
  std::string hata;
  const auto ana = std::this_thread::get_id();
  for (int i = 0; i < 30; ++i) {
    at(
        k,
        [&, i] {
          const int n = ++ayni_anda;
          if (n > en_cok) en_cok = n;
          std::this_thread::yield();
          --ayni_anda;
          if (i == 17) throw std::runtime_error("on yedi");
          return i;
        },
        [&](int d) {
          EXPECT_EQ(std::this_thread::get_id(), ana);
          teslim.push_back(d);
        },
        [&](const api::Hata& h) { hata = h.mesaj; });
  }
  EXPECT_TRUE(teslim.empty());  // never inside the call
  ASSERT_TRUE(test::bekle_ki([&] { return teslim.size() == 29 && !hata.empty(); }));
  EXPECT_EQ(en_cok.load(), 1);
  for (std::size_t i = 0; i < teslim.size(); ++i) EXPECT_EQ(teslim[i], static_cast<int>(i < 17 ? i : i + 1));
  EXPECT_EQ(hata, "on yedi");
}

}  // namespace
