// White space, trimming and case mapping. The case tables run under the C
// locale and the Turkish one, where the C library and GLib's string functions
// map i to İ: the results must not change.
#include "vardelin_masaustu/metin/harf.hpp"

#include <clocale>
#include <cwctype>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace m = vardelin::metin;

namespace {

TEST(Bosluk, TamOlarakYirmiDokuzKarakter) {
  std::string liste;
  int sayi = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (m::bosluk_mu(c)) ++sayi;
  }
  EXPECT_EQ(sayi, 29);
  for (char32_t c : {U'\t', U'\r', U'\x1C', U'\x1F', U' ', U'\x85', U'\xA0', U'\x1680', U'\x2000',
                     U'\x200A', U'\x2028', U'\x2029', U'\x202F', U'\x205F', U'\x3000'}) {
    EXPECT_TRUE(m::bosluk_mu(c)) << std::hex << static_cast<unsigned>(c);
  }
  // Look-alikes that are not white space here.
  for (char32_t c : {U'\x08', U'\x0E', U'\x1B', U'\x200B', U'\xFEFF', U'\x180E'}) {
    EXPECT_FALSE(m::bosluk_mu(c)) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(Kirp, IkiUctanBoslukSilinir) {
  struct Durum {
    const char* girdi;
    const char* beklenen;
  };
  const Durum durumlar[] = {
      {"", ""},
      {" \t\r\n", ""},
      {"  a b  ", "a b"},
      {"\xC2\xA0" "Ay\xC5\x9F" "e\xE3\x80\x80", "Ay\xC5\x9F" "e"},        // NBSP, ideographic space
      {"\xE2\x80\xA8x\xE2\x80\xAF", "x"},                                  // U+2028, U+202F
      {"\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B"},          // zero-width space stays
      {"\x1Fx\x1C", "x"},
      {" \xFF ", "\xFF"},                                                  // foreign bytes kept
      {"\xA0x", "\xA0x"},                                                  // a lone byte 0xA0 is not NBSP
      {"x \x85", "x \x85"},                                                // nor is a lone 0x85
  };
  for (const auto& d : durumlar) EXPECT_EQ(m::kirp(d.girdi), d.beklenen) << d.girdi;
}

TEST(Utf8, GecersizBaytlarTekTekOkunur) {
  struct Durum {
    std::string girdi;
    std::u32string beklenen;
  };
  const Durum durumlar[] = {
      {"a\xC5\x9F", U"a\x15F"},
      {"\xF0\x9F\x98\x80", U"\x1F600"},
      {"\xC0\x80", U"\xFFFD\xFFFD"},          // overlong NUL
      {"\xED\xA0\x80", U"\xFFFD\xFFFD\xFFFD"},  // surrogate
      {"\xF4\x90\x80\x80", U"\xFFFD\xFFFD\xFFFD\xFFFD"},  // beyond U+10FFFF
      {"\xE2\x82", U"\xFFFD\xFFFD"},          // truncated
  };
  for (const auto& d : durumlar) {
    std::u32string okunan;
    for (std::size_t i = 0; i < d.girdi.size();) okunan += m::utf8_oku(d.girdi, i);
    EXPECT_EQ(okunan, d.beklenen) << d.girdi;
    std::string yazilan;
    for (char32_t c : okunan) m::utf8_ekle(yazilan, c);
    EXPECT_EQ(m::utf8_gecerli(yazilan), true);
  }
}

struct HarfDurumu {
  const char* girdi;
  const char* buyuk;
  const char* kucuk;
};

void PrintTo(const HarfDurumu& d, std::ostream* os) { *os << d.girdi; }

const HarfDurumu HARF_DURUMLARI[] = {
    {"i", "I", "i"},
    {"I", "I", "i"},
    {"\xC4\xB1", "I", "\xC4\xB1"},                              // ı
    {"\xC4\xB0", "\xC4\xB0", "i\xCC\x87"},                        // İ → i + U+0307
    {"\xC3\x9F", "SS", "\xC3\x9F"},                               // ß
    {"\xEF\xAC\x81", "FI", "\xEF\xAC\x81"},                       // ﬁ ligature
    {"\xC5\x89", "\xCA\xBCN", "\xC5\x89"},                        // ŉ
    {"\xE1\xBE\xB3", "\xCE\x91\xCE\x99", "\xE1\xBE\xB3"},         // ᾳ → ΑΙ
    {"\xC7\x85", "\xC7\x84", "\xC7\x86"},                         // titlecase ǅ
    {"Ayşe Çiğdem Işık", "AYŞE ÇIĞDEM IŞIK", "ayşe çiğdem işık"},
    {"straße", "STRASSE", "straße"},
    {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3",
     "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},                         // ΟΔΟΣ → οδος with final ς
    {"\xCE\xA3\xCE\x91", "\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},   // ΣΑ → σα
    {"\xCE\xA3", "\xCE\xA3", "\xCF\x83"},                         // a lone Σ is not final
    {"A@B.C", "A@B.C", "a@b.c"},
    {"x\xFFy", "X\xFFY", "x\xFFy"},                               // foreign bytes kept
};

class HarfCevirme : public ::testing::TestWithParam<std::tuple<const char*, HarfDurumu>> {
 protected:
  void SetUp() override {
    const char* yerel = std::get<0>(GetParam());
    ASSERT_NE(std::setlocale(LC_ALL, yerel), nullptr) << yerel << " is not generated";
    if (std::string(yerel).rfind("tr_TR", 0) == 0) {
      // The Turkish rules are really in force: the C library maps i to İ.
      ASSERT_EQ(std::towupper(L'i'), static_cast<wint_t>(0x130));
    }
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(HarfCevirme, YereldenBagimsizTamEslem) {
  const auto& d = std::get<1>(GetParam());
  EXPECT_EQ(m::buyuk(d.girdi), d.buyuk) << d.girdi;
  EXPECT_EQ(m::kucuk(d.girdi), d.kucuk) << d.girdi;
}

INSTANTIATE_TEST_SUITE_P(Yereller, HarfCevirme,
                         ::testing::Combine(::testing::Values("C.UTF-8", "tr_TR.UTF-8"),
                                            ::testing::ValuesIn(HARF_DURUMLARI)),
                         [](const auto& bilgi) {
                           std::string ad = std::get<0>(bilgi.param)[0] == 't' ? "tr_" : "C_";
                           return ad + std::to_string(bilgi.index);
                         });

TEST(HarfCevirme, TekKodNoktasi) {
  EXPECT_EQ(m::buyuk(U'\xDF'), "SS");
  EXPECT_EQ(m::buyuk(U'\x131'), "I");
  EXPECT_EQ(m::buyuk(U'a'), "A");
}

}  // namespace
