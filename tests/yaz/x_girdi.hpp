// Real key presses and clicks through the X server (the XTest extension of
// Xvfb): they reach GTK the way a keyboard's and a mouse's do, through GDK's
// own event handling.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <initializer_list>
#include <string>

namespace vardelin::test {

// Gives the X keyboard focus to the window of `w`, as a window manager does
// for the window the user works in (Xvfb has none, and the focus may still
// name a window an earlier test closed).
void klavye_odagi(GtkWidget* w);

// Presses and releases Ctrl with the key of `tus` (a keysym such as GDK_KEY_v).
void ctrl_bas(guint tus);

// The same into the window of `hedef`: it is raised and given the X input
// focus first. Test programs that CTest runs side by side share one X
// server, where keys otherwise go to whichever window is under the pointer.
void ctrl_bas(GtkWidget* hedef, guint tus);

// Presses and releases the key `tus` (a keysym), Shift held with it when
// `shift`.
void tus_bas(guint tus, bool shift = false);

// Types the UTF-8 text `metin` key by key. A character that the keyboard map
// has no key for (Turkish letters on Xvfb's default map) is put on a spare
// key first, as a layout switch would.
void yaz_bas(const char* metin);

// Clicks the primary button at the centre of `w` (a widget on screen, in a
// window or a popover).
void fare_tikla(GtkWidget* w);

// Clicks button `dugme` (1 primary, 3 secondary) at (x, y) of `w`.
void fare_tikla(GtkWidget* w, double x, double y, unsigned dugme);
// A left click in the middle of `w` while the modifier keys `tutulan`
// (keysyms such as XK_Control_L) are held.
void fare_tikla_tutarak(GtkWidget* w, std::initializer_list<guint> tutulan);

// Whether the X server shows the surface of `w` (a window or a popover).
bool x_gorunur(GtkWidget* w);

// The X server's picture of the window of `w` with what is open over it
// (popovers, menus), as a PNG at `yol` (its folder is made). How many
// distinct colours it has: a blank picture has one or two.
std::size_t x_ekran_kaydet(GtkWidget* w, const std::string& yol);

}  // namespace vardelin::test
