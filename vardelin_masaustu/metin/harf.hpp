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

// A URL's %XX escapes decoded to their bytes; a "%" not followed by two hex
// digits stays as it is. The bytes are not checked as UTF-8.
std::string yuzde_kodunu_coz(std::string_view s);

// The direction controls: embeddings and overrides (U+202A..U+202E),
// isolates (U+2066..U+2069) and the marks (U+200E, U+200F, U+061C). Each
// reorders or hides how the text around it reads.
bool yon_isareti(char32_t c);

// Characters that show nothing yet change what a text reads as: the control
// characters (C0, DEL, C1) and Unicode's format characters (general category
// Cf: the direction controls, zero-width space and joiners, the word joiner,
// the byte-order mark, the soft hyphen, tags).
bool gorunmez_mi(char32_t c);

// s without the characters for which `atilir` holds; invalid UTF-8 as
// U+FFFD.
std::string ayikla(std::string_view s, bool (*atilir)(char32_t));

// s without the characters of `gorunmez_mi`; invalid UTF-8 as U+FFFD.
std::string gorunmezsiz(std::string_view s);

}  // namespace vardelin::metin
