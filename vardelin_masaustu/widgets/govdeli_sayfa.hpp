// A page that scrolls as one, made of a top part, a long text view and a
// bottom part. Put in a viewport, a text view is allocated its whole height,
// believes all of itself is on screen and lays out and draws every line each
// frame, which makes a huge text freeze the window; here the text view is
// given only the part of it that is on screen and scrolls itself to match,
// so it lays out and draws just that.
#pragma once

#include <gtk/gtk.h>

G_BEGIN_DECLS
#define VARDELIN_TYPE_GOVDELI_SAYFA (govdeli_sayfa_get_type())
G_DECLARE_FINAL_TYPE(GovdeliSayfa, govdeli_sayfa, VARDELIN, GOVDELI_SAYFA, GtkWidget)
G_END_DECLS

namespace vardelin::widgets {

// A scrollable page of `ust`, then `govde` `aralik` pixels below it, then
// `alt` right below the text (either part may be null). The focus moving to
// a widget of the top or bottom part scrolls it into view; the text view's
// own scrolling (keys, selecting past its edge, scrolling to a mark) moves
// the page.
GovdeliSayfa* govdeli_sayfa_yeni(GtkWidget* ust, GtkTextView* govde, GtkWidget* alt, int aralik);

}  // namespace vardelin::widgets
