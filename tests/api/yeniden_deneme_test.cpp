// The retries of a resumed session that has not answered: each pause after
// the one before, never longer than a minute, however long it went on.
#include "vardelin_masaustu/api/yeniden_deneme.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace vardelin::api {
namespace {

TEST(YenidenDeneme, BeklemeSirasi) {
  const struct {
    unsigned onceki, sonraki;
  } durumlar[] = {
      {0, 2},
      {2, 4},
      {4, 8},
      {8, 16},
      {16, 32},
      {32, 60},
      {60, 60},
      // Values the page never holds still give a pause within the bounds.
      {1, 2},
      {29, 58},
      {30, 60},
      {61, 60},
      {UINT_MAX / 2 + 1, 60},
      {UINT_MAX, 60},
  };
  for (const auto& d : durumlar) EXPECT_EQ(sonraki_bekleme_sn(d.onceki), d.sonraki) << d.onceki;
}

TEST(YenidenDeneme, DakikayaVarir) {
  // From the first pause the sixth try waits the full minute and stays there.
  unsigned b = 0, toplam = 0;
  for (int i = 0; i < 6; ++i) toplam += b = sonraki_bekleme_sn(b);
  EXPECT_EQ(b, EN_UZUN_BEKLEME_SN);
  EXPECT_EQ(toplam, 2u + 4 + 8 + 16 + 32 + 60);
}

}  // namespace
}  // namespace vardelin::api
