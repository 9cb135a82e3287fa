#include "tests/yaz/x_girdi.hpp"

#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>

// The root has the XTest library but not its development header: the calls
// used here, as the library exports them.
extern "C" int XTestFakeKeyEvent(Display*, unsigned int, int, unsigned long);
extern "C" int XTestFakeButtonEvent(Display*, unsigned int, int, unsigned long);
extern "C" int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);

namespace vardelin::test {
namespace {

Display* ekran() {
  // GTK 4.18 marks its X11 calls deprecated (the backend stays); Xvfb is X11.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  return gdk_x11_display_get_xdisplay(gdk_display_get_default());
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void tut(Display* d, std::initializer_list<guint> tuslar, bool bas) {
  for (guint t : tuslar) XTestFakeKeyEvent(d, XKeysymToKeycode(d, t), bas, CurrentTime);
}

}  // namespace

void ctrl_bas(guint tus) { tus_bas(tus, {XK_Control_L}); }

void tus_bas(guint tus, std::initializer_list<guint> tutulan) {
  Display* d = ekran();
  tut(d, tutulan, true);
  const auto k = XKeysymToKeycode(d, tus);
  XTestFakeKeyEvent(d, k, True, CurrentTime);
  XTestFakeKeyEvent(d, k, False, CurrentTime);
  tut(d, tutulan, false);
  XFlush(d);
}

void fare_tikla(GtkWidget* w, std::initializer_list<guint> tutulan) {
  GtkNative* yerli = gtk_widget_get_native(w);
  double sx = 0, sy = 0;
  gtk_native_get_surface_transform(yerli, &sx, &sy);
  graphene_point_t orta = GRAPHENE_POINT_INIT(static_cast<float>(gtk_widget_get_width(w)) / 2.f,
                                              static_cast<float>(gtk_widget_get_height(w)) / 2.f);
  graphene_point_t p = orta;
  if (!gtk_widget_compute_point(w, GTK_WIDGET(yerli), &orta, &p)) return;
  Display* d = ekran();
  XTestFakeMotionEvent(d, -1, static_cast<int>(static_cast<double>(p.x) + sx),
                       static_cast<int>(static_cast<double>(p.y) + sy), CurrentTime);
  tut(d, tutulan, true);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  tut(d, tutulan, false);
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
