// Texts of the message list and the reading pane: the letter avatar's
// colour, the preview line, the people a row names, the sender line, the
// attachment names, and the texts of the new-mail notification and the
// window title.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vardelin::metin {

inline constexpr std::array<const char*, 8> AVATAR_RENK = {"#2563eb", "#7c3aed", "#db2777", "#ea580c",
                                                           "#059669", "#0891b2", "#4f46e5", "#ca8a04"};

// Longest preview line, in code points.
inline constexpr std::size_t OZET_SINIRI = 140;

// Longest text of a one-line, ellipsized label, in code points: more than
// the widest window shows, and laid out at once however long the field is.
inline constexpr std::size_t SATIR_SINIRI = 500;

// The first SATIR_SINIRI code points of s (bytes that are not UTF-8 count
// one each).
std::string satir_kesiti(std::string_view s);

// Index into AVATAR_RENK for a raw address field: the code points of its
// lower-cased address summed, modulo 8.
std::size_t avatar_renk_sirasi(std::string_view kim);

// The preview as one line: each run of white space one blank, none at the
// ends, at most OZET_SINIRI code points.
std::string ozet_satiri(std::string_view onizleme);

// The mailboxes of an address list, split at the commas that stand outside
// quoted strings, comments and angle brackets; blank pieces dropped.
std::vector<std::string> adres_listesi(std::string_view deger);

// The display names of every mailbox of an address list, joined by ", ".
std::string kisiler(std::string_view deger);

// The subject to show, encoded words decoded; "(Konu yok)" for an empty one.
std::string konu_yazisi(std::string_view konu);

// "Yeni e-posta" for one message, "N yeni e-posta" for more.
std::string yeni_posta_basligi(std::size_t adet);

// "(N) Vardelin", or "Vardelin" when nothing is unread (`uygulama` being
// the application's name).
std::string pencere_basligi(long long okunmamis, std::string_view uygulama);

// What a screen reader says for a folder row: its label, then the counter
// beside it ("Gelen kutusu, 3 okunmamış", "Yıldızlı, 2 ileti"); the label
// alone when the counter is empty.
std::string klasor_okunan_ad(std::string_view etiket, std::string_view kimlik, long long sayi);

// The reading pane's sender line: "{name}  <{address}>", or the address
// alone when the name is empty or only repeats the address before its "@".
std::string gonderen_satiri(std::string_view kimden);

// The last component of a file name: directory parts before "/" or "\" go.
std::string dosya_adi(std::string_view ad);

}  // namespace vardelin::metin
