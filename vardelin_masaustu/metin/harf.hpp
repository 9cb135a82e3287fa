// Characters of a UTF-8 text: white space, trimming and case mapping that do
// not depend on the user's locale (a Turkish locale must not turn i into İ).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vardelin::metin {

// The code point read for a byte that does not start a valid UTF-8 sequence.
inline constexpr char32_t GECERSIZ = 0xFFFD;

// Reads the code point at byte offset i and moves i past it. An invalid or
// truncated sequence reads as GECERSIZ and moves i on by one byte only, so a
// loop over any bytes always ends.
char32_t utf8_oku(std::string_view s, std::size_t& i);

// Appends the UTF-8 form of c (code points beyond U+10FFFF and surrogates are
// written as U+FFFD).
void utf8_ekle(std::string& hedef, char32_t c);

// Whether s is valid UTF-8 throughout.
bool utf8_gecerli(std::string_view s);

// The 29 white-space characters: U+0009..U+000D, U+001C..U+001F, U+0020,
// U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000.
bool bosluk_mu(char32_t c);

// s without white space at either end.
std::string_view kirp_gorunum(std::string_view s);
std::string kirp(std::string_view s);

// Full Unicode upper and lower case (ß → SS, İ → i + U+0307, final sigma),
// the same in every locale. Bytes that are not valid UTF-8 are kept as they
// are.
std::string buyuk(std::string_view s);
std::string kucuk(std::string_view s);

// Full upper case of one code point, as UTF-8.
std::string buyuk(char32_t c);

// ASCII-only lower case, for protocol tokens (charset names, month names).
std::string ascii_kucuk(std::string_view s);

}  // namespace vardelin::metin
