#include "vardelin_masaustu/metin/varlik.hpp"

#include <algorithm>

namespace vardelin::metin {

namespace {

bool alfanumerik(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

const detay::AdliVarlik* tam_bul(std::string_view ad) {
  const auto* bas = detay::ADLI_VARLIKLAR;
  const auto* son = bas + detay::ADLI_VARLIK_SAYISI;
  const auto* it = std::lower_bound(bas, son, ad, [](const detay::AdliVarlik& v, std::string_view a) {
    return v.ad < a;
  });
  return (it != son && it->ad == ad) ? it : nullptr;
}

// The longest name in the table has 32 bytes; the legacy names without ";"
// have at most 6.
constexpr std::size_t EN_UZUN_AD = 32;
constexpr std::size_t EN_UZUN_ESKI_AD = 6;

}  // namespace

std::optional<VarlikEslesme> adli_varlik_bul(std::string_view s) {
  // Every name is a run of ASCII letters and digits, with or without a final
  // ";". A name with ";" can only end where the run ends; a legacy name can
  // be any prefix of the run.
  std::size_t n = 0;
  while (n < s.size() && n < EN_UZUN_AD && alfanumerik(s[n])) ++n;
  if (n == 0) return std::nullopt;
  if (n < s.size() && s[n] == ';') {
    if (const auto* v = tam_bul(s.substr(0, n + 1))) return VarlikEslesme{n + 1, v->karsilik};
  }
  for (std::size_t k = std::min(n, EN_UZUN_ESKI_AD); k > 0; --k) {
    if (const auto* v = tam_bul(s.substr(0, k))) return VarlikEslesme{k, v->karsilik};
  }
  return std::nullopt;
}

char32_t sayisal_varlik(std::uint32_t deger) {
  // The bytes 0x80..0x9F as windows-1252 reads them; 0 where the standard
  // keeps the control character.
  static constexpr char16_t C1[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (deger == 0 || deger > 0x10FFFF || (deger >= 0xD800 && deger <= 0xDFFF)) return 0xFFFD;
  if (deger >= 0x80 && deger <= 0x9F && C1[deger - 0x80] != 0) return C1[deger - 0x80];
  return deger;
}

}  // namespace vardelin::metin
