// Real key presses through the X server (the XTest extension of Xvfb): they
// reach GTK the way a keyboard's do, through GDK's own event handling.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::test {

// Presses and releases Ctrl with the key of `tus` (a keysym such as GDK_KEY_v).
void ctrl_bas(guint tus);

}  // namespace vardelin::test
