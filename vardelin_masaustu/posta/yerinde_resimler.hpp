// The message's own pictures in place in the body: each place the
// conversion left (U+FFFC, metin/govde_resmi.hpp) becomes a widget of the
// text view, named for screen readers by the image's alt text, that shows
// the attachment the cid names (metin::cid_eki) once it is fetched and
// decoded: scaled down to the pane's width, never wider than its own size
// (the width and height the HTML gives, else the picture's). A picture that
// cannot be had (no such attachment, refused, not fetched) becomes its alt
// text in a dim placeholder and is counted in the line above the body.
// Nothing waits for them: the text is on screen first, the pictures after.
#pragma once

#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/ileti_resimleri.hpp"

namespace vardelin::posta {

void yerinde_resimler_bagla(MektupGovdesi* g, IletiResimleri* resimler);

// How many of the body's places have their picture or their placeholder
// by now (for the benchmarks: pictures out of sight are not laid out).
std::size_t yerinde_gelenler(MektupGovdesi* g);

}  // namespace vardelin::posta
