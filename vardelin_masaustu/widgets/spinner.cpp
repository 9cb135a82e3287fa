/*
 * Builds a busy indicator of a given size, from libadwaita or GTK depending on both the headers at
 * build time and the library version passed in.
 */
#include "vardelin_masaustu/widgets/spinner.hpp"

#include <adwaita.h>

namespace vardelin::widgets {

GtkWidget* spinner_surum(int boyut, unsigned adw_major, unsigned adw_minor) {
  GtkWidget* s = nullptr;
#if ADW_CHECK_VERSION(1, 6, 0)
  // Versions 1.6 and 2.0 pass, 1.5 does not and falls through to GTK's spinner.
  if (adw_major > 1 || (adw_major == 1 && adw_minor >= 6)) s = adw_spinner_new();
#else
  (void)adw_major;
  (void)adw_minor;
#endif
  if (!s) {
    s = gtk_spinner_new();
    gtk_spinner_set_spinning(GTK_SPINNER(s), TRUE);
  }
  gtk_widget_set_size_request(s, boyut, boyut);
  gtk_widget_set_halign(s, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(s, GTK_ALIGN_CENTER);
  return s;
}

GtkWidget* spinner(int boyut) {
  return spinner_surum(boyut, adw_get_major_version(), adw_get_minor_version());
}

}  // namespace vardelin::widgets
