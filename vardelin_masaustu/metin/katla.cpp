#include "vardelin_masaustu/metin/katla.hpp"

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

std::string katla(std::string_view s) {
  const std::string alt = kucuk(s);
  std::string sonuc;
  sonuc.reserve(alt.size());
  std::size_t i = 0;
  while (i < alt.size()) {
    const std::size_t bas = i;
    const char32_t c = utf8_oku(alt, i);
    if (c == 0x0131) {  // ı
      sonuc += 'i';
    } else if (c == 0x0307 && bas > 0 && alt[bas - 1] == 'i') {
      // the dot that "İ" leaves on its lower-case i
    } else {
      // Through the reader and back: a byte that is not UTF-8 becomes U+FFFD,
      // so the folded text is always valid (the search index needs it).
      utf8_ekle(sonuc, c);
    }
  }
  return sonuc;
}

}  // namespace vardelin::metin
