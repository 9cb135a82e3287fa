// A picture the message carries itself, as the body's conversion finds it.
// The conversion writes U+FFFC (OBJECT REPLACEMENT CHARACTER) into the text
// at the place of each <img> whose src begins with "cid:" (in any case) and
// lists these pictures in the same order; a U+FFFC of the body's own text is
// removed, so the n-th U+FFFC of the text is always the n-th picture.
#pragma once

#include <string>

namespace vardelin::metin {

// U+FFFC in UTF-8.
inline constexpr char RESIM_YERI[] = "\xEF\xBF\xBC";

struct GovdeResmi {
  std::string kaynak;  // src as written ("cid:logo@x")
  std::string alt;     // the alt text, empty when it has none
  int genislik = 0;    // the width and height attributes, 0 when absent or unreadable
  int yukseklik = 0;
};

}  // namespace vardelin::metin
