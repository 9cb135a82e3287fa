// After the run ends the process waits for queued work, no callback runs, and
// every callback is destroyed on the interface thread even though the main
// loop does not run again.
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "tests/app/izci.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"

using vardelin::api::Hata;
using vardelin::api::run_async;
using vardelin::test::Izci;
using vardelin::test::IzKaydi;

TEST(ArkaplanKapanis, KuyruktakiIslerBitirilirGeriCagrilarCalismadanYokEdilir) {
  auto kayit = std::make_shared<IzKaydi>();
  std::atomic<int> biten{0};
  {
    Izci izci(kayit);
    // Finished before the end: its outcome waits for a main loop that never runs.
    run_async([&] { ++biten; }, [izci] { izci.cagrildi(); }, [izci](const Hata&) { izci.cagrildi(); });
    while (biten.load() == 0) g_usleep(1000);
    // Running or queued at the end (four workers, six tasks): some finish after it.
    for (int i = 0; i < 6; ++i)
      run_async(
          [&] {
            g_usleep(100000);
            ++biten;
          },
          [izci] { izci.cagrildi(); }, [izci](const Hata&) { izci.cagrildi(); });
  }
  vardelin::api::arkaplan_bitir();
  EXPECT_EQ(biten.load(), 7);
  EXPECT_TRUE(kayit->hepsi_gitti());
  EXPECT_EQ(kayit->yabanci_sayisi(), 0u);
  EXPECT_EQ(kayit->cagri.load(), 0);

  // A task started afterwards is not run; its callbacks go at once, here.
  bool calisti = false;
  {
    Izci izci(kayit);
    run_async([&] { calisti = true; }, [izci] { izci.cagrildi(); }, [izci](const Hata&) { izci.cagrildi(); });
  }
  EXPECT_TRUE(kayit->hepsi_gitti());
  EXPECT_FALSE(calisti);
  g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(kayit->cagri.load(), 0);
  EXPECT_EQ(kayit->yabanci_sayisi(), 0u);
}
