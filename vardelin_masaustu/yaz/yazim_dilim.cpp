#include "vardelin_masaustu/yaz/yazim_dilim.hpp"

#include <algorithm>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::yaz {
namespace {

constexpr const char* ANAHTAR = "vardelin-yazim-dilim";
// The name libspelling looks up in the tag table.
constexpr const char* ETIKET_ADI = "gtksourceview:context-classes:no-spell-check";

struct Dilim {
  GtkTextBuffer* tampon = nullptr;  // not held: this state is the buffer's data
  GtkTextTag* etiket = nullptr;     // held by the buffer's tag table
  guint zamanlayici = 0;
  bool uzun_var = false;
  void (*degisince)(GtkTextBuffer*, gpointer) = nullptr;
  gpointer veri = nullptr;
};

Dilim* dilim(GtkTextBuffer* b) { return static_cast<Dilim*>(g_object_get_data(G_OBJECT(b), ANAHTAR)); }

void satir_araligi(GtkTextBuffer* b, int n, GtkTextIter* bas, GtkTextIter* son) {
  gtk_text_buffer_get_iter_at_line(b, bas, n);
  *son = *bas;
  if (!gtk_text_iter_ends_line(son)) gtk_text_iter_forward_to_line_end(son);
}

bool uzun_mu(const GtkTextIter& bas, const GtkTextIter& son) {
  return gtk_text_iter_get_offset(&son) - gtk_text_iter_get_offset(&bas) > UZUN_SATIR;
}

// Whether any character of bas..son is under the tag.
bool ortulu_mu(const Dilim& d, const GtkTextIter& bas, const GtkTextIter& son) {
  if (gtk_text_iter_has_tag(&bas, d.etiket)) return true;
  GtkTextIter i = bas;
  return gtk_text_iter_forward_to_tag_toggle(&i, d.etiket) && gtk_text_iter_compare(&i, &son) < 0;
}

// Whether all of bas..son is under the tag.
bool tam_ortulu(const Dilim& d, const GtkTextIter& bas, const GtkTextIter& son) {
  if (!gtk_text_iter_has_tag(&bas, d.etiket)) return false;
  GtkTextIter i = bas;
  return !gtk_text_iter_forward_to_tag_toggle(&i, d.etiket) || gtk_text_iter_compare(&i, &son) >= 0;
}

void uzun_var_ata(Dilim& d, bool var) {
  if (d.uzun_var == var) return;
  d.uzun_var = var;
  if (d.degisince) d.degisince(d.tampon, d.veri);
}

gboolean adim(gpointer veri) noexcept;

void baslat(Dilim& d) {
  if (!d.zamanlayici) d.zamanlayici = g_timeout_add_full(G_PRIORITY_LOW, DILIM_ARALIGI, adim, &d, nullptr);
}

// One step: lines under the tag, from the first, let go up to DILIM
// characters; long ones stay. The last step also finds whether any long
// line is left. (A change of tags invalidates every iterator: lines are
// found again by number.)
bool birak(Dilim& d) {
  GtkTextIter i;
  gtk_text_buffer_get_start_iter(d.tampon, &i);
  int birakilan = 0;
  bool uzun = false;
  for (;;) {
    if (!gtk_text_iter_has_tag(&i, d.etiket) && !gtk_text_iter_forward_to_tag_toggle(&i, d.etiket)) break;
    const int satir = gtk_text_iter_get_line(&i);
    GtkTextIter bas, son;
    satir_araligi(d.tampon, satir, &bas, &son);
    if (uzun_mu(bas, son)) {
      uzun = true;
    } else {
      if (birakilan >= DILIM) return true;
      GtkTextIter sonraki = son;
      gtk_text_iter_forward_line(&sonraki);
      birakilan += gtk_text_iter_get_offset(&sonraki) - gtk_text_iter_get_offset(&bas);
      gtk_text_buffer_remove_tag(d.tampon, d.etiket, &bas, &sonraki);
    }
    if (satir + 1 >= gtk_text_buffer_get_line_count(d.tampon)) break;
    gtk_text_buffer_get_iter_at_line(d.tampon, &i, satir + 1);
  }
  uzun_var_ata(d, uzun);
  return false;
}

gboolean adim(gpointer veri) noexcept {
  auto* d = static_cast<Dilim*>(veri);
  try {
    if (birak(*d)) return G_SOURCE_CONTINUE;
  } catch (...) {
    gobj::kacan_hata();
  }
  d->zamanlayici = 0;
  return G_SOURCE_REMOVE;
}

void sil(gpointer veri) noexcept {
  auto* d = static_cast<Dilim*>(veri);
  if (d->zamanlayici) g_source_remove(d->zamanlayici);
  delete d;
}

void ortu(Dilim& d, GtkTextIter bas, GtkTextIter son) {
  gtk_text_buffer_apply_tag(d.tampon, d.etiket, &bas, &son);
  baslat(d);
}

}  // namespace

void dilim_bagla(GtkTextBuffer* b) {
  auto* d = new Dilim;
  d->tampon = b;
  d->etiket = gtk_text_buffer_create_tag(b, ETIKET_ADI, nullptr);
  g_object_set_data_full(G_OBJECT(b), ANAHTAR, d, sil);
  dilim_satirlar(b, 0, gtk_text_buffer_get_line_count(b) - 1);
}

void dilim_satirlar(GtkTextBuffer* b, int ilk, int son) {
  Dilim* d = dilim(b);
  if (!d) return;
  son = std::min(son, gtk_text_buffer_get_line_count(b) - 1);
  ilk = std::max(ilk, 0);
  if (ilk > son) return;
  GtkTextIter bas, sonu, x;
  satir_araligi(b, ilk, &bas, &x);
  satir_araligi(b, son, &x, &sonu);
  if (gtk_text_iter_get_offset(&sonu) - gtk_text_iter_get_offset(&bas) > DILIM) return ortu(*d, bas, sonu);
  bool uzun = false;
  for (int n = ilk; n <= son; ++n) {
    GtkTextIter s1, s2;
    satir_araligi(b, n, &s1, &s2);
    if (uzun_mu(s1, s2)) {
      // What is typed into a long line comes without the tag.
      if (!tam_ortulu(*d, s1, s2)) gtk_text_buffer_apply_tag(b, d->etiket, &s1, &s2);
      uzun = true;
    } else if (ortulu_mu(*d, s1, s2)) {
      baslat(*d);  // no longer long, or a slice still to come: the steps let it go
    }
  }
  if (uzun)
    uzun_var_ata(*d, true);
  else if (d->uzun_var)
    baslat(*d);  // a long line may have gone: the steps find out
}

void dilim_yeniden_denet(GtkTextBuffer* b, int ilk, int son) {
  Dilim* d = dilim(b);
  if (!d) return;
  son = std::min(son, gtk_text_buffer_get_line_count(b) - 1);
  for (int n = std::max(ilk, 0); n <= son; ++n) {
    GtkTextIter s1, s2;
    satir_araligi(b, n, &s1, &s2);
    if (uzun_mu(s1, s2) || ortulu_mu(*d, s1, s2)) continue;  // unchecked, or checked when its slice comes
    // Put under the tag and let go at once: libspelling checks the line anew.
    gtk_text_buffer_apply_tag(b, d->etiket, &s1, &s2);
    satir_araligi(b, n, &s1, &s2);
    gtk_text_buffer_remove_tag(b, d->etiket, &s1, &s2);
  }
}

void dilim_hepsini(GtkTextBuffer* b) {
  Dilim* d = dilim(b);
  if (!d) return;
  GtkTextIter bas, son;
  gtk_text_buffer_get_bounds(b, &bas, &son);
  if (gtk_text_iter_get_offset(&son) > DILIM) ortu(*d, bas, son);
}

GtkTextTag* dilim_etiketi(GtkTextBuffer* b) {
  Dilim* d = dilim(b);
  return d ? d->etiket : nullptr;
}

bool uzun_satir_var(GtkTextBuffer* b) {
  Dilim* d = dilim(b);
  return d && d->uzun_var;
}

void dilim_degisince(GtkTextBuffer* b, void (*f)(GtkTextBuffer*, gpointer), gpointer veri) {
  if (Dilim* d = dilim(b)) {
    d->degisince = f;
    d->veri = veri;
  }
}

}  // namespace vardelin::yaz
