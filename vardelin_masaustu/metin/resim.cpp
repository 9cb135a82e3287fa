#include "vardelin_masaustu/metin/resim.hpp"

#include <algorithm>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

namespace {

bool cid_mi(std::string_view src) {
  return src.size() >= 4 && std::equal(src.begin(), src.begin() + 4, "cid:", [](char a, char b) {
           return ((a >= 'A' && a <= 'Z') ? static_cast<char>(a + 32) : a) == b;
         });
}

}  // namespace

int boyut_degeri(std::string_view deger) {
  deger = kirp_gorunum(deger);
  long n = -1;
  for (char c : deger) {
    if (c < '0' || c > '9') break;
    n = std::min<long>((n < 0 ? 0 : n * 10) + (c - '0'), 1'000'000);
  }
  return static_cast<int>(n);
}

ResimEtiketi resim_etiketi(const HtmlEtiket& img) {
  ResimEtiketi r;
  r.resim.kaynak = std::string(img.oznitelik("src").value_or(""));
  r.kendinden = cid_mi(kirp_gorunum(r.resim.kaynak));
  std::string alt = kirp(img.oznitelik("alt").value_or(""));
  resim_yerlerini_sil(alt);
  // An alt text is one line of the text around it.
  std::replace_if(
      alt.begin(), alt.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  r.resim.alt = std::move(alt);
  const int en = boyut_degeri(img.oznitelik("width").value_or(""));
  const int boy = boyut_degeri(img.oznitelik("height").value_or(""));
  r.resim.genislik = std::max(en, 0);
  r.resim.yukseklik = std::max(boy, 0);
  r.iz_pikseli = r.resim.alt.empty() && ((en >= 0 && en < 2) || (boy >= 0 && boy < 2));
  return r;
}

void resim_yerlerini_sil(std::string& s) {
  // Bytes that are not UTF-8 around one may make another once it is gone
  // ("\xEF" U+FFFC "\xBF\xBC"): again until none is left.
  for (std::size_t p = s.find(RESIM_YERI); p != std::string::npos; p = s.find(RESIM_YERI, p >= 2 ? p - 2 : 0)) {
    std::size_t y = p;
    for (std::size_t o = p; o < s.size();) {
      if (s.compare(o, 3, RESIM_YERI) == 0) {
        o += 3;
        continue;
      }
      s[y++] = s[o++];
    }
    s.resize(y);
  }
}

}  // namespace vardelin::metin
