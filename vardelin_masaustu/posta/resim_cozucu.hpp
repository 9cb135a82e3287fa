// Decoding a picture of a message, bounded, on a worker thread: only PNG,
// JPEG, GIF and WebP (by their bytes), at most api::RESIM_PIKSEL_SINIRI
// pixels as the header declares them (a bomb is refused before a byte of it
// is decoded), scaled down on the worker to what the screen can show, and
// handed back as textures, which any thread may hold.
#pragma once

#include <gdk/gdk.h>

#include <string>
#include <string_view>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::posta {

// The widest a picture in the body is kept: the pane's widest text (860
// pixels) on a display of scale 2.
inline constexpr int GOVDE_RESMI_EN_GENIS = 1720;
// A thumbnail fits in this square on screen; kept at twice that for scale 2.
inline constexpr int KUCUK_RESIM = 120;

struct CozulenResim {
  gobj::Ref<GdkTexture> doku;       // at most GOVDE_RESMI_EN_GENIS wide; empty when refused
  gobj::Ref<GdkTexture> kucuk;      // within 2 × KUCUK_RESIM square
  int genislik = 0, yukseklik = 0;  // the picture's own size, as its header declares it
  std::string neden;                // why it was refused, for the placeholder's tooltip
};

// Never throws and never blocks on anything but the decoding itself.
CozulenResim resim_coz(std::string_view baytlar);

}  // namespace vardelin::posta
