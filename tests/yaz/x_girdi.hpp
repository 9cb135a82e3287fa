// Real input through the X server (the XTest extension of Xvfb): key presses
// and pointer moves reach GTK the way a keyboard's and a mouse's do, through
// GDK's own event handling.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::test {

// Presses and releases Ctrl with the key of `tus` (a keysym such as GDK_KEY_v).
void ctrl_bas(guint tus);

// Where the centre of `w` is on the X screen.
bool ekran_ortasi(GtkWidget* w, int& x, int& y);

void imlec_gotur(int x, int y);
void fare_dugmesi(bool bas);  // the first mouse button down or up

}  // namespace vardelin::test
