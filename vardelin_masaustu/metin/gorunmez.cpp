/*
 * Collapses runs of invisible characters and white space in place. A cheap byte scan first looks
 * for one invisible character and leaves the string alone if there is none. Otherwise the text is
 * rebuilt run by run, with everything outside the runs copied byte for byte.
 */
#include "vardelin_masaustu/metin/gorunmez.hpp"

#include <string_view>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

namespace {

bool gorunmez_mu(char32_t c) {
  return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF || c == 0x034F || c == 0x00AD || c == 0x180E;
}

}  // namespace

void gorunmezleri_daralt(std::string& s) {
  // Most text holds none of them: only then is it read character by
  // character. Each is one of these byte sequences.
  auto gorunmez_bas = [](std::string_view t, std::size_t i) {
    // Reading past the end gives 0, which matches no sequence below, so a truncated character at
    // the end of the text is no candidate.
    const auto b = [&](std::size_t k) { return k < t.size() ? static_cast<unsigned char>(t[k]) : 0u; };
    switch (b(i)) {
      case 0xC2:
        return b(i + 1) == 0xAD;
      case 0xCD:
        return b(i + 1) == 0x8F;
      case 0xE1:
        return b(i + 1) == 0xA0 && b(i + 2) == 0x8E;
      case 0xE2:
        return (b(i + 1) == 0x80 && b(i + 2) >= 0x8B && b(i + 2) <= 0x8D) || (b(i + 1) == 0x81 && b(i + 2) == 0xA0);
      case 0xEF:
        return b(i + 1) == 0xBB && b(i + 2) == 0xBF;
      default:
        return false;
    }
  };
  bool aday = false;
  for (std::size_t i = 0; i < s.size() && !aday; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0xC2) aday = gorunmez_bas(s, i);
  // Returning here loses nothing, because a run without an invisible character is copied unchanged
  // below anyway.
  if (!aday) return;
  std::string h;
  h.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i;
    int gorunmez = 0, bosluk = 0;
    while (j < s.size()) {
      std::size_t k = j;
      const char32_t c = utf8_oku(s, k);
      if (gorunmez_mu(c))
        ++gorunmez;
      else if (bosluk_mu(c))
        ++bosluk;
      else
        break;
      j = k;
    }
    // No run starts here: one character is copied. utf8_oku moves on by at least one byte even on
    // invalid input, so the loop ends.
    if (j == i) {
      std::size_t k = i;
      utf8_oku(s, k);
      h.append(s, i, k - i);
      i = k;
      continue;
    }
    // U+200C followed by a blank counts 1 and 1 and becomes one blank; two blanks alone count 0
    // and 2 and stay two.
    if (gorunmez > 0 && (bosluk > 0 || gorunmez > 1))
      h.push_back(' ');
    else
      h.append(s, i, j - i);
    i = j;
  }
  s = std::move(h);
}

}  // namespace vardelin::metin
