#include "vardelin_masaustu/metin/gorunmez.hpp"

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

namespace {

bool gorunmez_mu(char32_t c) {
  return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF || c == 0x034F || c == 0x00AD || c == 0x180E;
}

}  // namespace

void gorunmezleri_daralt(std::string& s) {
  // Every one of these characters is written with a lead byte from 0xC2 on;
  // most text has none, and stays untouched.
  bool aday = false;
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0xC2 || b == 0xCD || b == 0xE1 || b == 0xE2 || b == 0xEF) {
      aday = true;
      break;
    }
  }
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
    if (j == i) {
      std::size_t k = i;
      utf8_oku(s, k);
      h.append(s, i, k - i);
      i = k;
      continue;
    }
    if (gorunmez > 0 && (bosluk > 0 || gorunmez > 1))
      h.push_back(' ');
    else
      h.append(s, i, j - i);
    i = j;
  }
  s = std::move(h);
}

}  // namespace vardelin::metin
