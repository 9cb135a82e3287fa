// Work held back until a widget has been on screen: the first frame that
// draws it goes out with what it shows now, and the work comes after it.
#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace vardelin::widgets {

// Runs `fn` on the main loop once a frame that draws `w` has been painted:
// at once when one already was, else after the next one's paint. A widget
// that is never drawn (a window never mapped) runs it after a second all
// the same. Not run when `w` is gone by then.
void boyandiktan_sonra(GtkWidget* w, std::function<void()> fn);

}  // namespace vardelin::widgets
