#include "tests/yaz/x_girdi.hpp"

#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>

// The root has the XTest library but not its development header: the call
// used here, as the library exports it.
extern "C" int XTestFakeKeyEvent(Display*, unsigned int, int, unsigned long);

namespace vardelin::test {

void ctrl_bas(guint tus) {
  // GTK 4.18 marks its X11 calls deprecated (the backend stays); Xvfb is X11.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  Display* d = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  G_GNUC_END_IGNORE_DEPRECATIONS
  const auto ctrl = XKeysymToKeycode(d, XK_Control_L);
  const auto k = XKeysymToKeycode(d, tus);
  XTestFakeKeyEvent(d, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(d, k, True, CurrentTime);
  XTestFakeKeyEvent(d, k, False, CurrentTime);
  XTestFakeKeyEvent(d, ctrl, False, CurrentTime);
  XFlush(d);
}

void ctrl_bas(GtkWidget* hedef, guint tus) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  Display* d = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  const Window pencere = gdk_x11_surface_get_xid(gtk_native_get_surface(gtk_widget_get_native(hedef)));
  G_GNUC_END_IGNORE_DEPRECATIONS
  XRaiseWindow(d, pencere);
  XSetInputFocus(d, pencere, RevertToParent, CurrentTime);
  ctrl_bas(tus);
}

}  // namespace vardelin::test
