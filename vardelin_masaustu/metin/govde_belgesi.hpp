// A message body as a document of blocks, for a text view that can give each
// block what markup alone cannot carry (alignment, a quote's side bar, a
// table's tab stops). The text of every block is safe Pango markup, escaped
// as html_isaretle's is; the view adds the rest with its own tags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/metin/govde_resmi.hpp"

namespace vardelin::metin {

enum class Hiza : unsigned char { bas, orta, son };

enum class BlokTuru : unsigned char {
  paragraf,  // text, its line breaks kept
  cizgi,     // a horizontal rule
  satir,     // a row of a data table: its cells separated by tabs
};

struct Blok {
  BlokTuru tur = BlokTuru::paragraf;
  std::string isaret;  // safe markup; for a row, one piece per cell joined by '\t'
  int once = 1;        // line feeds between this block and the one before it (1 or 2)
  Hiza hiza = Hiza::bas;
  int alinti = 0;            // depth of quoting
  int baslik = 0;            // 1..6 for a heading
  int tablo = -1;            // a row's table, an index into GovdeBelgesi::tablolar
  bool ust = false;          // a row of the table's header
  bool cizgili = false;      // a row that the table draws a line under
  std::vector<int> yayilma;  // a row's cells: the columns each spans
  // A row's cells: set at their end by the sender (a "Total" beside its
  // amount), else at their column's alignment.
  std::vector<Hiza> hucre_hizalari;
};

struct Tablo {
  std::vector<Hiza> sutunlar;  // per column: numbers align at the end
};

struct GovdeBelgesi {
  std::vector<Blok> bloklar;
  std::vector<Tablo> tablolar;
  // The pictures of the message itself, one per U+FFFC of the text, in order.
  std::vector<GovdeResmi> resimler;
  // The other images of the body (from the network, or inline data): never
  // loaded, each shown as its alt text or not at all, counted here for the
  // notice above the body. Tracking pixels and hidden images are not counted.
  int yuklenmeyen_resim = 0;
};

// The HTML body as a document.
// Colours of the body are kept as spans of their own: whether one is
// readable depends on the style the reader shows it in.
GovdeBelgesi html_belgesi(std::string_view govde);

// A plain body as a document: its quoted lines ("> ", at any depth) as
// quote blocks without their marks, the rest as paragraphs; the text made
// markup as isaretle makes it.
GovdeBelgesi duz_belgesi(std::string_view metin);

// Markup that is already made as a document of one block.
GovdeBelgesi isaret_belgesi(std::string isaret);

// The document's markup as one text: blocks joined by their line feeds, a
// row's cells by tabs.
std::string belge_isareti(const GovdeBelgesi& belge);

}  // namespace vardelin::metin
