// A style sheet that a screen adds to the display once, the first time one
// of its widgets is built, instead of a provider on each widget.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::widgets {

// Loads `css` for the display of `w` at `oncelik`, once per `anahtar`.
void ekran_stili(GtkWidget* w, const char* anahtar, const char* css, guint oncelik);

}  // namespace vardelin::widgets
