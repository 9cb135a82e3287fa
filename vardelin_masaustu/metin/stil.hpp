// What the body's conversion reads of an element's own presentation: its
// style attribute (the only styling a mail carries that needs no style
// sheet), its align, color, hidden and class attributes. Nothing is ever
// fetched; a style sheet of the body is skipped whole.
#pragma once

#include <optional>
#include <string_view>

#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/metin/html_ayristirici.hpp"

namespace vardelin::metin {

struct ElemanStili {
  // Hidden by its sender: display:none, visibility:hidden, mso-hide:all,
  // font-size:0, opacity:0, max-height:0 or height:0 with overflow:hidden,
  // the hidden attribute, or the class of a preheader.
  bool gizli = false;
  std::optional<Hiza> hiza;  // align, text-align; <center>
  std::optional<long> renk;  // color (0xRRGGBB), style before attribute
  bool cizgi_alt = false;    // a visible border-bottom (a row the table rules off)
  bool cizgi_ust = false;    // a visible border-top
};

// With yalniz_gizlilik, only gizli is read (the rest stays unset).
ElemanStili eleman_stili(const HtmlEtiket& e, bool yalniz_gizlilik = false);

// A CSS or HTML colour: #rgb, #rrggbb, rgb(r, g, b) and the common names;
// nothing for what cannot be read (and for transparent, inherit...).
std::optional<long> renk_coz(std::string_view deger);

// The contrast ratio of two colours (0xRRGGBB) as the accessibility
// guidelines define it, from 1 to 21.
double karsitlik(long a, long b);

// Whether text of colour `renk` stays readable on `zemin`: a ratio of at
// least 4.5 to 1.
bool okunur(long renk, long zemin);

}  // namespace vardelin::metin
