/*
 * Adds a style sheet to a widget's display once per key; the provider is stored on the display
 * under that key, and finding it there ends later calls early.
 */
#include "vardelin_masaustu/widgets/ekran_stili.hpp"

namespace vardelin::widgets {

void ekran_stili(GtkWidget* w, const char* anahtar, const char* css, guint oncelik) {
  GdkDisplay* ekran = gtk_widget_get_display(w);
  if (g_object_get_data(G_OBJECT(ekran), anahtar)) return;
  GtkCssProvider* p = gtk_css_provider_new();
  gtk_css_provider_load_from_string(p, css);
  gtk_style_context_add_provider_for_display(ekran, GTK_STYLE_PROVIDER(p), oncelik);
  g_object_set_data_full(G_OBJECT(ekran), anahtar, p, g_object_unref);
}

}  // namespace vardelin::widgets
