// After the run ends the process waits for the serial queues' work too, no
// callback runs, and every callback is destroyed on the interface thread.
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "tests/app/izci.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"

namespace {

using namespace vardelin;
using vardelin::test::Izci;
using vardelin::test::IzKaydi;

template <class F>
void at(api::SiraliKuyruk& k, F is_, std::function<void()> ok) {
  k.at(std::make_unique<api::detail::GorevT<F, void>>(std::move(is_), std::move(ok), api::HataFn{}));
}

TEST(SiraliKapanis, KuyruklarinIsleriBitirilirGeriCagrilarCalismaz) {
  auto kayit = std::make_shared<IzKaydi>();
  std::atomic<int> biten{0};
  auto kendi = std::make_shared<api::SiraliKuyruk>();
  api::SiraliKuyruk k;
  {
    Izci izci(kayit);
    for (int i = 0; i < 3; ++i)
      at(
          k,
          [&] {
            g_usleep(50000);
            ++biten;
          },
          [izci] { izci.cagrildi(); });
    // A queue whose last owner is its own task: it is released on its own
    // thread, and the work queued behind that task still runs and is
    // waited for.
    at(
        *kendi, [sahip = kendi, &biten] { ++biten; }, [izci] { izci.cagrildi(); });
    at(
        *kendi,
        [&] {
          g_usleep(100000);
          ++biten;
        },
        [izci] { izci.cagrildi(); });
    kendi.reset();
  }
  api::arkaplan_bitir();
  EXPECT_EQ(biten.load(), 5);
  EXPECT_TRUE(kayit->hepsi_gitti());
  EXPECT_EQ(kayit->yabanci_sayisi(), 0u);
  EXPECT_EQ(kayit->cagri.load(), 0);

  // A task given afterwards is not run; its callback goes at once, here.
  bool calisti = false;
  {
    Izci izci(kayit);
    at(
        k, [&] { calisti = true; }, [izci] { izci.cagrildi(); });
    api::SiraliKuyruk sonra;
    at(
        sonra, [&] { calisti = true; }, [izci] { izci.cagrildi(); });
  }
  EXPECT_TRUE(kayit->hepsi_gitti());
  EXPECT_FALSE(calisti);
  g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(kayit->cagri.load(), 0);
  EXPECT_EQ(kayit->yabanci_sayisi(), 0u);
}

}  // namespace
