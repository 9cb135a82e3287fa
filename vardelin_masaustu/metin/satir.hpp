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

// Text from outside made safe to stand beside other text in a label: a
// forced direction (U+202D, U+202E) becomes an embedding of that direction,
// which orders a run without reversing its letters ("fatura\u202Efdp.exe"
// reads "faturafdp.exe", not "faturaexe.pdf"), a closing isolate without its
// opening goes, and a text with any right-to-left letter or direction
// control is wrapped in a first-strong isolate (U+2068 ... U+2069) so that
// it cannot reorder what follows it. Other text comes back unchanged.
std::string yalit(std::string_view s);

// A file name as the screens show it: direction controls (embeddings,
// overrides, isolates, marks) and control characters removed, so that the
// name reads in the order it is stored and its real extension shows.
std::string gorunen_dosya_adi(std::string_view ad);

// The subject to show, encoded words decoded and isolated (`yalit`);
// "(Konu yok)" for an empty one.
std::string konu_yazisi(std::string_view konu);

// The body of a desktop notification as it must be sent for the text
// `duz` to read as written: a server that announces "body-markup" reads
// the body as markup, so "&", "<" and ">" go escaped; any other server
// shows the body as it comes, so it goes unchanged.
std::string bildirim_govdesi(std::string_view duz, bool isaretli);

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

// The name a save dialog proposes for an attachment named `ad`: its last
// component (directory parts before "/" or "\\" go), without control
// characters or direction controls, without white space at the ends or
// leading dots (no hidden file), invalid UTF-8 as U+FFFD, at most
// DOSYA_ADI_SINIRI bytes with its extension kept; "ek" when nothing is left.
inline constexpr std::size_t DOSYA_ADI_SINIRI = 255;
std::string dosya_adi(std::string_view ad);

}  // namespace vardelin::metin
