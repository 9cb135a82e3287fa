#include "vardelin_masaustu/metin/bolme.hpp"

#include <string_view>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {
namespace {

// Characters that belong to the one before them: a cut before one would
// split what is drawn as one. The common combining blocks, joiners and
// variation selectors; a rarer mark only draws apart at a cut, the text
// stays whole.
bool birlesen(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200C ||
         c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF);
}

// The end of the tag starting at `bas` (past its ">"), quoted values
// skipped; the end of the markup when it is not closed.
std::size_t etiket_sonu(std::string_view s, std::size_t bas) {
  if (s.substr(bas, 4) == "<!--") {
    const std::size_t son = s.find("-->", bas + 4);
    return son == std::string_view::npos ? s.size() : son + 3;
  }
  if (s.substr(bas, 9) == "<![CDATA[") {
    const std::size_t son = s.find("]]>", bas + 9);
    return son == std::string_view::npos ? s.size() : son + 3;
  }
  char tirnak = 0;
  for (std::size_t i = bas + 1; i < s.size(); ++i) {
    const char c = s[i];
    if (tirnak) {
      if (c == tirnak) tirnak = 0;
    } else if (c == '"' || c == '\'') {
      tirnak = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return s.size();
}

std::string etiket_adi(std::string_view etiket) {
  std::size_t i = 1;
  if (i < etiket.size() && etiket[i] == '/') ++i;
  const std::size_t bas = i;
  while (i < etiket.size() && etiket[i] != '>' && etiket[i] != '/' && !bosluk_mu(static_cast<unsigned char>(etiket[i])))
    ++i;
  return std::string(etiket.substr(bas, i - bas));
}

}  // namespace

IsaretBolucu::IsaretBolucu(std::string isaret, std::size_t parca, bool duz)
    : isaret_(std::move(isaret)), parca_(parca), duz_(duz) {}

bool IsaretBolucu::sonraki(IsaretParcasi& p) {
  if (bitti()) return false;
  const std::string_view s = isaret_;
  p.isaret.clear();
  p.yumusak = false;
  for (const std::string& a : acik_) p.isaret += a;
  std::size_t karakter = 0;
  std::size_t i = konum_;
  while (i < s.size()) {
    if (s[i] == '<' && !duz_) {
      const std::size_t son = etiket_sonu(s, i);
      const std::string_view etiket = s.substr(i, son - i);
      if (etiket.size() > 1 && etiket[1] == '/') {
        if (!acik_.empty()) {
          acik_.pop_back();
          adlar_.pop_back();
        }
      } else if (etiket.size() > 2 && etiket[1] != '!' && etiket[1] != '?' && etiket[etiket.size() - 2] != '/') {
        acik_.emplace_back(etiket);
        adlar_.push_back(etiket_adi(etiket));
      }
      i = son;
      continue;
    }
    // One character of text: an entity or one UTF-8 sequence.
    std::size_t j = i;
    char32_t c = 0;
    if (s[i] == '&' && !duz_) {
      const std::size_t son = s.find(';', i);
      j = son == std::string_view::npos ? s.size() : son + 1;
      c = U'&';
    } else {
      c = utf8_oku(s, j);
    }
    // Is this a place to end the piece before the character at i?
    if (karakter > 0 && !birlesen(c)) {
      const bool yumusak = run_ >= RUN_SINIRI || (tekrar_ >= TEKRAR_SINIRI && c == son_harf_) ||
                           (paragraf_ >= SOZ_SINIRI && run_ == 0 && !bosluk_mu(c));
      if (yumusak) {
        p.yumusak = true;
        paragraf_ = run_ = tekrar_ = 0;
        break;
      }
      if (karakter >= parca_ && paragraf_ == 0) break;
    }
    ++karakter;
    // White space and line ends have cuts of their own.
    const bool bos = c == U'\n' || c == 0x2029 || bosluk_mu(c);
    tekrar_ = bos ? 0 : c == son_harf_ ? tekrar_ + 1 : 1;
    son_harf_ = bos ? 0 : c;
    // "\r\n" stays whole: a cut comes after the "\n" only.
    if (c == U'\n' || c == 0x2029) {
      paragraf_ = run_ = 0;
    } else if (bosluk_mu(c)) {
      ++paragraf_;
      run_ = 0;
    } else {
      ++paragraf_;
      ++run_;
    }
    i = j;
  }
  p.isaret.append(s.substr(konum_, i - konum_));
  konum_ = i;
  // A piece that ends at the end of the markup closes what the markup closes.
  if (!bitti())
    for (auto it = adlar_.rbegin(); it != adlar_.rend(); ++it) p.isaret += "</" + *it + ">";
  return true;
}

std::vector<IsaretParcasi> isaret_parcalari(const std::string& isaret, std::size_t parca) {
  std::vector<IsaretParcasi> v;
  IsaretBolucu b(isaret, parca);
  for (IsaretParcasi p; b.sonraki(p);) v.push_back(std::move(p));
  return v;
}

}  // namespace vardelin::metin
