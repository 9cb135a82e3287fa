#include "vardelin_masaustu/widgets/govdeli_sayfa.hpp"

#include <algorithm>
#include <cmath>

#include "vardelin_masaustu/gobj.hpp"

namespace {

enum Ozellik { OZ_0, OZ_HADJ, OZ_VADJ, OZ_HPOL, OZ_VPOL };

struct Durum {
  GtkWidget* ust = nullptr;
  GtkTextView* govde = nullptr;
  GtkWidget* alt = nullptr;
  int aralik = 0;
  GtkAdjustment* yatay = nullptr;  // the page's adjustments, given by the scrolled window
  GtkAdjustment* dikey = nullptr;
  GtkScrollablePolicy yatay_kip = GTK_SCROLL_MINIMUM, dikey_kip = GTK_SCROLL_MINIMUM;
  GtkAdjustment* ic = nullptr;   // the text view's own vertical adjustment
  double verilen = 0;            // the value the page last gave `ic`
  bool yerlesiyor = false;       // the page itself is changing `ic`
  int govde_y = 0, govde_h = 0;  // the text's slot in page coordinates
  gulong odak_izi = 0;
  GtkRoot* kok = nullptr;
};

Durum& durum(GovdeliSayfa* s);

}  // namespace

struct _GovdeliSayfa {
  GtkWidget parent_instance;
  Durum* d;
};

G_DEFINE_FINAL_TYPE_WITH_CODE(GovdeliSayfa, govdeli_sayfa, GTK_TYPE_WIDGET,
                              G_IMPLEMENT_INTERFACE(GTK_TYPE_SCROLLABLE, nullptr))

namespace {

Durum& durum(GovdeliSayfa* s) { return *s->d; }

int en_dar(GtkWidget* w) {
  int en_az = 0;
  gtk_widget_measure(w, GTK_ORIENTATION_HORIZONTAL, -1, &en_az, nullptr, nullptr, nullptr);
  return en_az;
}

// The height for `genislik` (-1: any width), never asked below the widget's
// narrowest.
int dogal_yukseklik(GtkWidget* w, int genislik) {
  if (!w || !gtk_widget_get_visible(w)) return 0;
  if (genislik >= 0) genislik = std::max(genislik, en_dar(w));
  int en_az = 0, dogal = 0;
  gtk_widget_measure(w, GTK_ORIENTATION_VERTICAL, genislik, &en_az, &dogal, nullptr, nullptr);
  return std::max(en_az, dogal);
}

// The height of the text as laid out so far (lines not laid out yet count
// with what the view estimates for them).
int metin_yuksekligi(GtkTextView* tv, int genislik) { return dogal_yukseklik(GTK_WIDGET(tv), genislik); }

void ic_deger_ver(Durum& d, double deger) {
  d.verilen = deger;
  gtk_adjustment_set_value(d.ic, deger);
}

void dikey_ayarla(GovdeliSayfa* s, double deger) {
  Durum& d = durum(s);
  if (!d.dikey) return;
  const double ust = gtk_adjustment_get_upper(d.dikey) - gtk_adjustment_get_page_size(d.dikey);
  gtk_adjustment_set_value(d.dikey, std::clamp(deger, 0.0, std::max(0.0, ust)));
}

// The text view scrolled itself: the page follows by the same amount.
void ic_degisti(GovdeliSayfa* s) {
  Durum& d = durum(s);
  if (d.yerlesiyor || !d.dikey) return;
  const double yeni = gtk_adjustment_get_value(d.ic);
  const double fark = yeni - d.verilen;
  d.verilen = yeni;
  if (std::abs(fark) >= 0.5) dikey_ayarla(s, gtk_adjustment_get_value(d.dikey) + fark);
}

// Scrolls the page so that [y, y + h) of it shows; a part taller than the
// page shows its edge nearest to where the page was.
void goster(GovdeliSayfa* s, double y, double h) {
  Durum& d = durum(s);
  if (!d.dikey) return;
  const double v = gtk_adjustment_get_value(d.dikey);
  const double boy = gtk_adjustment_get_page_size(d.dikey);
  if (y < v && y + h > v + boy) return;
  if (y < v)
    dikey_ayarla(s, std::max(y, y + h - boy));
  else if (y + h > v + boy)
    dikey_ayarla(s, std::min(y, y + h - boy));
}

void odak_degisti(GovdeliSayfa* s, GtkRoot* kok) {
  Durum& d = durum(s);
  GtkWidget* odak = gtk_root_get_focus(kok);
  if (!odak || !d.dikey || !gtk_widget_is_ancestor(odak, GTK_WIDGET(s))) return;
  const double v = gtk_adjustment_get_value(d.dikey);
  if (odak == GTK_WIDGET(d.govde) || gtk_widget_is_ancestor(odak, GTK_WIDGET(d.govde))) {
    // The text scrolls itself to what it selects; the page only brings it
    // back into view when none of it shows.
    const double boy = gtk_adjustment_get_page_size(d.dikey);
    if (d.govde_y + d.govde_h <= v || d.govde_y >= v + boy) goster(s, d.govde_y, d.govde_h);
    return;
  }
  graphene_rect_t r;
  if (!gtk_widget_compute_bounds(odak, GTK_WIDGET(s), &r)) return;
  goster(s, v + static_cast<double>(r.origin.y), static_cast<double>(r.size.height));
}

void ayar_birak(GovdeliSayfa* s, GtkAdjustment*& a) {
  if (!a) return;
  g_signal_handlers_disconnect_by_data(a, s);
  g_object_unref(a);
  a = nullptr;
}

void ayar_koy(GovdeliSayfa* s, GtkAdjustment*& yer, GtkAdjustment* a) {
  if (a && a == yer) return;
  ayar_birak(s, yer);
  yer = a ? a : gtk_adjustment_new(0, 0, 0, 0, 0, 0);
  g_object_ref_sink(yer);
  g_signal_connect_swapped(yer, "value-changed", G_CALLBACK(gtk_widget_queue_allocate), s);
  gtk_widget_queue_allocate(GTK_WIDGET(s));
}

void govdeli_sayfa_set_property(GObject* o, guint kimlik, const GValue* deger, GParamSpec* ps) {
  auto* s = VARDELIN_GOVDELI_SAYFA(o);
  Durum& d = durum(s);
  switch (kimlik) {
    case OZ_HADJ:
      ayar_koy(s, d.yatay, GTK_ADJUSTMENT(g_value_get_object(deger)));
      break;
    case OZ_VADJ:
      ayar_koy(s, d.dikey, GTK_ADJUSTMENT(g_value_get_object(deger)));
      break;
    case OZ_HPOL:
      d.yatay_kip = static_cast<GtkScrollablePolicy>(g_value_get_enum(deger));
      break;
    case OZ_VPOL:
      d.dikey_kip = static_cast<GtkScrollablePolicy>(g_value_get_enum(deger));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(o, kimlik, ps);
  }
}

void govdeli_sayfa_get_property(GObject* o, guint kimlik, GValue* deger, GParamSpec* ps) {
  Durum& d = durum(VARDELIN_GOVDELI_SAYFA(o));
  switch (kimlik) {
    case OZ_HADJ:
      g_value_set_object(deger, d.yatay);
      break;
    case OZ_VADJ:
      g_value_set_object(deger, d.dikey);
      break;
    case OZ_HPOL:
      g_value_set_enum(deger, d.yatay_kip);
      break;
    case OZ_VPOL:
      g_value_set_enum(deger, d.dikey_kip);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(o, kimlik, ps);
  }
}

void govdeli_sayfa_measure(GtkWidget* w, GtkOrientation yon, int boy, int* en_az, int* dogal, int*, int*) {
  Durum& d = durum(VARDELIN_GOVDELI_SAYFA(w));
  *en_az = *dogal = 0;
  if (yon == GTK_ORIENTATION_HORIZONTAL) {
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) {
      int a = 0, n = 0;
      gtk_widget_measure(c, yon, -1, &a, &n, nullptr, nullptr);
      *en_az = std::max(*en_az, a);
      *dogal = std::max(*dogal, n);
    }
    return;
  }
  // Scrolled, the page asks for no height of its own; its natural height is
  // all of it.
  const int g = boy;
  *dogal = dogal_yukseklik(d.ust, g) + d.aralik + metin_yuksekligi(d.govde, g) + dogal_yukseklik(d.alt, g);
}

void govdeli_sayfa_size_allocate(GtkWidget* w, int genislik, int yukseklik, int) {
  auto* s = VARDELIN_GOVDELI_SAYFA(w);
  Durum& d = durum(s);
  const int ust_h = dogal_yukseklik(d.ust, genislik);
  const int alt_h = dogal_yukseklik(d.alt, genislik);
  d.govde_y = ust_h + d.aralik;
  const double v = d.dikey ? std::max(0.0, gtk_adjustment_get_value(d.dikey)) : 0.0;
  const int kayma = static_cast<int>(std::lround(v));

  // The text gets the part of its slot that is on screen. What it measures
  // before that may be short of what it has (its lines get laid out when it
  // is allocated), so it first gets all of the screen below its top, then
  // only what its text fills.
  d.yerlesiyor = true;
  double kendi = 0;
  const int bas = std::max(d.govde_y, kayma);
  auto yerles = [&](int h) {
    const int ic_deger = std::max(0, kayma - d.govde_y);
    const int ust_sinir = std::max(ic_deger + h, metin_yuksekligi(d.govde, genislik));
    gtk_adjustment_configure(d.ic, ic_deger, 0, ust_sinir, gtk_adjustment_get_step_increment(d.ic),
                             gtk_adjustment_get_page_increment(d.ic), h);
    const GtkAllocation a{0, std::min(bas, kayma + yukseklik) - kayma, genislik, h};
    gtk_widget_size_allocate(GTK_WIDGET(d.govde), &a, -1);
    // A scroll the view had waiting (to a mark) is done as it is
    // allocated; unless the value only went down to the view's limit, the
    // page follows it.
    const double simdi = gtk_adjustment_get_value(d.ic);
    const double sinir = gtk_adjustment_get_upper(d.ic) - gtk_adjustment_get_page_size(d.ic);
    if (std::abs(simdi - ic_deger) >= 0.5 && ic_deger <= sinir + 0.5) kendi += simdi - ic_deger;
    ic_deger_ver(d, ic_deger);
  };
  const bool yukarida = kayma - d.govde_y >= metin_yuksekligi(d.govde, genislik);
  const int h = yukarida ? 0 : std::max(0, kayma + yukseklik - bas);
  yerles(h);
  d.govde_h = metin_yuksekligi(d.govde, genislik);
  const int gercek = std::clamp(d.govde_y + d.govde_h - bas, 0, h);
  if (gercek != h) yerles(gercek);
  d.yerlesiyor = false;

  if (d.ust) {
    const GtkAllocation a{0, -kayma, genislik, ust_h};
    gtk_widget_size_allocate(d.ust, &a, -1);
  }
  if (d.alt) {
    const GtkAllocation a{0, d.govde_y + d.govde_h - kayma, genislik, alt_h};
    gtk_widget_size_allocate(d.alt, &a, -1);
  }
  if (d.yatay) gtk_adjustment_configure(d.yatay, 0, 0, genislik, genislik * 0.1, genislik * 0.9, genislik);
  if (d.dikey) {
    const double toplam = std::max<double>(yukseklik, d.govde_y + d.govde_h + alt_h);
    gtk_adjustment_configure(d.dikey, std::min(v, toplam - yukseklik), 0, toplam, yukseklik * 0.1, yukseklik * 0.9,
                             yukseklik);
  }
  if (kendi != 0) dikey_ayarla(s, v + kendi);
}

void govdeli_sayfa_root(GtkWidget* w) {
  GTK_WIDGET_CLASS(govdeli_sayfa_parent_class)->root(w);
  auto* s = VARDELIN_GOVDELI_SAYFA(w);
  Durum& d = durum(s);
  d.kok = gtk_widget_get_root(w);
  d.odak_izi = g_signal_connect_swapped(d.kok, "notify::focus-widget",
                                        G_CALLBACK(+[](GovdeliSayfa* sayfa, GParamSpec*, GObject*) {
                                          if (GtkRoot* k = durum(sayfa).kok) odak_degisti(sayfa, k);
                                        }),
                                        s);
}

void govdeli_sayfa_unroot(GtkWidget* w) {
  Durum& d = durum(VARDELIN_GOVDELI_SAYFA(w));
  if (d.kok && d.odak_izi) g_signal_handler_disconnect(d.kok, d.odak_izi);
  d.kok = nullptr;
  d.odak_izi = 0;
  GTK_WIDGET_CLASS(govdeli_sayfa_parent_class)->unroot(w);
}

void govdeli_sayfa_dispose(GObject* o) {
  auto* s = VARDELIN_GOVDELI_SAYFA(o);
  Durum& d = durum(s);
  while (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(s))) gtk_widget_unparent(c);
  d.ust = d.alt = nullptr;
  d.govde = nullptr;
  ayar_birak(s, d.yatay);
  ayar_birak(s, d.dikey);
  ayar_birak(s, d.ic);
  G_OBJECT_CLASS(govdeli_sayfa_parent_class)->dispose(o);
}

void govdeli_sayfa_finalize(GObject* o) {
  delete VARDELIN_GOVDELI_SAYFA(o)->d;
  G_OBJECT_CLASS(govdeli_sayfa_parent_class)->finalize(o);
}

}  // namespace

static void govdeli_sayfa_class_init(GovdeliSayfaClass* k) {
  GObjectClass* o = G_OBJECT_CLASS(k);
  o->set_property = govdeli_sayfa_set_property;
  o->get_property = govdeli_sayfa_get_property;
  o->dispose = govdeli_sayfa_dispose;
  o->finalize = govdeli_sayfa_finalize;
  g_object_class_override_property(o, OZ_HADJ, "hadjustment");
  g_object_class_override_property(o, OZ_VADJ, "vadjustment");
  g_object_class_override_property(o, OZ_HPOL, "hscroll-policy");
  g_object_class_override_property(o, OZ_VPOL, "vscroll-policy");
  GtkWidgetClass* w = GTK_WIDGET_CLASS(k);
  w->measure = govdeli_sayfa_measure;
  w->size_allocate = govdeli_sayfa_size_allocate;
  w->root = govdeli_sayfa_root;
  w->unroot = govdeli_sayfa_unroot;
}

static void govdeli_sayfa_init(GovdeliSayfa* s) {
  s->d = new Durum;
  gtk_widget_set_overflow(GTK_WIDGET(s), GTK_OVERFLOW_HIDDEN);
}

namespace vardelin::widgets {

GovdeliSayfa* govdeli_sayfa_yeni(GtkWidget* ust, GtkTextView* govde, GtkWidget* alt, int aralik) {
  auto* s = static_cast<GovdeliSayfa*>(g_object_new(VARDELIN_TYPE_GOVDELI_SAYFA, nullptr));
  Durum& d = durum(s);
  d.aralik = aralik;
  // Children in the order the focus goes through them.
  if (ust) gtk_widget_set_parent(ust, GTK_WIDGET(s));
  gtk_widget_set_parent(GTK_WIDGET(govde), GTK_WIDGET(s));
  // The page sizes the text; aligned to its top it would take its measured
  // height, which is short of the text until its lines are laid out.
  gtk_widget_set_valign(GTK_WIDGET(govde), GTK_ALIGN_FILL);
  if (alt) gtk_widget_set_parent(alt, GTK_WIDGET(s));
  d.ust = ust;
  d.govde = govde;
  d.alt = alt;
  d.ic = GTK_ADJUSTMENT(g_object_ref_sink(gtk_adjustment_new(0, 0, 0, 0, 0, 0)));
  gtk_scrollable_set_vadjustment(GTK_SCROLLABLE(govde), d.ic);
  g_signal_connect_swapped(d.ic, "value-changed", G_CALLBACK(+[](GovdeliSayfa* sayfa) { ic_degisti(sayfa); }), s);
  return s;
}

}  // namespace vardelin::widgets
