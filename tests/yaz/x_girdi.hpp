// Real key presses and clicks through the X server (the XTest extension of
// Xvfb): they reach GTK the way a keyboard's and a mouse's do, through GDK's
// own event handling.
#pragma once

#include <gtk/gtk.h>

#include <initializer_list>

namespace vardelin::test {

// Presses and releases Ctrl with the key of `tus` (a keysym such as GDK_KEY_v).
void ctrl_bas(guint tus);
// Presses and releases `tus` while the modifier keys `tutulan` (keysyms such
// as GDK_KEY_Shift_L) are held.
void tus_bas(guint tus, std::initializer_list<guint> tutulan = {});
// A left click in the middle of `w` while the modifier keys `tutulan` are
// held. The window must stand at the screen's origin (no window manager).
void fare_tikla(GtkWidget* w, std::initializer_list<guint> tutulan = {});

// The same into the window of `hedef`: it is raised and given the X input
// focus first. Test programs that CTest runs side by side share one X
// server, where keys otherwise go to whichever window is under the pointer.
void ctrl_bas(GtkWidget* hedef, guint tus);

}  // namespace vardelin::test
