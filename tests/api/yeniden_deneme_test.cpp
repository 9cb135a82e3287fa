// The retries of a resumed session that has not answered: each pause after
// the one before, doubling from 2 s, never longer than a minute.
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

}  // namespace
}  // namespace vardelin::api
