// The shape of the body in its text view, which markup cannot carry: a
// block's alignment, heading size and quote margin as paragraph tags, the
// tab stops of a data table measured from its cells with Pango, the side
// bar of quotes and the rules drawn under the text, long quotes folded
// behind a button, and the body's own colours kept only where they stay
// readable on the style's background.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <vector>

#include "vardelin_masaustu/metin/govde_belgesi.hpp"

namespace vardelin::posta {

struct GovdeSekli {
  struct Alinti {
    int bas = 0, son = 0;  // characters of the buffer
    int derinlik = 1;
    GtkTextTag* katli = nullptr;  // hides it while folded
  };
  struct OlcuAdayi {
    std::string isaret;  // a cell's markup
    int sutun = 0, yayilma = 1;
  };
  struct TabloOlcusu {
    std::vector<OlcuAdayi> adaylar;  // the cells that decide the widths
    std::vector<int> genislik;       // per column, in pixels, as measured
    bool olculdu = false;
  };
  std::vector<metin::Tablo> tablolar;
  std::vector<TabloOlcusu> olculer;
  std::map<std::string, GtkTextTag*> satir_etiketleri;  // per table and row shape
  std::vector<Alinti> alintilar;                        // in buffer order
  std::vector<int> cizgiler;                            // offsets of lines drawn under (rows) or through (rules)
  std::vector<int> cizgi_ortada;                        // 1 where the line is a rule of its own
  std::vector<GtkTextTag*> renkliler;                   // the body's colour tags
  std::vector<GtkTextTag*> yeni_etiketler;
  int son_genislik = 0;
  guint sekme_zamani = 0;
  bool yeniden_olc = false;
};

// The tag of a paragraph of this shape (made on first use).
GtkTextTag* _paragraf_etiketi(GtkTextView* v, const metin::Blok& b);

// The markup of a row as inserted (a leading tab when its first cell aligns
// at its end) and the tag that holds its tab stops.
std::string _satir_isareti(const metin::Blok& b, const GovdeSekli& s);
GtkTextTag* _satir_etiketi(GtkTextView* v, GovdeSekli& s, const metin::GovdeBelgesi& belge, const metin::Blok& b);

// Tags made by inserted markup that give the text a colour of the body's:
// collected while they are added, then kept or dropped for the background.
void _renkleri_izle(GtkTextView* v, GovdeSekli& s);
void _renkleri_uygula(GovdeSekli& s);

// Draws quote bars and rules below the text.
void _sekil_ciz(GtkTextView* v, const GovdeSekli& s, GtkSnapshot* resim);

// After the view's width changed: the tab stops fit again; with `olc`
// (the font changed) the columns are measured again first.
void _sekmeleri_yeniden(GtkTextView* v, GovdeSekli& s, int genislik, bool olc = false);

// A folded quote: the button "Alıntıyı göster" in a child anchor at `yer`,
// which shows the quote's text (hidden by `katli`) when pressed.
void _alinti_dugmesi(GtkTextView* v, GtkTextIter* yer, GtkTextTag* katli);

// Whether a quote run of this many bytes and lines is folded.
bool _katlanir(std::size_t bayt, int satir);

}  // namespace vardelin::posta
