// The keyboard-shortcuts window (Ctrl+?, "Klavye kısayolları" in the menus),
// built from the shortcuts table.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::app {

// Shows every shortcut of the table, grouped, over the application's
// active window: libadwaita's shortcuts dialog where the library has one,
// GTK's shortcuts window otherwise. Returns the dialog or window shown.
GtkWidget* kisayollari_goster(GtkApplication* app);

}  // namespace vardelin::app
