// Case mapping is GLib's per-character mapping (g_unichar_toupper/tolower,
// which ignore the locale) plus, by hand, what the full Unicode mapping adds:
// the unconditional multi-character upper cases (generated table), İ lowering
// to i + U+0307 and the final-sigma rule. g_utf8_strup/strdown are not used
// because they follow the process locale (Turkish i → İ); ICU would do the
// same job but adds a large library to every start of the program.
#include "vardelin_masaustu/metin/harf.hpp"

#include <glib.h>

#include <algorithm>
#include <iterator>

namespace vardelin::metin {

namespace {

// One code point whose upper case g_unichar_toupper cannot give, with that upper case as UTF-8
// text.
struct OzelBuyuk {
  char32_t kod;
  const char* buyuk;
};

// The entries must stand in ascending order of kod, since ozel_buyuk finds them by binary search.
constexpr OzelBuyuk OZEL_BUYUK[] = {
#include "vardelin_masaustu/metin/harf_tablosu.inc"
};

// Gives nullptr for a code point outside the table; both buyuk overloads then fall back to GLib's
// single-character mapping.
const char* ozel_buyuk(char32_t c) {
  auto it = std::lower_bound(std::begin(OZEL_BUYUK), std::end(OZEL_BUYUK), c,
                             [](const OzelBuyuk& o, char32_t k) { return o.kod < k; });
  return (it != std::end(OZEL_BUYUK) && it->kod == c) ? it->buyuk : nullptr;
}

bool harfli_mi(char32_t c) {  // Unicode "cased", near enough
  return g_unichar_isupper(c) || g_unichar_islower(c) || g_unichar_istitle(c);
}

bool harfe_aldirmaz_mi(char32_t c) {  // Unicode "case-ignorable", near enough
  switch (c) {
    case 0x27:
    case 0x2E:
    case 0x3A:
    case 0xB7:
    case 0x387:
    case 0x55F:
    case 0x5F4:
    case 0x2018:
    case 0x2019:
    case 0x2024:
    case 0x2027:
    case 0xFE13:
    case 0xFE52:
    case 0xFE55:
    case 0xFF07:
    case 0xFF0E:
    case 0xFF1A:
      return true;
    default:
      break;
  }
  switch (g_unichar_type(c)) {
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_FORMAT:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_MODIFIER_SYMBOL:
      return true;
    default:
      return false;
  }
}

// Capital sigma at byte offset bas (length uz) is final when a cased letter
// precedes it and none follows, case-ignorable characters skipped both ways.
bool son_sigma_mi(std::string_view s, std::size_t bas, std::size_t uz) {
  bool once = false;
  // Walks backwards one character at a time: k steps over continuation bytes to a possible lead
  // byte, and utf8_oku then checks what stands there.
  for (std::size_t j = bas; j > 0;) {
    std::size_t k = j - 1;
    while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    std::size_t i = k;
    char32_t c = utf8_oku(s, i);
    if (i != j) c = GECERSIZ;  // the bytes did not form one character
    j = k;
    if (harfe_aldirmaz_mi(c)) continue;
    once = harfli_mi(c);
    break;
  }
  if (!once) return false;
  // In "ΟΔΟΣ" the sigma is at bas 6 with uz 2: the letter before it is cased and i starts at 8,
  // the end of the text, so it is final. A sigma standing alone has already failed the test above.
  for (std::size_t i = bas + uz; i < s.size();) {
    char32_t c = utf8_oku(s, i);
    if (harfe_aldirmaz_mi(c)) continue;
    return !harfli_mi(c);
  }
  return true;
}

// Rebuilds s by handing each decoded character to donustur, together with its byte offset and
// length in s. The offset lets a mapping look at the neighbours of a character, as kucuk does for
// sigma.
template <class F>
std::string her_harf(std::string_view s, F&& donustur) {
  std::string sonuc;
  sonuc.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t bas = i;
    char32_t c = utf8_oku(s, i);
    // GECERSIZ stands both for a bad byte and for a real U+FFFD in the text. A bad byte moves i by
    // one only, so three bytes that spell U+FFFD mean the real character.
    if (c == GECERSIZ && !(i - bas == 3 && s.substr(bas, 3) == "\xEF\xBF\xBD")) {
      sonuc.append(s.substr(bas, i - bas));  // keep foreign bytes untouched
      continue;
    }
    donustur(sonuc, c, bas, i - bas);
  }
  return sonuc;
}

}  // namespace

// Needs i < s.size(), because the first byte is read without a check. For C4 B0 the lead byte
// gives 4 and the second byte adds 30 hex, so kod is 0x130 and i moves by two.
char32_t utf8_oku(std::string_view s, std::size_t& i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c0 = b(i);
  if (c0 < 0x80) {
    ++i;
    return c0;
  }
  std::size_t n;
  char32_t kod;
  char32_t en_az;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII, and leads above
  // F4 would go beyond U+10FFFF.
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    n = 2, kod = c0 & 0x1F, en_az = 0x80;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    n = 3, kod = c0 & 0x0F, en_az = 0x800;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    n = 4, kod = c0 & 0x07, en_az = 0x10000;
  } else {
    ++i;
    return GECERSIZ;
  }
  if (i + n > s.size()) {
    ++i;
    return GECERSIZ;
  }
  for (std::size_t k = 1; k < n; ++k) {
    // Moving by one byte rather than n lets the byte that broke the sequence be read again as the
    // start of a character of its own.
    if ((b(i + k) & 0xC0) != 0x80) {
      ++i;
      return GECERSIZ;
    }
    kod = (kod << 6) | (b(i + k) & 0x3F);
  }
  // en_az is the smallest code point that needs n bytes. E0 80 80 decodes to 0, below 0x800, and
  // is refused as overlong; surrogates are refused too.
  if (kod < en_az || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF)) {
    ++i;
    return GECERSIZ;
  }
  i += n;
  return kod;
}

void utf8_ekle(std::string& hedef, char32_t c) {
  // The replacement comes before the length is chosen, so a bad code point is written as the three
  // bytes of U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = GECERSIZ;
  if (c < 0x80) {
    hedef += static_cast<char>(c);
  } else if (c < 0x800) {
    hedef += static_cast<char>(0xC0 | (c >> 6));
    hedef += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    hedef += static_cast<char>(0xE0 | (c >> 12));
    hedef += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    hedef += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    hedef += static_cast<char>(0xF0 | (c >> 18));
    hedef += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    hedef += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    hedef += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// GLib's length-bound check also fails on a NUL byte, so text with an embedded NUL counts as
// invalid here.
bool utf8_gecerli(std::string_view s) { return g_utf8_validate_len(s.data(), s.size(), nullptr); }

bool bosluk_mu(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The result is a view into s and lives no longer than its bytes. Text that is all white space is
// used up by the first loop and gives an empty view.
std::string_view kirp_gorunum(std::string_view s) {
  std::size_t bas = 0;
  while (bas < s.size()) {
    std::size_t i = bas;
    if (!bosluk_mu(utf8_oku(s, i))) break;
    bas = i;
  }
  std::size_t son = s.size();
  while (son > bas) {
    // Step back to the start of the last character, then check it whole.
    std::size_t k = son - 1;
    while (k > bas && son - k < 4 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    std::size_t i = k;
    // i != son means that the bytes from k do not form one character ending at son; such a tail is
    // kept, not trimmed.
    if (!bosluk_mu(utf8_oku(s, i)) || i != son) break;
    son = k;
  }
  return s.substr(bas, son - bas);
}

std::string kirp(std::string_view s) { return std::string(kirp_gorunum(s)); }

std::string buyuk(char32_t c) {
  if (const char* ozel = ozel_buyuk(c)) return ozel;
  std::string sonuc;
  utf8_ekle(sonuc, g_unichar_toupper(c));
  return sonuc;
}

std::string buyuk(std::string_view s) {
  return her_harf(s, [](std::string& sonuc, char32_t c, std::size_t, std::size_t) {
    if (const char* ozel = ozel_buyuk(c)) {
      sonuc += ozel;
    } else {
      utf8_ekle(sonuc, g_unichar_toupper(c));
    }
  });
}

std::string kucuk(std::string_view s) {
  // s is captured besides being walked because the form of a sigma depends on the text around it,
  // which son_sigma_mi reads at bas.
  return her_harf(s, [s](std::string& sonuc, char32_t c, std::size_t bas, std::size_t uz) {
    if (c == 0x130) {
      sonuc += "i\xCC\x87";  // i + combining dot above
    } else if (c == 0x3A3) {
      utf8_ekle(sonuc, son_sigma_mi(s, bas, uz) ? 0x3C2 : 0x3C3);
    } else {
      utf8_ekle(sonuc, g_unichar_tolower(c));
    }
  });
}

// Bytes from 0x80 up are left alone, so UTF-8 text keeps its length and its other letters.
std::string ascii_kucuk(std::string_view s) {
  std::string sonuc(s);
  for (char& c : sonuc) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return sonuc;
}

bool yon_isareti(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

bool gorunmez_mi(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  return c <= 0x10FFFF && g_unichar_type(static_cast<gunichar>(c)) == G_UNICODE_FORMAT;
}

// An invalid byte reaches atilir as U+FFFD. If it is kept, each such byte becomes one U+FFFD, so
// the result can be longer than s.
std::string ayikla(std::string_view s, bool (*atilir)(char32_t)) {
  std::string sonuc;
  sonuc.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t bas = i;
    const char32_t c = utf8_oku(s, i);
    if (atilir(c)) continue;
    if (c == GECERSIZ)
      utf8_ekle(sonuc, c);
    else
      sonuc.append(s.substr(bas, i - bas));
  }
  return sonuc;
}

std::string gorunmezsiz(std::string_view s) { return ayikla(s, gorunmez_mi); }

namespace {

int onaltilik(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Decodes in a single pass: "%2541" becomes "%41" and is not decoded again. "%41" gives 4 * 16 + 1
// = 65, the letter A.
std::string yuzde_kodunu_coz(std::string_view s) {
  std::string c;
  c.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both digits must lie inside s; a "%" with fewer than two characters after it is copied as it
    // is.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int a = onaltilik(s[i + 1]), b = onaltilik(s[i + 2]);
      if (a >= 0 && b >= 0) {
        c += static_cast<char>(a * 16 + b);
        i += 2;
        continue;
      }
    }
    c += s[i];
  }
  return c;
}

}  // namespace vardelin::metin
