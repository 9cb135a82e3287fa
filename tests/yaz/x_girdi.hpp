// Real key presses through the X server (the XTest extension of Xvfb): they
// reach GTK the way a keyboard's do, through GDK's own event handling.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::test {

// Presses and releases Ctrl with the key of `tus` (a keysym such as GDK_KEY_v).
void ctrl_bas(guint tus);

// The same into the window of `hedef`: it is raised and given the X input
// focus first. Test programs that CTest runs side by side share one X
// server, where keys otherwise go to whichever window is under the pointer.
void ctrl_bas(GtkWidget* hedef, guint tus);

}  // namespace vardelin::test
