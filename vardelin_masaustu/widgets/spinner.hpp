// A centred busy spinner that looks the same on every supported libadwaita.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::widgets {

// libadwaita's spinner from 1.6 on, GTK's spinning one before; `boyut` pixels
// square and centred in its space.
GtkWidget* spinner(int boyut = 32);

// The same choice with the libadwaita version given, so both paths are testable.
GtkWidget* spinner_surum(int boyut, unsigned adw_major, unsigned adw_minor);

}  // namespace vardelin::widgets
