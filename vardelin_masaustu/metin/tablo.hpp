// Tables of a body: which are data (laid out as columns) and which only
// place things on the page (flowing as paragraphs), and the columns of a
// data table. Pure rules, no display: the reading pane measures the cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/metin/govde_belgesi.hpp"

namespace vardelin::metin {

struct TaslakHucre {
  std::string isaret;        // the cell's markup, when it is one paragraph
  bool tek_paragraf = true;  // no line break, no block and no table inside
  int yayilma = 1;           // colspan, 1..SUTUN_SINIRI
  bool baslik = false;       // a th
  bool saga = false;         // aligned at its end by its sender
};

struct TaslakSatir {
  std::vector<TaslakHucre> hucreler;
  bool ust = false;        // in the table's head, or all its cells th
  bool cizgi_alt = false;  // ruled off below
};

inline constexpr int SUTUN_SINIRI = 50;
// A cell of a data table holds a short text: a name, a price, a date.
inline constexpr std::size_t KISA_METIN = 80;

// The visible text of markup: elements removed, the five escapes read back.
std::string gorunen_metin(std::string_view isaret);

// Whether a cell's text is a number: an amount, a count, a percentage, a
// date of digits; at least one digit, and at most three letters (a currency
// code, "x", "adet" would be four: no).
bool sayi_mi(std::string_view metin);

// The data-table rule. A table is data when each of its cells is empty or
// holds one short paragraph (no line break, no block, no table inside:
// KISA_METIN characters at most) and at least one of its rows has two
// cells or more with text, and no row is wider than SUTUN_SINIRI columns.
// Anything else (one cell per row, a nested table, cells that hold blocks or
// long text) only places things on the page.
bool veri_tablosu_mu(const std::vector<TaslakSatir>& satirlar);

// The columns of a data table, with spacer columns taken out first (a
// column that is empty in every row that has no spanning cell over it):
// their number is the widest row's (colspan counted); a column aligns at
// its end when all of its cells with text, the header's aside, are numbers
// or set at their end by the sender.
Tablo sutun_modeli(std::vector<TaslakSatir>& satirlar);

}  // namespace vardelin::metin
