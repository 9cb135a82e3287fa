// A holder for a pane's content that keeps a scrolled list where it is on
// screen while bars above the holder come and go (a banner under a header
// bar): when the holder is laid out lower or higher in `olcu` (the widget
// it is measured in) than before, the list of `kaydirma` scrolls by as much
// before its own layout, in the same pass. A scroll made later, when the
// list's viewport reports its new size, would only be laid out a frame
// later. A list shorter than its pane cannot scroll: its rows move with the
// bars.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::widgets {

// A new holder around `icerik`; `kaydirma` is inside `icerik`, the holder
// inside `olcu`.
GtkWidget* yerinde_tutucu_yeni(GtkWidget* icerik, GtkScrolledWindow* kaydirma, GtkWidget* olcu);

}  // namespace vardelin::widgets
