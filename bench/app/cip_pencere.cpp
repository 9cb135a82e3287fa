// The floor of the start-up benchmark: a bare libadwaita window of the same
// size, with the same first-frame hook as the client.
#include <adwaita.h>

#include "vardelin_masaustu/app/ilk_kare.hpp"

int main(int argc, char** argv) {
  AdwApplication* app = adw_application_new("org.vardelin.CiplakPencere", G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(+[](GApplication* g, gpointer) {
                     GtkWidget* w = adw_application_window_new(GTK_APPLICATION(g));
                     gtk_window_set_title(GTK_WINDOW(w), "Vardelin");
                     gtk_window_set_default_size(GTK_WINDOW(w), 1280, 820);
                     adw_application_window_set_content(ADW_APPLICATION_WINDOW(w), adw_toast_overlay_new());
                     vardelin::app::ilk_kare_olcumu(GTK_WINDOW(w));
                     gtk_window_present(GTK_WINDOW(w));
                   }),
                   nullptr);
  const int sonuc = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return sonuc;
}
