/*
 * Turns a block's alignment, heading level, quote depth and table cells into text tags, and paints
 * the bars and rules that tags cannot give. A row passes through hucre_yerleri, which places its
 * cells, then through the measuring of its table's columns, and ends as tab stops from sekmeler.
 * GovdeSekli carries the state between the calls: measured widths, row tags by name, colour tags
 * and the offsets to draw at. Its tables must be set before the first row is asked for. When the
 * width changes, _sekmeleri_yeniden rebuilds the stops from the tags' names and the stored widths,
 * so the blocks need not be kept.
 */
#include "vardelin_masaustu/posta/govde_sekil.hpp"

#include <adwaita.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"
#include "vardelin_masaustu/metin/stil.hpp"
#include "vardelin_masaustu/metin/tablo.hpp"

namespace vardelin::posta {

namespace {

constexpr int GIRINTI = 22;                                      // a quote's margin per level
constexpr int ARALIK = 24;                                       // between two columns
constexpr int ADAY = 6;                                          // cells measured per column: the longest texts
// Indexed by the heading level. Level 0 never gets a scale, level 5 has the body's size and level
// 6 is a little smaller.
constexpr double ORAN[] = {1.0, 1.6, 1.4, 1.2, 1.1, 1.0, 0.95};  // text size per heading level

// One cell of a row shape: its first column, the columns it spans, whether
// it aligns at its end.
struct HucreYeri {
  // The column counts from 0 and can lie past the table's last one when a row has too many cells;
  // users check for that.
  int sutun, yayilma;
  bool sona;
};

// Walks the spans with c as the running column: spans 1, 2, 1 in a table of four columns give
// columns 0, 1 and 3. A span below 1 counts as 1, and one reaching over the edge is cut: from
// column 2 of four, a span of 5 becomes 2.
std::vector<HucreYeri> hucre_yerleri(const metin::Blok& b, const metin::Tablo& t) {
  std::vector<HucreYeri> v;
  int c = 0;
  for (std::size_t i = 0; i < b.yayilma.size(); ++i) {
    const int s = std::max(1, b.yayilma[i]);
    const int son = std::min<int>(c + s, static_cast<int>(t.sutunlar.size())) - 1;
    // Either the cell's own alignment or that of its first column is enough; a cell cannot undo
    // its column's end alignment.
    const bool sona =
        (i < b.hucre_hizalari.size() && b.hucre_hizalari[i] == metin::Hiza::son) ||
        (c < static_cast<int>(t.sutunlar.size()) && t.sutunlar[static_cast<std::size_t>(c)] == metin::Hiza::son);
    v.push_back({c, std::max(1, son - c + 1), sona});
    // Moves on by the uncut span, so cells after one that was cut land outside the table and not
    // on a column already taken.
    c += s;
  }
  return v;
}

// Both the tag's name and its key in satir_etiketleri, and later the source from which the row
// shape is read back. Table 0, quote depth 1, a cell at column 0 and an end-aligned one over
// columns 1 and 2 give "satir-0-1:0,1b:1,2s". A change of format must also go into addan_yerler
// and the sscanf in _sekmeleri_yeniden.
std::string sekil_adi(int tablo, const std::vector<HucreYeri>& v, int alinti) {
  std::string ad = "satir-" + std::to_string(tablo) + "-" + std::to_string(alinti);
  for (const HucreYeri& h : v)
    ad += ":" + std::to_string(h.sutun) + "," + std::to_string(h.yayilma) + (h.sona ? "s" : "b");
  return ad;
}

// The inverse of sekil_adi: each colon starts one cell, and a cell counts when column, span and
// alignment letter could all be read.
std::vector<HucreYeri> addan_yerler(const std::string& ad) {
  std::vector<HucreYeri> v;
  for (std::size_t p = ad.find(':'); p != std::string::npos; p = ad.find(':', p + 1)) {
    HucreYeri h{};
    char yon = 'b';
    if (std::sscanf(ad.c_str() + p + 1, "%d,%d%c", &h.sutun, &h.yayilma, &yon) == 3) {
      h.sona = yon == 's';
      v.push_back(h);
    }
  }
  return v;
}

// Measures the markup with its links taken out, as parca_ekle inserts it; Pango's markup has no
// link element. The layout is reused, since new markup replaces both its text and its attributes.
int olc(PangoLayout* l, const std::string& isaret) {
  const std::string m = metin::linkleri_cikar(isaret);
  pango_layout_set_markup(l, m.c_str(), static_cast<int>(m.size()));
  int en = 0, boy = 0;
  pango_layout_get_pixel_size(l, &en, &boy);
  return en;
}

// Empty cells are kept, so that the index still matches the block's spans: "a\t\tb" gives three
// cells, and an empty row gives one empty cell.
std::vector<std::string> hucreler(const std::string& isaret) {
  std::vector<std::string> v;
  std::size_t bas = 0;
  for (std::size_t p; (p = isaret.find('\t', bas)) != std::string::npos; bas = p + 1)
    v.push_back(isaret.substr(bas, p - bas));
  v.push_back(isaret.substr(bas));
  return v;
}

// The cells that decide a table's column widths: the few longest texts of
// each column, and the cells that span columns (a table of a thousand rows
// would take longer than a frame to measure whole).
std::vector<GovdeSekli::OlcuAdayi> olcu_adaylari(const metin::GovdeBelgesi& belge, int tablo) {
  const metin::Tablo& t = belge.tablolar[static_cast<std::size_t>(tablo)];
  const std::size_t n = t.sutunlar.size();
  struct Aday {
    std::size_t uzunluk;
    GovdeSekli::OlcuAdayi hucre;
  };
  std::vector<std::vector<Aday>> sutunlar(n);
  std::vector<GovdeSekli::OlcuAdayi> v;
  for (const metin::Blok& b : belge.bloklar) {
    if (b.tur != metin::BlokTuru::satir || b.tablo != tablo) continue;
    const std::vector<std::string> h = hucreler(b.isaret);
    const std::vector<HucreYeri> yer = hucre_yerleri(b, t);
    for (std::size_t i = 0; i < h.size() && i < yer.size(); ++i) {
      // Columns only grow along a row, so once one is outside the table the rest are too.
      if (yer[i].sutun >= static_cast<int>(n)) break;
      GovdeSekli::OlcuAdayi a{h[i], yer[i].sutun, yer[i].yayilma};
      if (yer[i].yayilma > 1) {
        // Spanning cells are not ranked by length; the first 50 are taken as they come, which
        // bounds the measuring.
        if (v.size() < 50) v.push_back(std::move(a));
        continue;
      }
      auto& c = sutunlar[static_cast<std::size_t>(yer[i].sutun)];
      // The length of the visible text stands in for its width in pixels, which is why several
      // cells are kept and not just the longest. A row marked `ust` counts one more and so wins a
      // tie.
      c.push_back({metin::gorunen_metin(h[i]).size() + (b.ust ? 1 : 0), std::move(a)});
      std::sort(c.begin(), c.end(), [](const Aday& x, const Aday& y) { return x.uzunluk > y.uzunluk; });
      // At most one too many is in the list here, and after the sort the shortest is last.
      if (c.size() > ADAY) c.pop_back();
    }
  }
  for (auto& c : sutunlar)
    for (Aday& a : c) v.push_back(std::move(a.hucre));
  return v;
}

// The widths of the columns from those cells, in the view's font.
std::vector<int> sutunlari_olc(GtkTextView* v, const std::vector<GovdeSekli::OlcuAdayi>& adaylar, std::size_t n) {
  PangoLayout* l = gtk_widget_create_pango_layout(GTK_WIDGET(v), nullptr);
  std::vector<int> en(n, 0);
  for (const auto& a : adaylar)
    if (a.yayilma == 1)
      en[static_cast<std::size_t>(a.sutun)] = std::max(en[static_cast<std::size_t>(a.sutun)], olc(l, a.isaret));
  // Spanning cells come second because they need the finished widths of single columns. Columns of
  // 50 and 60 offer 134 pixels with the gap between them; a cell of 150 adds the missing 16 to the
  // last column, making it 76.
  for (const auto& a : adaylar) {
    if (a.yayilma == 1) continue;
    const int gerek = olc(l, a.isaret);
    int var = ARALIK * (a.yayilma - 1);
    for (int c = a.sutun; c < a.sutun + a.yayilma; ++c) var += en[static_cast<std::size_t>(c)];
    if (gerek > var) en[static_cast<std::size_t>(a.sutun + a.yayilma - 1)] += gerek - var;
  }
  g_object_unref(l);
  return en;
}

// The tab stops of one row shape for columns of these widths, pressed
// together when the view is narrower than the table: the columns of text
// give up room (down to a few characters), the numbers keep theirs, so that
// they stay whole and inside the view; a name longer than its column then
// wraps its row.
PangoTabArray* sekmeler(const std::vector<HucreYeri>& yer, std::vector<int> en, int genislik, int girinti,
                        const std::vector<metin::Hiza>& hizalar) {
  int toplam = ARALIK * static_cast<int>(en.empty() ? 0 : en.size() - 1);
  for (int w : en) toplam += w;
  const int yer_var = genislik - girinti;
  // A width of 0 means that it is not known yet: the columns then keep their measured widths.
  if (genislik > 0 && !en.empty() && toplam > yer_var) {
    int metin = 0;
    for (std::size_t c = 0; c < en.size(); ++c)
      if (c >= hizalar.size() || hizalar[c] != metin::Hiza::son) metin += en[c];
    // The excess is shared among the text columns by width. Text columns of 200 and 100 and a
    // number column of 60 need 408 with two gaps; in 348 pixels the excess of 60 takes 40 and 20,
    // leaving 160, 80 and 60. A column is not pressed below 40 pixels, or below its own width if
    // that is less, so a very narrow view can still be exceeded.
    const int fazla = toplam - yer_var;
    if (metin > 0)
      for (std::size_t c = 0; c < en.size(); ++c)
        if (c >= hizalar.size() || hizalar[c] != metin::Hiza::son)
          en[c] = std::max(std::min(en[c], 40), en[c] - static_cast<int>(static_cast<long>(fazla) * en[c] / metin));
  }
  // The left edge of column c: with widths 160, 80 and 60 and no indent, column 1 starts at 184
  // and column 2 at 288.
  auto bas = [&](int c) {
    int x = girinti;
    for (int k = 0; k < c; ++k) x += en[static_cast<std::size_t>(k)] + ARALIK;
    return x;
  };
  std::vector<std::pair<PangoTabAlign, int>> duraklar;
  // There must be one stop for each tab of the row. A first cell aligned at its start needs none,
  // as it begins at the margin; one aligned at its end uses the leading tab from _satir_isareti.
  for (std::size_t i = 0; i < yer.size(); ++i) {
    const HucreYeri& h = yer[i];
    if (h.sutun + h.yayilma > static_cast<int>(en.size())) break;
    const int son = bas(h.sutun + h.yayilma - 1) + en[static_cast<std::size_t>(h.sutun + h.yayilma - 1)];
    if (h.sona)
      duraklar.push_back({PANGO_TAB_RIGHT, son});
    else if (i > 0)
      duraklar.push_back({PANGO_TAB_LEFT, bas(h.sutun)});
  }
  // A left margin of a quote shifts the text; the stops count from the
  // margin's edge.
  PangoTabArray* a = pango_tab_array_new(std::max<int>(1, static_cast<int>(duraklar.size())), TRUE);
  // The indent that bas put in comes off again, so it acts on the stops only through the room left
  // for the columns.
  for (std::size_t i = 0; i < duraklar.size(); ++i)
    pango_tab_array_set_tab(a, static_cast<int>(i), duraklar[i].first, duraklar[i].second - girinti);
  return a;
}

// The text's own width in a view this wide: inside its margins (0 while it
// has none yet).
int metin_genisligi(GtkTextView* v, int genislik) {
  if (genislik <= 0) return 0;
  // The visible area in buffer coordinates is the text's own width (the
  // theme's padding, which the margins do not count, is outside it).
  GdkRectangle gorunen;
  gtk_text_view_get_visible_rect(v, &gorunen);
  const int alan = gorunen.width > 0 ? std::min(gorunen.width, genislik) : genislik;
  // At least 1, since 0 would tell sekmeler that the width is unknown.
  return std::max(1, alan - gtk_text_view_get_left_margin(v) - gtk_text_view_get_right_margin(v) - 2);
}

bool koyu_stil() { return adw_style_manager_get_dark(adw_style_manager_get_default()); }

// Packs the colour as 0xRRGGBB, the form of the backgrounds in _renkleri_uygula: red 1, green 0.5,
// blue 0 gives 0xFF8000.
long rgb(const GdkRGBA& r) {
  auto k = [](float f) { return static_cast<long>(std::lround(std::clamp(f, 0.f, 1.f) * 255)); };
  return (k(r.red) << 16) | (k(r.green) << 8) | k(r.blue);
}

}  // namespace

// A plain paragraph gets no tag, which etiketle accepts as null. Otherwise the shape is the tag's
// name, and the buffer's tag table serves as the cache.
GtkTextTag* _paragraf_etiketi(GtkTextView* v, const metin::Blok& b) {
  if (b.hiza == metin::Hiza::bas && b.alinti == 0 && b.baslik == 0) return nullptr;
  const std::string ad = "paragraf-" + std::to_string(static_cast<int>(b.hiza)) + "-" + std::to_string(b.alinti) + "-" +
                         std::to_string(b.baslik);
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(v);
  if (GtkTextTag* t = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(tampon), ad.c_str())) return t;
  GtkTextTag* t = gtk_text_buffer_create_tag(tampon, ad.c_str(), nullptr);
  if (b.hiza != metin::Hiza::bas)
    g_object_set(t, "justification", b.hiza == metin::Hiza::orta ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_RIGHT, nullptr);
  // A tag's margin replaces the view's and is not added to it, so the view's own is counted in: 10
  // pixels and depth 2 give 54.
  if (b.alinti > 0) g_object_set(t, "left-margin", gtk_text_view_get_left_margin(v) + GIRINTI * b.alinti, nullptr);
  if (b.baslik > 0)
    g_object_set(t, "scale", ORAN[std::clamp(b.baslik, 0, 6)], "pixels-above-lines", 6, "pixels-below-lines", 2,
                 nullptr);
  return t;
}

// Takes the places from hucre_yerleri, as _satir_etiketi does, so that the leading tab and the
// right stop it needs appear together.
std::string _satir_isareti(const metin::Blok& b, const GovdeSekli& s) {
  const metin::Tablo& t = s.tablolar[static_cast<std::size_t>(b.tablo)];
  const std::vector<HucreYeri> yer = hucre_yerleri(b, t);
  return (!yer.empty() && yer[0].sona ? "\t" : "") + b.isaret;
}

GtkTextTag* _satir_etiketi(GtkTextView* v, GovdeSekli& s, const metin::GovdeBelgesi& belge, const metin::Blok& b) {
  const std::size_t tablo = static_cast<std::size_t>(b.tablo);
  if (s.olculer.size() < s.tablolar.size()) s.olculer.resize(s.tablolar.size());
  // The first row of a table measures it for all its rows, so the document must still hold its
  // blocks at this point.
  if (!s.olculer[tablo].olculdu) {
    s.olculer[tablo].adaylar = olcu_adaylari(belge, b.tablo);
    s.olculer[tablo].genislik = sutunlari_olc(v, s.olculer[tablo].adaylar, s.tablolar[tablo].sutunlar.size());
    s.olculer[tablo].olculdu = true;
  }
  const std::vector<HucreYeri> yer = hucre_yerleri(b, s.tablolar[tablo]);
  const std::string ad = sekil_adi(b.tablo, yer, b.alinti);
  // Rows of one shape share a tag, so a change of width sets the stops once per shape, not once
  // per row.
  if (auto it = s.satir_etiketleri.find(ad); it != s.satir_etiketleri.end()) return it->second;
  const int girinti = GIRINTI * b.alinti;
  PangoTabArray* a =
      sekmeler(yer, s.olculer[tablo].genislik, metin_genisligi(v, s.son_genislik), girinti, s.tablolar[tablo].sutunlar);
  GtkTextTag* t = gtk_text_buffer_create_tag(gtk_text_view_get_buffer(v), ad.c_str(), "tabs", a, "pixels-above-lines",
                                             3, "pixels-below-lines", 3, nullptr);
  if (b.alinti > 0) g_object_set(t, "left-margin", gtk_text_view_get_left_margin(v) + girinti, nullptr);
  // The tag keeps its own copy of the stops.
  pango_tab_array_free(a);
  s.satir_etiketleri.emplace(ad, t);
  return t;
}

// Stores the view's width as given, because _satir_etiketi takes the margins off itself. The
// measured widths stay unpressed in olculer, since sekmeler works on a copy; a view made wider
// again thus gives the columns their room back.
void _sekmeleri_yeniden(GtkTextView* v, GovdeSekli& s, int genislik, bool olc) {
  s.son_genislik = genislik;
  genislik = metin_genisligi(v, genislik);
  if (olc)
    for (std::size_t t = 0; t < s.olculer.size(); ++t)
      if (s.olculer[t].olculdu)
        s.olculer[t].genislik = sutunlari_olc(v, s.olculer[t].adaylar, s.tablolar[t].sutunlar.size());
  for (auto& [ad, etiket] : s.satir_etiketleri) {
    int tablo = 0, alinti = 0;
    if (std::sscanf(ad.c_str(), "satir-%d-%d", &tablo, &alinti) != 2) continue;
    if (tablo < 0 || static_cast<std::size_t>(tablo) >= s.olculer.size()) continue;
    PangoTabArray* a = sekmeler(addan_yerler(ad), s.olculer[static_cast<std::size_t>(tablo)].genislik, genislik,
                                GIRINTI * alinti, s.tablolar[static_cast<std::size_t>(tablo)].sutunlar);
    g_object_set(etiket, "tabs", a, nullptr);
    pango_tab_array_free(a);
  }
}

// Must be connected before the markup goes in, or its tags are missed. The signal also reports
// paragraph and row tags; _renkleri_uygula sorts those out. The handler holds a reference to `s`,
// which has to outlive the connection.
void _renkleri_izle(GtkTextView* v, GovdeSekli& s) {
  GtkTextTagTable* tablo = gtk_text_buffer_get_tag_table(gtk_text_view_get_buffer(v));
  gobj::baglan(
      tablo, "tag-added", [&s](GtkTextTagTable*, GtkTextTag* t) { s.yeni_etiketler.push_back(t); }, GTK_WIDGET(v));
}

void _renkleri_uygula(GovdeSekli& s) {
  for (GtkTextTag* t : s.yeni_etiketler) {
    gchar* ad = nullptr;
    gboolean renkli = FALSE;
    g_object_get(t, "name", &ad, "foreground-set", &renkli, nullptr);
    // The markup's colour tags (the link tag, made by the view, has its own
    // colour from the style).
    if (renkli && g_strcmp0(ad, "baglanti") != 0) s.renkliler.push_back(t);
    g_free(ad);
  }
  // Emptied so that no tag enters renkliler twice.
  s.yeni_etiketler.clear();
  // Readable on both backgrounds of the style: the page's and the view's.
  const bool koyu = koyu_stil();
  const long zeminler[2] = {koyu ? 0x222226L : 0xFAFAFBL, koyu ? 0x1E1E1EL : 0xFFFFFFL};
  // Goes over the earlier colour tags too, so a call after a change of style decides them anew.
  // Only foreground-set is switched, and the colour itself is left alone.
  for (GtkTextTag* t : s.renkliler) {
    GdkRGBA* r = nullptr;
    g_object_get(t, "foreground-rgba", &r, nullptr);
    if (!r) continue;
    const long c = rgb(*r);
    gdk_rgba_free(r);
    g_object_set(t, "foreground-set", metin::okunur(c, zeminler[0]) && metin::okunur(c, zeminler[1]), nullptr);
  }
}

// Works in buffer coordinates and limits itself to the character offsets at the top and bottom of
// the visible area.
void _sekil_ciz(GtkTextView* v, const GovdeSekli& s, GtkSnapshot* resim) {
  if (s.alintilar.empty() && s.cizgiler.empty()) return;
  GdkRGBA renk;
  gtk_widget_get_color(GTK_WIDGET(v), &renk);
  GdkRectangle gorunen;
  gtk_text_view_get_visible_rect(v, &gorunen);
  GtkTextIter it;
  gtk_text_view_get_iter_at_location(v, &it, gorunen.x, gorunen.y);
  const int ust = gtk_text_iter_get_offset(&it);
  gtk_text_view_get_iter_at_location(v, &it, gorunen.x, gorunen.y + gorunen.height);
  const int alt = gtk_text_iter_get_offset(&it);
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(v);
  auto satir = [&](int konum, int& y, int& boy) {
    GtkTextIter i;
    gtk_text_buffer_get_iter_at_offset(tampon, &i, konum);
    gtk_text_view_get_line_yrange(v, &i, &y, &boy);
  };
  const int sol = gtk_text_view_get_left_margin(v);
  GdkRGBA cubuk = renk;
  cubuk.alpha *= 0.3f;
  for (const GovdeSekli::Alinti& a : s.alintilar) {
    if (a.son < ust || a.bas > alt) continue;
    // A folded quote has no bar until its button makes the tag visible.
    if (a.katli) {
      gboolean gizli = FALSE;
      g_object_get(a.katli, "invisible", &gizli, nullptr);
      if (gizli) continue;
    }
    int y0 = 0, b0 = 0, y1 = 0, b1 = 0;
    satir(a.bas, y0, b0);
    // The end is exclusive, so the last character is one before it; an empty quote falls back to
    // its start.
    satir(std::max(a.bas, a.son - 1), y1, b1);
    // One bar per level, each in the indent of its level: with a margin of 10, depth 2 draws at 16
    // and 38, left of text that starts at 54.
    for (int d = 1; d <= a.derinlik; ++d) {
      const graphene_rect_t r = GRAPHENE_RECT_INIT(static_cast<float>(sol + GIRINTI * (d - 1) + 6),
                                                   static_cast<float>(y0), 3.f, static_cast<float>(y1 + b1 - y0));
      gtk_snapshot_append_color(resim, &cubuk, &r);
    }
  }
  GdkRGBA cizgi = renk;
  cizgi.alpha *= 0.2f;
  // The binary search relies on ascending offsets, which holds because blocks are appended in
  // buffer order.
  const auto bas = std::lower_bound(s.cizgiler.begin(), s.cizgiler.end(), ust);
  for (auto i = bas; i != s.cizgiler.end() && *i <= alt; ++i) {
    int y = 0, boy = 0;
    satir(*i, y, boy);
    // cizgi_ortada runs parallel to cizgiler and must grow with it. For a line at 100 that is 20
    // high, a rule is drawn at 110 and a row's line at 119.
    const bool orta = s.cizgi_ortada[static_cast<std::size_t>(i - s.cizgiler.begin())];
    const float cy = static_cast<float>(orta ? y + boy / 2 : y + boy - 1);
    const graphene_rect_t r = GRAPHENE_RECT_INIT(
        static_cast<float>(sol), cy, static_cast<float>(gorunen.width - sol - gtk_text_view_get_right_margin(v)), 1.f);
    gtk_snapshot_append_color(resim, &cizgi, &r);
  }
}

// The anchor takes up a character of the buffer, and alinti_basi leaves it without the hiding tag
// so that the button shows while the quote does not. Pressing it is one-way: the button hides
// itself and nothing here folds the quote again.
void _alinti_dugmesi(GtkTextView* v, GtkTextIter* yer, GtkTextTag* katli) {
  GtkTextChildAnchor* capa = gtk_text_buffer_create_child_anchor(gtk_text_view_get_buffer(v), yer);
  GtkWidget* d = gtk_button_new_with_label("Alıntıyı göster");
  gtk_widget_add_css_class(d, "flat");
  gtk_widget_add_css_class(d, "alinti-dugmesi");
  gobj::baglan(
      d, "clicked",
      [katli](GtkButton* b) {
        g_object_set(katli, "invisible", FALSE, nullptr);
        gtk_widget_set_visible(GTK_WIDGET(b), FALSE);
      },
      GTK_WIDGET(v));
  gtk_text_view_add_child_at_anchor(v, d, capa);
}

// Either limit is enough, and both are exclusive: 12 lines stay open, 13 are folded. The bytes are
// those of the markup, not of the visible text.
bool _katlanir(std::size_t bayt, int satir) { return bayt > 1500 || satir > 12; }

}  // namespace vardelin::posta
