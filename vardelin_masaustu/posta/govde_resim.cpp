// The places of the message's own pictures in the body's buffer, and the
// line above the body that counts the images not loaded.
#include <string>

#include "vardelin_masaustu/metin/govde_resmi.hpp"
#include "vardelin_masaustu/posta/govde_ic.hpp"

namespace vardelin::posta {

namespace {

constexpr gunichar YER = 0xFFFC;

void notu_yaz(MektupGovdesi* g) {
  auto not_ = g->d->resim.notu.al();
  if (!not_) return;
  const int n = g->d->resim.yuklenmeyen;
  gtk_widget_set_visible(not_.get(), n > 0);
  if (n > 0)
    gtk_label_set_text(GTK_LABEL(not_.get()), ("Bu iletideki " + std::to_string(n) + " resim yüklenmedi.").c_str());
}

}  // namespace

void _resim_yerleri(MektupGovdesi* g, int taban) {
  GovdeDurum& d = *g->d;
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_offset(tampon, &it, taban);
  while (!gtk_text_iter_is_end(&it)) {
    if (gtk_text_iter_get_char(&it) != YER &&
        !gtk_text_iter_forward_find_char(
            &it, [](gunichar c, gpointer) -> gboolean { return c == YER; }, nullptr, nullptr))
      break;
    // A place beyond the pictures listed cannot come from the conversion,
    // which removes the body's own U+FFFC; it is left as it is.
    if (d.resim.yerler.size() < d.resim.liste.size()) {
      GtkTextMark* m = gtk_text_buffer_create_mark(tampon, nullptr, &it, TRUE);
      d.resim.yerler.push_back(m);
      if (d.resim.kanca) {
        d.resim.kanca(g, d.resim.yerler.size() - 1, m);
        // The hook changed the buffer, which ends every iterator into it.
        gtk_text_buffer_get_iter_at_mark(tampon, &it, m);
      }
    }
    gtk_text_iter_forward_char(&it);
  }
}

const std::vector<metin::GovdeResmi>& mektup_govdesi_resimleri(MektupGovdesi* g) { return g->d->resim.liste; }

void mektup_govdesi_resim_kancasi(MektupGovdesi* g, ResimKancasi kanca) {
  g->d->resim.kanca = std::move(kanca);
  if (!g->d->resim.kanca) return;
  // A copy: the hook may put in what calls it again for a later piece.
  const std::vector<GtkTextMark*> yerler = g->d->resim.yerler;
  for (std::size_t i = 0; i < yerler.size(); ++i) g->d->resim.kanca(g, i, yerler[i]);
}

// The count starts with the images of the body that would be loaded from
// elsewhere (the document's yuklenmeyen_resim: every <img> but the
// message's own pictures, hidden images and tracking pixels); the pictures
// of the message itself that cannot be shown are added by whoever tries to
// show them (mektup_govdesi_yuklenmeyen_ekle).
GtkWidget* mektup_govdesi_resim_notu(MektupGovdesi* g) {
  GtkWidget* l = gtk_label_new(nullptr);
  gtk_label_set_xalign(GTK_LABEL(l), 0);
  gtk_label_set_wrap(GTK_LABEL(l), TRUE);
  gtk_widget_add_css_class(l, "caption");
  gtk_widget_add_css_class(l, "dim-label");
  gtk_widget_add_css_class(l, "resim-notu");
  g->d->resim.notu = gobj::ZayifRef<GtkWidget>(l);
  notu_yaz(g);
  return l;
}

void mektup_govdesi_yuklenmeyen_ekle(MektupGovdesi* g, int sayi) {
  g->d->resim.yuklenmeyen += sayi;
  notu_yaz(g);
}

}  // namespace vardelin::posta
