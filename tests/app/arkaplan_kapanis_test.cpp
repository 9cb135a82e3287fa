// After the run ends the process waits for queued work, and no callback runs.
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>

#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"

TEST(ArkaplanKapanis, KuyruktakiIslerBitirilirGeriCagrilarCalismaz) {
  std::atomic<int> biten{0};
  int geri = 0;
  for (int i = 0; i < 6; ++i)
    vardelin::api::run_async([&] { g_usleep(100000); ++biten; }, [&] { ++geri; });
  vardelin::api::arkaplan_bitir();
  EXPECT_EQ(biten.load(), 6);
  vardelin::test::dondur(100);
  EXPECT_EQ(geri, 0);
}
