#include "vardelin_masaustu/posta/yerinde_resimler.hpp"

#include <adwaita.h>

#include <algorithm>
#include <string>

#include "vardelin_masaustu/api/resim.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/cid.hpp"

namespace {

struct YerDurum {
  vardelin::gobj::Ref<GdkPaintable> resim;
  int oz_w = 0, oz_h = 0;           // its own size; 0 while not known
  GtkWidget* yer_tutucu = nullptr;  // the dim alt text (a child) once it cannot be shown
  GtkTextView* tv = nullptr;        // the body, whose child this is
  vardelin::gobj::Ref<GtkTextChildAnchor> capa;
  int olculen = -1;            // the width of the body the last measuring used
  guint yeniden = 0;           // the source that measures it again
  GObject* pencere = nullptr;  // the window while it is in one, and the handler on its width
  gulong pencere_izi = 0;
};

}  // namespace

G_BEGIN_DECLS
#define VARDELIN_TYPE_YERINDE_RESIM (yerinde_resim_get_type())
G_DECLARE_FINAL_TYPE(YerindeResim, yerinde_resim, VARDELIN, YERINDE_RESIM, GtkWidget)
G_END_DECLS

struct _YerindeResim {
  GtkWidget parent_instance;
  YerDurum* d;
};

G_DEFINE_FINAL_TYPE(YerindeResim, yerinde_resim, GTK_TYPE_WIDGET)

namespace {

// The narrowest text the page ever gives (one column 360 pixels wide, less
// its margins).
constexpr int EN_DAR_METIN = 360 - 48;

// The width the body gives its text. The text view sizes a child by its
// minimum, which a parent may ask for before the body has its new width
// (the window made narrower, its layout going from three panes to one
// column): the picture never asks for more than the window leaves the page
// now, less the page's margins, and grows to the body's new width once
// that is known.
int bos_genislik(const YerDurum& d) {
  int w = gtk_widget_get_width(GTK_WIDGET(d.tv)) - gtk_text_view_get_left_margin(d.tv) -
          gtk_text_view_get_right_margin(d.tv);
  // Not laid out yet: the pane's widest text.
  if (w <= 0) w = 812;
  GtkRoot* kok = gtk_widget_get_root(GTK_WIDGET(d.tv));
  GtkWidget* sayfa = gtk_widget_get_ancestor(GTK_WIDGET(d.tv), ADW_TYPE_BREAKPOINT_BIN);
  if (kok && GTK_IS_WINDOW(kok) && sayfa && gtk_widget_get_width(sayfa) > 0) {
    int pencere = 0;
    gtk_window_get_default_size(GTK_WINDOW(kok), &pencere, nullptr);
    const int simdiki = gtk_widget_get_width(GTK_WIDGET(kok));
    if (pencere <= 0 || (simdiki > 0 && simdiki < pencere)) pencere = simdiki;
    // The window's frame around the page, as last laid out.
    const int cerceve = std::max(0, simdiki - gtk_widget_get_width(sayfa));
    if (pencere > 0) w = std::min(w, pencere - cerceve - 48);
  }
  return std::max(w, 1);
}

std::pair<int, int> gosterilen(const YerDurum& d) {
  if (d.oz_w <= 0 || d.oz_h <= 0) return {0, 0};
  return vardelin::api::sigdir(d.oz_w, d.oz_h, bos_genislik(d), 0);
}

// The body keeps a child's size with its line: after the child's size
// changed, that line is laid out again (a tag put on and taken off the
// child's place touches it).
void yeniden_olc(YerindeResim* y) {
  YerDurum& d = *y->d;
  gtk_widget_queue_resize(GTK_WIDGET(y));
  if (!d.capa || gtk_text_child_anchor_get_deleted(d.capa.get())) return;
  GtkTextBuffer* b = gtk_text_view_get_buffer(d.tv);
  GtkTextTag* etiket = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(b), "vardelin-resim-olcusu");
  if (!etiket) etiket = gtk_text_buffer_create_tag(b, "vardelin-resim-olcusu", nullptr);
  GtkTextIter bas, son;
  gtk_text_buffer_get_iter_at_child_anchor(b, &bas, d.capa.get());
  son = bas;
  gtk_text_iter_forward_char(&son);
  gtk_text_buffer_apply_tag(b, etiket, &bas, &son);
  gtk_text_buffer_remove_tag(b, etiket, &bas, &son);
}

void yr_measure(GtkWidget* w, GtkOrientation yon, int, int* en_az, int* dogal, int* ta, int* td) {
  YerDurum& d = *VARDELIN_YERINDE_RESIM(w)->d;
  if (d.yer_tutucu) {
    // The text view gives a child its minimum: the alt text asks for the
    // width it would take on one line, at most the body's, and the height
    // it wraps to in that width.
    int l_en_az = 0, l_dogal = 0;
    gtk_widget_measure(d.yer_tutucu, GTK_ORIENTATION_HORIZONTAL, -1, &l_en_az, &l_dogal, nullptr, nullptr);
    const int en = std::max(l_en_az, std::min(l_dogal, bos_genislik(d)));
    if (yon == GTK_ORIENTATION_HORIZONTAL) {
      *en_az = *dogal = en;
    } else {
      gtk_widget_measure(d.yer_tutucu, GTK_ORIENTATION_VERTICAL, en, en_az, dogal, nullptr, nullptr);
      *en_az = *dogal = std::max(*en_az, *dogal);
    }
    *ta = *td = -1;
    return;
  }
  const auto [gw, gh] = gosterilen(d);
  d.olculen = bos_genislik(d);
  *en_az = *dogal = yon == GTK_ORIENTATION_HORIZONTAL ? gw : gh;
}

void yr_size_allocate(GtkWidget* w, int genislik, int yukseklik, int taban) {
  auto* y = VARDELIN_YERINDE_RESIM(w);
  YerDurum& d = *y->d;
  if (d.yer_tutucu) gtk_widget_allocate(d.yer_tutucu, genislik, yukseklik, taban, nullptr);
  // The body got another width (the window or the pane was resized): the
  // picture is measured again for it, once this layout is done.
  if (!d.yer_tutucu && d.oz_w > 0 && d.olculen != bos_genislik(d) && !d.yeniden)
    d.yeniden = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer veri) -> gboolean {
          auto* yr = VARDELIN_YERINDE_RESIM(veri);
          yr->d->yeniden = 0;
          yeniden_olc(yr);
          return G_SOURCE_REMOVE;
        },
        y, nullptr);
}

void yr_snapshot(GtkWidget* w, GtkSnapshot* s) {
  YerDurum& d = *VARDELIN_YERINDE_RESIM(w)->d;
  if (d.resim)
    gdk_paintable_snapshot(d.resim.get(), s, gtk_widget_get_width(w), gtk_widget_get_height(w));
  else if (d.yer_tutucu)
    gtk_widget_snapshot_child(w, d.yer_tutucu, s);
}

}  // namespace

// A window that changes its width lays its children out again from their
// kept measurements: the picture's is dropped first.
static void yr_root(GtkWidget* w) {
  GTK_WIDGET_CLASS(yerinde_resim_parent_class)->root(w);
  YerDurum& d = *VARDELIN_YERINDE_RESIM(w)->d;
  GtkRoot* kok = gtk_widget_get_root(w);
  // Moved to another place of the window (the layout went from three panes
  // to one column): measured anew there.
  gtk_widget_queue_resize(w);
  if (!GTK_IS_WINDOW(kok)) return;
  d.pencere = G_OBJECT(kok);
  d.pencere_izi = vardelin::gobj::baglan(
      kok, "notify::default-width", [w](GObject*, GParamSpec*) { gtk_widget_queue_resize(w); }, w);
}

static void yr_unroot(GtkWidget* w) {
  YerDurum& d = *VARDELIN_YERINDE_RESIM(w)->d;
  if (d.pencere && d.pencere_izi) g_signal_handler_disconnect(d.pencere, d.pencere_izi);
  d.pencere = nullptr;
  d.pencere_izi = 0;
  GTK_WIDGET_CLASS(yerinde_resim_parent_class)->unroot(w);
}

static void yerinde_resim_dispose(GObject* o) {
  YerDurum& d = *VARDELIN_YERINDE_RESIM(o)->d;
  if (d.yeniden) g_source_remove(d.yeniden);
  d.yeniden = 0;
  if (d.yer_tutucu) gtk_widget_unparent(d.yer_tutucu);
  d.yer_tutucu = nullptr;
  G_OBJECT_CLASS(yerinde_resim_parent_class)->dispose(o);
}

static void yerinde_resim_finalize(GObject* o) {
  delete VARDELIN_YERINDE_RESIM(o)->d;
  G_OBJECT_CLASS(yerinde_resim_parent_class)->finalize(o);
}

static void yerinde_resim_class_init(YerindeResimClass* k) {
  G_OBJECT_CLASS(k)->dispose = yerinde_resim_dispose;
  G_OBJECT_CLASS(k)->finalize = yerinde_resim_finalize;
  GTK_WIDGET_CLASS(k)->measure = yr_measure;
  GTK_WIDGET_CLASS(k)->size_allocate = yr_size_allocate;
  GTK_WIDGET_CLASS(k)->snapshot = yr_snapshot;
  GTK_WIDGET_CLASS(k)->root = yr_root;
  GTK_WIDGET_CLASS(k)->unroot = yr_unroot;
  gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(k), GTK_ACCESSIBLE_ROLE_IMG);
  gtk_widget_class_set_css_name(GTK_WIDGET_CLASS(k), "yerinde-resim");
}

static void yerinde_resim_init(YerindeResim* y) { y->d = new YerDurum; }

namespace vardelin::posta {
namespace {

void olmadi(YerindeResim* y, MektupGovdesi* g, const std::string& alt, const std::string& neden) {
  YerDurum& d = *y->d;
  d.resim = {};
  if (!d.yer_tutucu) {
    // As the body shows the images it does not load: the alt text, dim,
    // in brackets; nothing for a picture without one. Plain text, never
    // markup.
    d.yer_tutucu = gtk_label_new(alt.empty() ? "" : ("[" + alt + "]").c_str());
    gtk_widget_add_css_class(d.yer_tutucu, "dim-label");
    gtk_label_set_wrap(GTK_LABEL(d.yer_tutucu), TRUE);
    gtk_widget_set_visible(d.yer_tutucu, !alt.empty());
    gtk_widget_set_parent(d.yer_tutucu, GTK_WIDGET(y));
  }
  if (!neden.empty()) gtk_widget_set_tooltip_text(GTK_WIDGET(y), neden.c_str());
  mektup_govdesi_yuklenmeyen_ekle(g, 1);
  yeniden_olc(y);
}

void yer_ac(MektupGovdesi* g, IletiResimleri* resimler, std::size_t sira, GtkTextMark* yer) {
  const auto& liste = mektup_govdesi_resimleri(g);
  if (sira >= liste.size()) return;
  const metin::GovdeResmi gr = liste[sira];
  GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  GtkTextIter bas, son;
  gtk_text_buffer_get_iter_at_mark(b, &bas, yer);
  son = bas;
  gtk_text_iter_forward_char(&son);
  gtk_text_buffer_delete(b, &bas, &son);
  gtk_text_buffer_get_iter_at_mark(b, &bas, yer);
  auto* y = static_cast<YerindeResim*>(g_object_new(VARDELIN_TYPE_YERINDE_RESIM, nullptr));
  YerDurum& d = *y->d;
  d.tv = GTK_TEXT_VIEW(g);
  d.capa = gobj::Ref<GtkTextChildAnchor>::paylas(gtk_text_buffer_create_child_anchor(b, &bas));
  std::tie(d.oz_w, d.oz_h) = api::oz_boyut(gr.genislik, gr.yukseklik, 0, 0);
  const std::string ad = gr.alt.empty() ? "Resim" : gr.alt;
  gtk_accessible_update_property(GTK_ACCESSIBLE(y), GTK_ACCESSIBLE_PROPERTY_LABEL, ad.c_str(), -1);
  gtk_text_view_add_child_at_anchor(GTK_TEXT_VIEW(g), GTK_WIDGET(y), d.capa.get());

  const auto ek = metin::cid_eki(gr.kaynak, resimler->ekler());
  if (!ek) return olmadi(y, g, gr.alt, "ek yok");
  gobj::ZayifRef<YerindeResim> zayif(y);
  gobj::ZayifRef<MektupGovdesi> govde(g);
  resimler->iste(*ek, [zayif, govde, gr](const IletiResmi& r) {
    auto yr = zayif.al();
    auto gv = govde.al();
    if (!yr || !gv) return;
    if (!r.cozulen.doku) return olmadi(yr.get(), gv.get(), gr.alt, r.cozulen.neden);
    YerDurum& yd = *yr->d;
    yd.resim = gobj::Ref<GdkPaintable>::paylas(GDK_PAINTABLE(r.cozulen.doku.get()));
    std::tie(yd.oz_w, yd.oz_h) = api::oz_boyut(gr.genislik, gr.yukseklik, r.cozulen.genislik, r.cozulen.yukseklik);
    yeniden_olc(yr.get());
  });
}

}  // namespace

void yerinde_resimler_bagla(MektupGovdesi* g, IletiResimleri* resimler) {
  mektup_govdesi_resim_kancasi(
      g, [resimler](MektupGovdesi* gv, std::size_t sira, GtkTextMark* yer) { yer_ac(gv, resimler, sira, yer); });
}

std::size_t yerinde_gelenler(MektupGovdesi* g) {
  std::size_t n = 0;
  for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(g)); c; c = gtk_widget_get_next_sibling(c))
    if (VARDELIN_IS_YERINDE_RESIM(c) &&
        (VARDELIN_YERINDE_RESIM(c)->d->resim || VARDELIN_YERINDE_RESIM(c)->d->yer_tutucu))
      ++n;
  return n;
}

}  // namespace vardelin::posta
