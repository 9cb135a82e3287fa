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
      sonuc.append(alt, bas, i - bas);
    }
  }
  return sonuc;
}

}  // namespace vardelin::metin
