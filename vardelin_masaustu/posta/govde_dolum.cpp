// Filling the body in: the first blocks at once, the rest a few milliseconds
// at a time from an idle callback, so that the top of a huge message is on
// screen at once and the window keeps running while the rest comes in. A
// paragraph comes in pieces from metin::IsaretBolucu; its soft cuts become
// line ends that are hidden, so the view lays out short paragraphs while the
// text (what selection, copying and gtk_text_buffer_get_text without hidden
// characters give) stays the message's own. Each block gets the tags of its
// shape (govde_sekil.cpp).
#include <glib.h>

#include <algorithm>

#include "vardelin_masaustu/app/bellek.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/govde_resmi.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"
#include "vardelin_masaustu/posta/govde_ic.hpp"

namespace vardelin::posta {
namespace {

// What one call adds. The view lays out what is on screen for the next
// frame and the rest of its lines in its own steps; the characters added
// bound what a step leaves it, the time bounds the adding itself.
struct Butce {
  int karakter;
  gint64 us;
};
constexpr Butce ILK{4000, 4000};   // before the first frame: more than a screen
constexpr Butce ADIM{6000, 5000};  // per idle call: well inside a frame
constexpr std::size_t PARCA = 1500;

int karakterler(MektupGovdesi* g) { return gtk_text_buffer_get_char_count(gtk_text_view_get_buffer(GTK_TEXT_VIEW(g))); }

// The tags of the block being filled in over [bas, end).
void etiketle(MektupGovdesi* g, int bas, GtkTextTag* etiket) {
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  GtkTextIter b, s;
  gtk_text_buffer_get_iter_at_offset(tampon, &b, bas);
  gtk_text_buffer_get_end_iter(tampon, &s);
  if (etiket) gtk_text_buffer_apply_tag(tampon, etiket, &b, &s);
  if (g->d->dolum.katli) gtk_text_buffer_apply_tag(tampon, g->d->dolum.katli, &b, &s);
}

void parca_ekle(MektupGovdesi* g, const metin::IsaretParcasi& p, GtkTextTag* etiket) {
  GovdeDurum& d = *g->d;
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  const int taban = gtk_text_buffer_get_char_count(tampon);
  GtkTextIter son;
  gtk_text_buffer_get_end_iter(tampon, &son);
  gtk_text_buffer_insert_markup(tampon, &son, metin::linkleri_cikar(p.isaret).c_str(), -1);
  if (!d.sekil.yeni_etiketler.empty()) _renkleri_uygula(d.sekil);
  if (p.isaret.find(metin::RESIM_YERI) != std::string::npos) _resim_yerleri(g, taban);
  for (Baglanti b : _baglantilari_bul(p.isaret)) {
    b.bas += taban;
    b.son += taban;
    int boya = b.bas;
    // A link cut between two pieces goes on in this one: one link again,
    // across the hidden line end between them.
    if (Baglanti* onceki = d.baglantilar.empty() ? nullptr : &d.baglantilar.back();
        onceki && b.bas == taban && onceki->hedef == b.hedef && onceki->son >= taban - 1) {
      boya = onceki->son;
      onceki->son = b.son;
    } else {
      d.baglantilar.push_back(b);
    }
    GtkTextIter bas, bit;
    gtk_text_buffer_get_iter_at_offset(tampon, &bas, boya);
    gtk_text_buffer_get_iter_at_offset(tampon, &bit, b.son);
    gtk_text_buffer_apply_tag(tampon, d.baglanti_etiketi, &bas, &bit);
  }
  if (p.yumusak) {
    gtk_text_buffer_get_end_iter(tampon, &son);
    gtk_text_buffer_insert_with_tags(tampon, &son, "\n", 1, d.yumusak_etiketi, nullptr);
  }
  etiketle(g, taban, etiket);
}

// A quote's run of blocks from `i`: folded behind a button when long.
void alinti_basi(MektupGovdesi* g, std::size_t i) {
  GovdeDurum& d = *g->d;
  const auto& v = d.dolum.belge.bloklar;
  std::size_t j = i, bayt = 0;
  int satir = 0;
  for (; j < v.size() && v[j].alinti > 0; ++j) {
    bayt += v[j].isaret.size();
    satir += 1 + static_cast<int>(std::count(v[j].isaret.begin(), v[j].isaret.end(), '\n'));
  }
  if (!_katlanir(bayt, satir)) return;
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  GtkTextIter son;
  gtk_text_buffer_get_end_iter(tampon, &son);
  d.dolum.katli = gtk_text_buffer_create_tag(tampon, nullptr, "invisible", TRUE, nullptr);
  d.dolum.katli_son = j;
  _alinti_dugmesi(GTK_TEXT_VIEW(g), &son, d.dolum.katli);
  gtk_text_buffer_get_end_iter(tampon, &son);
  gtk_text_buffer_insert(tampon, &son, "\n", 1);
}

void alinti_kaydet(MektupGovdesi* g, int bas, const metin::Blok& b) {
  if (b.alinti == 0) return;
  auto& v = g->d->sekil.alintilar;
  const int son = karakterler(g);
  // Blocks of one quote one after the other make one bar.
  if (!v.empty() && v.back().derinlik == b.alinti && v.back().katli == g->d->dolum.katli && v.back().son >= bas - 3) {
    v.back().son = son;
    return;
  }
  v.push_back({bas, son, b.alinti, g->d->dolum.katli});
}

// Starts block d.dolum.blok: the line feeds before it, then a rule or a row whole,
// or the first of a paragraph's pieces.
void blok_baslat(MektupGovdesi* g) {
  GovdeDurum& d = *g->d;
  metin::Blok& b = d.dolum.belge.bloklar[d.dolum.blok];
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  if (d.dolum.katli && d.dolum.blok >= d.dolum.katli_son) d.dolum.katli = nullptr;
  if (d.dolum.blok > 0) {
    GtkTextIter son;
    gtk_text_buffer_get_end_iter(tampon, &son);
    const int bas = karakterler(g);
    gtk_text_buffer_insert(tampon, &son, "\n\n", std::clamp(b.once, 1, 2));
    etiketle(g, bas, nullptr);
  }
  if (b.alinti > 0 && !d.dolum.katli && (d.dolum.blok == 0 || d.dolum.belge.bloklar[d.dolum.blok - 1].alinti == 0))
    alinti_basi(g, d.dolum.blok);
  const int bas = karakterler(g);
  switch (b.tur) {
    case metin::BlokTuru::cizgi:
      d.sekil.cizgiler.push_back(bas);
      d.sekil.cizgi_ortada.push_back(1);
      ++d.dolum.blok;
      return;
    case metin::BlokTuru::satir: {
      GtkTextTag* etiket = _satir_etiketi(GTK_TEXT_VIEW(g), d.sekil, d.dolum.belge, b);
      parca_ekle(g, metin::IsaretParcasi{_satir_isareti(b, d.sekil)}, etiket);
      if (b.cizgili) {
        d.sekil.cizgiler.push_back(bas);
        d.sekil.cizgi_ortada.push_back(0);
      }
      alinti_kaydet(g, bas, b);
      ++d.dolum.blok;
      return;
    }
    case metin::BlokTuru::paragraf:
      d.dolum.blok_etiketi = _paragraf_etiketi(GTK_TEXT_VIEW(g), b);
      d.dolum.bolucu = std::make_unique<metin::IsaretBolucu>(std::move(b.isaret), PARCA);
      d.dolum.blok_basi = bas;
      return;
  }
}

bool bitti(const GovdeDurum& d) { return !d.dolum.bolucu && d.dolum.blok >= d.dolum.belge.bloklar.size(); }

// Adds pieces until the budget is spent; whether any are left.
bool ekle(MektupGovdesi* g, Butce butce) {
  GovdeDurum& d = *g->d;
  const gint64 son = g_get_monotonic_time() + butce.us;
  const int sinir = karakterler(g) + butce.karakter;
  metin::IsaretParcasi p;
  while (!bitti(d)) {
    if (!d.dolum.bolucu) {
      blok_baslat(g);
    } else if (d.dolum.bolucu->sonraki(p)) {
      parca_ekle(g, p, d.dolum.blok_etiketi);
    } else {
      alinti_kaydet(g, d.dolum.blok_basi, d.dolum.belge.bloklar[d.dolum.blok]);
      d.dolum.bolucu.reset();
      ++d.dolum.blok;
    }
    if (g_get_monotonic_time() >= son || karakterler(g) >= sinir) break;
  }
  return !bitti(d);
}

// All is in: the blocks are let go (their tables' measures stay, for a
// change of width).
void bitir(MektupGovdesi* g) {
  GovdeDurum& d = *g->d;
  d.dolum.kaynak = 0;
  d.dolum.bolucu.reset();
  d.dolum.belge.bloklar.clear();
  d.dolum.belge.bloklar.shrink_to_fit();
  app::bellegi_birak();
}

gboolean adim(gpointer veri) {
  auto* g = static_cast<MektupGovdesi*>(veri);
  try {
    if (ekle(g, ADIM)) return G_SOURCE_CONTINUE;
  } catch (...) {
    gobj::kacan_hata();
  }
  bitir(g);
  return G_SOURCE_REMOVE;
}

}  // namespace

void _doldur(MektupGovdesi* g, metin::GovdeBelgesi belge) {
  _dolumu_durdur(g);
  GovdeDurum& d = *g->d;
  d.sekil.tablolar = belge.tablolar;
  d.dolum.belge = std::move(belge);
  d.dolum.blok = 0;
  if (!ekle(g, ILK)) return bitir(g);
  // After the view's own layout work (which runs at a higher priority) and
  // after drawing: each call adds only what fits in a few milliseconds.
  d.dolum.kaynak = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, adim, g, nullptr);
}

void _dolumu_durdur(MektupGovdesi* g) {
  if (g->d->dolum.kaynak) g_source_remove(g->d->dolum.kaynak);
  g->d->dolum.kaynak = 0;
  g->d->dolum.bolucu.reset();
  g->d->dolum.belge.bloklar.clear();
}

bool mektup_govdesi_doldu(MektupGovdesi* g) { return bitti(*g->d); }

}  // namespace vardelin::posta
