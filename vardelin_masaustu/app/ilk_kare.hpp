// A measuring hook for the start-up benchmark: with VARDELIN_ILK_KARE set, the
// first frame the window draws prints the time and resident memory and ends
// the program. Without the variable it does nothing.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::app {

void ilk_kare_olcumu(GtkWindow* w);

}  // namespace vardelin::app
