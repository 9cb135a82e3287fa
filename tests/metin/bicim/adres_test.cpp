// Encoded header words, the one-mailbox parser and what is derived from it.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "vardelin_masaustu/metin/bicim.hpp"

namespace vardelin::metin {
void PrintTo(const Adres& a, std::ostream* os) { *os << "(" << a.ad << ", " << a.adres << ")"; }
}  // namespace vardelin::metin

namespace m = vardelin::metin;

namespace {

struct CozDurumu {
  const char* girdi;
  const char* beklenen;
};

TEST(Coz, KodluSozcukler) {
  const CozDurumu durumlar[] = {
      // Without an encoded word nothing changes, white space and breaks included.
      {"  Ay\xC5\x9F" "e\r\n  Y ", "  Ay\xC5\x9F" "e\r\n  Y "},
      {"=?utf-8?x?abc?=", "=?utf-8?x?abc?="},
      {"=?utf-8?b?QXnFn2U=?=", "Ay\xC5\x9F" "e"},
      {"=?UTF-8?B?QXnFn2U?=", "Ay\xC5\x9F" "e"},                 // missing "=" tolerated
      {"=?utf-8?q?Ay=C5=9Fe_Y=c4=b1lmaz?=", "Ay\xC5\x9F" "e Y\xC4\xB1lmaz"},
      {"=?iso-8859-9?q?=DDlker?=", "\xC4\xB0lker"},             // Latin-5 İ
      {"=?windows-1254?Q?=FE?=", "\xC5\x9F"},
      {"=?utf-8*tr?q?a?=", "a"},                               // language suffix
      // White space between two words disappears; adjacent words join.
      {"=?utf-8?q?a?= \t =?utf-8?q?b?=", "ab"},
      {"=?utf-8?q?a?==?utf-8?q?b?=", "ab"},
      {"=?utf-8?q?a?=\r\n =?utf-8?q?b?=", "ab"},
      // Seams with plain text: one blank where none is.
      {"x=?utf-8?q?a?=y", "x a y"},
      {"x =?utf-8?q?a?=  y", "x a  y"},
      {"=?utf-8?q?a?= <a@b.c>", "a <a@b.c>"},
      // Folded plain lines meet with one blank.
      {"=?utf-8?q?a?= x\r\n\ty", "a x y"},
      {"=?utf-8?q?a?= x \r\n y", "a x y"},                    // one blank, not two
      // Each line's leading white space goes, the first line's too; empty
      // lines add nothing, not even a blank.
      {"  =?utf-8?q?a?=", "a"},
      {"=?utf-8?q?a?= x\r\n", "a x"},
      {"\r\n =?utf-8?q?a?=\r\n \r\n x", "a x"},
      // An encoded word needs at least one character of text (RFC 2047).
      {"=?utf-8?q?\?=", "=?utf-8?q?\?="},  // "?\?" so that GCC sees no trigraph
      {"=?utf-8?b?\?= =?utf-8?q?a?=", "=?utf-8?b?\?= a"},
      // Any failure: the value as it came.
      {"=?bilinmeyen-takim?q?a?= x", "=?bilinmeyen-takim?q?a?= x"},
      {"=?utf-8?q?=C5?=", "=?utf-8?q?=C5?="},                  // not valid UTF-8
      {"=?us-ascii?q?=E9?=", "=?us-ascii?q?=E9?="},            // not valid ASCII
      {"=?utf-8?b?QXnFn2U*?=", "=?utf-8?b?QXnFn2U*?="},        // not base64
      {"=?utf-8?b?Q?=", "=?utf-8?b?Q?="},                      // a lone sextet
      {"=?utf-8?b?QUFB=?=", "=?utf-8?b?QUFB=?="},              // padding where none belongs
      {"=?utf-8?q?a=4?=", "=?utf-8?q?a=4?="},                  // cut-off escape
      {"x =?utf-8?q?a?= =?utf-8?b?***?=", "x =?utf-8?q?a?= =?utf-8?b?***?="},
      {"", ""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(m::_coz(d.girdi), d.beklenen) << d.girdi;
}

struct AdresDurumu {
  const char* girdi;
  const char* ad;
  const char* adres;
};

void PrintTo(const AdresDurumu& d, std::ostream* os) { *os << d.girdi; }

class Adres : public ::testing::TestWithParam<AdresDurumu> {};

TEST_P(Adres, AdVeAdres) {
  const auto& d = GetParam();
  EXPECT_EQ(m::adres(d.girdi), (m::Adres{d.ad, d.adres})) << d.girdi;
}

const AdresDurumu ADRES_DURUMLARI[] = {
    {"", "", ""},
    {"   ", "", ""},
    {"Ay\xC5\x9F" "e <a@b.c>", "Ay\xC5\x9F" "e", "a@b.c"},
    {"\"Y\xC4\xB1lmaz, Ay\xC5\x9F" "e\" <a@b.c>", "Y\xC4\xB1lmaz, Ay\xC5\x9F" "e", "a@b.c"},
    {"\"a \\\"b\\\\ (c)\" <a@b.c>", "a \"b\\ (c)", "a@b.c"},   // escapes; parentheses in quotes
    {"  a@b.c  ", "a", "a@b.c"},
    {"<a@b.c>", "a", "a@b.c"},
    {"a@b.c (Ay\xC5\x9F" "e)", "Ay\xC5\x9F" "e", "a@b.c"},
    {"(Ay\xC5\x9F" "e) a@b.c (Y\xC4\xB1lmaz)", "Ay\xC5\x9F" "e Y\xC4\xB1lmaz", "a@b.c"},
    {"a@b.c (Ay\xC5\x9F" "e (i\xC5\x9F))", "Ay\xC5\x9F" "e (i\xC5\x9F)", "a@b.c"},
    {"Ali <a@b.c> (i\xC5\x9F)", "Ali", "a@b.c"},                 // a phrase wins over comments
    {"John Q. Public <j@b.c>", "John Q. Public", "j@b.c"},
    {"\"\\\"Ali\\\"\" <a@b.c>", "Ali", "a@b.c"},                 // outer quotes stripped
    {"\" \" <a@b.c>", "a", "a@b.c"},                             // blank name: local part
    {"=?utf-8?b?QXnFn2U=?= <a@b.c>", "Ay\xC5\x9F" "e", "a@b.c"},
    {"Ekip: Ali <a@b.c>;", "Ali", "a@b.c"},
    {"Ekip: a@b.c, d@e.f;", "Ekip: a", "Ekip: a@b.c, d@e.f;"},
    {"Ekip:;", "Ekip:;", "Ekip:;"},                            // a group without members
    {"undisclosed-recipients", "undisclosed-recipients", "undisclosed-recipients"},
    {"\"a b\"@c.d", "\"a b\"", "\"a b\"@c.d"},
    // Not exactly one mailbox: the trimmed raw value and its part before "@".
    {"a@b.c, d@e.f", "a", "a@b.c, d@e.f"},
    {"Ay\xC5\x9F" "e <a@b.c>, Ali <d@e.f>", "Ay\xC5\x9F" "e <a", "Ay\xC5\x9F" "e <a@b.c>, Ali <d@e.f>"},
    {"=?utf-8?q?Y=C4=B1lmaz,_Ay=C5=9Fe?= <a@b.c>", "=?utf-8?q?Y=C4=B1lmaz,_Ay=C5=9Fe?= <a",
     "=?utf-8?q?Y=C4=B1lmaz,_Ay=C5=9Fe?= <a@b.c>"},
    {"@b.c", "", "@b.c"},
    {"a@b.c (Ay\xC5\x9F" "e", "a", "a@b.c (Ay\xC5\x9F" "e"},        // unbalanced
    {"a@b.c )", "a", "a@b.c )"},
    {"a@[1.2.3.4]", "a", "a@[1.2.3.4]"},                         // domain literal
    {"Ali <a@[1.2.3.4]>", "Ali <a", "Ali <a@[1.2.3.4]>"},
    {"\"a[b\"@c.d", "\"a[b\"", "\"a[b\"@c.d"},                    // "[" in the address
    {"Ali <a@b.c", "Ali <a", "Ali <a@b.c"},
    {"a@b.c,", "a", "a@b.c,"},
    {"Ali a@b.c", "Ali a", "Ali a@b.c"},
};

INSTANTIATE_TEST_SUITE_P(Durumlar, Adres, ::testing::ValuesIn(ADRES_DURUMLARI));

TEST(BasHarf, AdinIlkHarfiBuyuk) {
  const CozDurumu durumlar[] = {
      {"\xC4\xB1lg\xC4\xB1n <a@b.c>", "I"},     // ı → I
      {"i\xC5\x9F <a@b.c>", "I"},               // i → I, never İ
      {"\xC3\x9F" "ule <a@b.c>", "SS"},
      {"zeynep@b.c", "Z"},
      {"", "?"},
      {"@b.c", "?"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(m::bas_harf(d.girdi), d.beklenen) << d.girdi;
}

TEST(Renk, KucukHarfAdresinOzeti) {
  EXPECT_EQ(m::renk(""), "#a5d8ff");
  EXPECT_EQ(m::renk("a@b.c"), "#ffd8a8");
  EXPECT_EQ(m::renk("A@B.C"), "#ffd8a8");
  EXPECT_EQ(m::renk("Ay\xC5\x9F" "e <A@b.C>"), "#ffd8a8");
}

}  // namespace
