// HTML character references, resolved as the HTML standard's tokenizer does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vardelin::metin {

struct VarlikEslesme {
  std::size_t uzunluk;         // bytes of the name taken, ";" included when it has one
  std::string_view karsilik;   // the replacement text, UTF-8
};

// The longest named reference at the start of s (s begins just after "&").
// Legacy names such as "amp" or "not" match without ";", so "&notit;" gives
// "not" (3 bytes); names like "notin;" match only with their ";".
std::optional<VarlikEslesme> adli_varlik_bul(std::string_view s);

// The character a numeric reference stands for: 0, surrogates and values
// beyond U+10FFFF give U+FFFD, 0x80..0x9F go through the windows-1252 table
// of the standard, everything else is itself. Callers saturate overlong
// values at any number above 0x10FFFF.
char32_t sayisal_varlik(std::uint32_t deger);

namespace detay {
struct AdliVarlik {
  std::string_view ad;  // without "&"
  std::string_view karsilik;
};
// Sorted by the bytes of ad (generated: varlik_tablosu.cpp).
extern const AdliVarlik ADLI_VARLIKLAR[];
extern const std::size_t ADLI_VARLIK_SAYISI;
}  // namespace detay

}  // namespace vardelin::metin
