// AktarimCubugu: a long transfer on screen: what is moving, a bar with how
// far it has come (megabytes of megabytes), and a "Vazgeç" button that the
// owner connects to its stop request and hides once stopping is no longer
// possible.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <string>

G_BEGIN_DECLS
#define VARDELIN_TYPE_AKTARIM_CUBUGU (aktarim_cubugu_get_type())
G_DECLARE_FINAL_TYPE(AktarimCubugu, aktarim_cubugu, VARDELIN, AKTARIM_CUBUGU, GtkBox)
G_END_DECLS

namespace vardelin::widgets {

// `baslik` says what moves ("Gönderiliyor", "“rapor.pdf” kaydediliyor"); it
// also names the bar and the stop button for screen readers.
AktarimCubugu* aktarim_cubugu_yeni(const std::string& baslik);

// The bar at `yapilan` of `toplam` bytes; a total of 0 (not known yet)
// pulses the bar and shows only what has come; both 0 empties it.
void aktarim_cubugu_goster(AktarimCubugu* c, std::uint64_t yapilan, std::uint64_t toplam);

// The stop button goes away: the transfer can no longer be stopped.
void aktarim_cubugu_durdurulamaz(AktarimCubugu* c);

GtkButton* aktarim_cubugu_vazgec(AktarimCubugu* c);
GtkProgressBar* aktarim_cubugu_cubuk(AktarimCubugu* c);

// "3,2 MB / 12 MB", or only the first part when the total is not known.
std::string aktarim_yazisi(std::uint64_t yapilan, std::uint64_t toplam);

}  // namespace vardelin::widgets
