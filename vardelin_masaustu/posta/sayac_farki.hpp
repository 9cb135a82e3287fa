// The folder pane's counters while the user's actions are not yet in the
// service's statistics: the last statistics shown plus what each action made
// since changed (api::sayac_farki), so that the counters follow the list,
// also while an undo toast holds the action back.
#pragma once

#include <cstdint>

#include "vardelin_masaustu/api/islem_kurallari.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::posta {

// Statistics were shown as they came: they count every action made before
// them, whose differences are dropped.
void sayac_tabani(PostaSayfasi* s, long long okunmamis, long long yildizli);
// Action `sira` (of the queue) was made on screen; it was taken back or
// undone. An opening that marked its message read counts as one, under its
// change's tick with ACILIS added.
inline constexpr std::uint64_t ACILIS = std::uint64_t{1} << 63;
void sayac_farki_ekle(PostaSayfasi* s, std::uint64_t sira, api::SayacFarki fark);
void sayac_farki_kaldir(PostaSayfasi* s, std::uint64_t sira);

// Draws the inbox's unread count (its folder row and the window title) and
// the starred count (yan_bilgi.cpp).
void _sayaclari_ciz(PostaSayfasi* s, long long okunmamis, long long yildizli);

}  // namespace vardelin::posta
