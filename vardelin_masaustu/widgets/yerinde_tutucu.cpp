#include "vardelin_masaustu/widgets/yerinde_tutucu.hpp"

#include <adwaita.h>

#include <algorithm>

namespace vardelin::widgets {
namespace {

struct Yerinde {
  GtkWidget* olcu = nullptr;              // an ancestor of the holder
  GtkScrolledWindow* kaydirma = nullptr;  // inside the holder
  int ust = -1;                           // the holder's top in `olcu` at its last layout
};

constexpr const char* YERINDE = "vardelin-yerinde";

void olc(GtkWidget* w, GtkOrientation yon, int boy, int* en_az, int* dogal, int* taban1, int* taban2) {
  *en_az = *dogal = 0;
  *taban1 = *taban2 = -1;
  if (GtkWidget* c = gtk_widget_get_first_child(w)) gtk_widget_measure(c, yon, boy, en_az, dogal, taban1, taban2);
}

void yerlestir(GtkWidget* w, int en, int boy, int taban) {
  if (auto* y = static_cast<Yerinde*>(g_object_get_data(G_OBJECT(w), YERINDE))) {
    // The holder's own place is already set when it is laid out.
    graphene_point_t sifir = GRAPHENE_POINT_INIT(0, 0), p;
    const int ust = gtk_widget_compute_point(w, y->olcu, &sifir, &p) ? static_cast<int>(p.y) : -1;
    const int fark = y->ust >= 0 && ust >= 0 ? ust - y->ust : 0;
    y->ust = ust;
    if (fark != 0 && gtk_widget_get_mapped(GTK_WIDGET(y->kaydirma))) {
      // The page shrinks by as much as the list moved down: set together,
      // the new position is not cut to the old page's bounds.
      GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(y->kaydirma);
      const double sayfa = std::max(0.0, gtk_adjustment_get_page_size(a) - fark);
      gtk_adjustment_configure(a, gtk_adjustment_get_value(a) + fark, gtk_adjustment_get_lower(a),
                               gtk_adjustment_get_upper(a), gtk_adjustment_get_step_increment(a),
                               gtk_adjustment_get_page_increment(a), sayfa);
    }
  }
  if (GtkWidget* c = gtk_widget_get_first_child(w)) gtk_widget_allocate(c, en, boy, taban, nullptr);
}

GtkSizeRequestMode kip(GtkWidget*) { return GTK_SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

}  // namespace

GtkWidget* yerinde_tutucu_yeni(GtkWidget* icerik, GtkScrolledWindow* kaydirma, GtkWidget* olcu) {
  GtkWidget* tutucu = adw_bin_new();
  gtk_widget_set_layout_manager(tutucu, gtk_custom_layout_new(kip, olc, yerlestir));
  g_object_set_data_full(G_OBJECT(tutucu), YERINDE, new Yerinde{olcu, kaydirma},
                         [](gpointer v) { delete static_cast<Yerinde*>(v); });
  adw_bin_set_child(ADW_BIN(tutucu), icerik);
  return tutucu;
}

}  // namespace vardelin::widgets
