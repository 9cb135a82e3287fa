// What the body's conversion does with an <img>: a picture of the message
// itself keeps its place for the reading pane; any other image is never
// loaded and shows as its alt text, dimmed, or not at all.
#pragma once

#include <string>
#include <string_view>

#include "vardelin_masaustu/metin/govde_resmi.hpp"
#include "vardelin_masaustu/metin/html_ayristirici.hpp"

namespace vardelin::metin {

struct ResimEtiketi {
  GovdeResmi resim;
  bool kendinden = false;   // src begins with "cid:", in any case
  bool iz_pikseli = false;  // no alt text and a width or height under 2: a tracking pixel or a spacer
};

ResimEtiketi resim_etiketi(const HtmlEtiket& img);

// A width or height attribute as HTML reads it ("600", "600px", " 20 "): its
// leading digits; -1 when it has none.
int boyut_degeri(std::string_view deger);

// Removes every U+FFFC from s: in the converted text that character marks
// the place of a picture.
void resim_yerlerini_sil(std::string& s);

}  // namespace vardelin::metin
