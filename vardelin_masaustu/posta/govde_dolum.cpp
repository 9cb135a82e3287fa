// Filling the body in: the first pieces at once, the rest a few milliseconds
// at a time from an idle callback, so that the top of a huge message is on
// screen at once and the window keeps running while the rest comes in. The
// pieces come from metin::IsaretBolucu; its soft cuts become line ends that
// are hidden, so the view lays out short paragraphs while the text (what
// selection, copying and gtk_text_buffer_get_text without hidden characters
// give) stays the message's own.
#include <glib.h>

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

void parca_ekle(MektupGovdesi* g, const metin::IsaretParcasi& p) {
  GovdeDurum& d = *g->d;
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  const int taban = gtk_text_buffer_get_char_count(tampon);
  GtkTextIter son;
  gtk_text_buffer_get_end_iter(tampon, &son);
  gtk_text_buffer_insert_markup(tampon, &son, metin::linkleri_cikar(p.isaret).c_str(), -1);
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
}

// Adds pieces until the budget is spent; whether any are left.
bool ekle(MektupGovdesi* g, Butce butce) {
  const gint64 son = g_get_monotonic_time() + butce.us;
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  const int sinir = gtk_text_buffer_get_char_count(tampon) + butce.karakter;
  metin::IsaretParcasi p;
  while (g->d->bolucu->sonraki(p)) {
    parca_ekle(g, p);
    if (g_get_monotonic_time() >= son || gtk_text_buffer_get_char_count(tampon) >= sinir) break;
  }
  return !g->d->bolucu->bitti();
}

gboolean adim(gpointer veri) {
  auto* g = static_cast<MektupGovdesi*>(veri);
  try {
    if (ekle(g, ADIM)) return G_SOURCE_CONTINUE;
  } catch (...) {
    gobj::kacan_hata();
  }
  g->d->dolum = 0;
  g->d->bolucu.reset();
  app::bellegi_birak();
  return G_SOURCE_REMOVE;
}

}  // namespace

void _doldur(MektupGovdesi* g, std::string isaret) {
  _dolumu_durdur(g);
  g->d->bolucu = std::make_unique<metin::IsaretBolucu>(std::move(isaret), PARCA);
  if (!ekle(g, ILK)) {
    g->d->bolucu.reset();
    app::bellegi_birak();
    return;
  }
  // After the view's own layout work (which runs at a higher priority) and
  // after drawing: each call adds only what fits in a few milliseconds.
  g->d->dolum = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, adim, g, nullptr);
}

void _dolumu_durdur(MektupGovdesi* g) {
  if (g->d->dolum) g_source_remove(g->d->dolum);
  g->d->dolum = 0;
  g->d->bolucu.reset();
}

bool mektup_govdesi_doldu(MektupGovdesi* g) { return !g->d->bolucu; }

}  // namespace vardelin::posta
