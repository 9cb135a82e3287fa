// Character references in text and in attribute values.
#include "tests/metin/isaret/olay_kaydi.hpp"
#include "vardelin_masaustu/metin/varlik.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace vardelin::metin {
namespace {

using denetim::olaylar;

struct Durum {
  const char* girdi;
  const char* metinde;      // the text event of the input
  const char* ozniteikte;  // the value of href="input"
};

void PrintTo(const Durum& d, std::ostream* os) { *os << d.girdi; }

class Varlik : public testing::TestWithParam<Durum> {};

TEST_P(Varlik, MetindeVeOznitelikte) {
  const Durum& d = GetParam();
  EXPECT_EQ(olaylar(d.girdi), std::string("[") + d.metinde + "]");
  EXPECT_EQ(olaylar(std::string("<a href=\"") + d.girdi + "\">"),
            std::string("<a href=") + d.ozniteikte + ">");
}

INSTANTIATE_TEST_SUITE_P(Adli, Varlik, testing::Values(
    Durum{"&amp;", "&", "&"},
    Durum{"&AMP;&lt&gt;", "&<>", "&<>"},
    Durum{"a &amp b", "a & b", "a & b"},
    Durum{"&nbsp;x&nbsp", "\u00a0x\u00a0", "\u00a0x\u00a0"},
    // Legacy names work without ";" in text; in an attribute not before
    // "=" or a letter or digit, so query strings survive.
    Durum{"&copy=2", "\u00a9=2", "&copy=2"},
    Durum{"&copyd", "\u00a9d", "&copyd"},
    Durum{"&copy.", "\u00a9.", "\u00a9."},
    Durum{"?a=1&amp;b=2&lang=tr", "?a=1&b=2&lang=tr", "?a=1&b=2&lang=tr"},
    // The longest name wins: notin; exists only with ";".
    Durum{"&notin;&notit;", "\u2209\u00acit;", "\u2209&notit;"},
    Durum{"&Amp;&foo;&", "&Amp;&foo;&", "&Amp;&foo;&"},
    Durum{"&CounterClockwiseContourIntegral;", "\u2233", "\u2233"},
    Durum{"&fjlig;&NotEqualTilde;", "fj\u2242\u0338", "fj\u2242\u0338"},
    Durum{"&NewLine;", "\n", "\n"}));

INSTANTIATE_TEST_SUITE_P(Sayisal, Varlik, testing::Values(
    Durum{"&#65;&#x42&#X43;", "ABC", "ABC"},
    Durum{"&#65x &#x6a;", "Ax j", "Ax j"},
    Durum{"&#0;&#xD800;&#x110000;&#99999999999999;", "\uFFFD\uFFFD\uFFFD\uFFFD",
          "\uFFFD\uFFFD\uFFFD\uFFFD"},
    Durum{"&#128;&#x9f;&#150;", "\u20ac\u0178\u2013", "\u20ac\u0178\u2013"},
    Durum{"&#x81;&#x8D;", "\u0081\u008d", "\u0081\u008d"},
    Durum{"&#1;&#x10FFFF;", "\x01\U0010FFFF", "\x01\U0010FFFF"},
    Durum{"&#;&#x;&#xg", "&#;&#x;&#xg", "&#;&#x;&#xg"}));

// The binary search silently misses names if the generated table is not
// sorted the way the search compares.
TEST(VarlikTablosu, TamVeSirali) {
  const auto* bas = detay::ADLI_VARLIKLAR;
  const auto* son = bas + detay::ADLI_VARLIK_SAYISI;
  EXPECT_EQ(detay::ADLI_VARLIK_SAYISI, 2231u);
  EXPECT_TRUE(std::adjacent_find(bas, son, [](const auto& a, const auto& b) { return !(a.ad < b.ad); }) == son);
  auto eski = std::count_if(bas, son, [](const auto& v) { return !v.ad.ends_with(";"); });
  EXPECT_EQ(eski, 106);
  for (const auto* v = bas; v != son; ++v) {
    auto es = adli_varlik_bul(v->ad);
    ASSERT_TRUE(es) << v->ad;
    EXPECT_EQ(es->uzunluk, v->ad.size()) << v->ad;
  }
}

}  // namespace
}  // namespace vardelin::metin
