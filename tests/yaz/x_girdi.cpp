#include "tests/yaz/x_girdi.hpp"

#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>

// The root has the XTest library but not its development header: the three
// calls used here, as the library exports them.
extern "C" {
int XTestFakeKeyEvent(Display*, unsigned int, int, unsigned long);
int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);
int XTestFakeButtonEvent(Display*, unsigned int, int, unsigned long);
}

namespace vardelin::test {
namespace {

// GTK 4.18 marks its X11 calls deprecated (the backend stays); Xvfb is X11.
Display* x() {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  return gdk_x11_display_get_xdisplay(gdk_display_get_default());
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace

void ctrl_bas(guint tus) {
  Display* d = x();
  const auto ctrl = XKeysymToKeycode(d, XK_Control_L);
  const auto k = XKeysymToKeycode(d, tus);
  XTestFakeKeyEvent(d, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(d, k, True, CurrentTime);
  XTestFakeKeyEvent(d, k, False, CurrentTime);
  XTestFakeKeyEvent(d, ctrl, False, CurrentTime);
  XFlush(d);
}

bool ekran_ortasi(GtkWidget* w, int& ex, int& ey) {
  GtkNative* n = gtk_widget_get_native(w);
  if (!n) return false;
  graphene_point_t orta = GRAPHENE_POINT_INIT(static_cast<float>(gtk_widget_get_width(w)) / 2,
                                              static_cast<float>(gtk_widget_get_height(w)) / 2);
  graphene_point_t ic;
  if (!gtk_widget_compute_point(w, GTK_WIDGET(n), &orta, &ic)) return false;
  double kx = 0, ky = 0;
  gtk_native_get_surface_transform(n, &kx, &ky);
  Window cocuk = 0;
  int rx = 0, ry = 0;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  const Window pencere = gdk_x11_surface_get_xid(gtk_native_get_surface(n));
  G_GNUC_END_IGNORE_DEPRECATIONS
  XTranslateCoordinates(x(), pencere, DefaultRootWindow(x()), static_cast<int>(static_cast<double>(ic.x) + kx),
                        static_cast<int>(static_cast<double>(ic.y) + ky), &rx, &ry, &cocuk);
  ex = rx;
  ey = ry;
  return true;
}

void imlec_gotur(int ex, int ey) {
  XTestFakeMotionEvent(x(), -1, ex, ey, CurrentTime);
  XFlush(x());
}

void fare_dugmesi(bool bas) {
  XTestFakeButtonEvent(x(), 1, bas ? True : False, CurrentTime);
  XFlush(x());
}

}  // namespace vardelin::test
