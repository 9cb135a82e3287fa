#include "tests/yaz/x_girdi.hpp"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

// The root has the XTest library but not its development header: the calls
// used here, as the library exports them.
extern "C" int XTestFakeKeyEvent(Display*, unsigned int, int, unsigned long);
extern "C" int XTestFakeButtonEvent(Display*, unsigned int, int, unsigned long);
extern "C" int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);

namespace vardelin::test {
namespace {

// GTK 4.18 marks its X11 calls deprecated (the backend stays); Xvfb is X11.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
Display* ekran() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }
Window pencere_kimligi(GdkSurface* s) { return gdk_x11_surface_get_xid(s); }
G_GNUC_END_IGNORE_DEPRECATIONS

// The key of a character the map has no key for: an empty key code of its
// own, given that character once. Each has its own key, so a key pressed for
// one is never remapped for another before GTK has read it.
KeyCode ek_tus(Display* d, KeySym ks) {
  static std::map<KeySym, KeyCode> verilen;
  if (auto i = verilen.find(ks); i != verilen.end()) return i->second;
  int en_az = 0, en_cok = 0, sutun = 0;
  XDisplayKeycodes(d, &en_az, &en_cok);
  KeySym* harita = XGetKeyboardMapping(d, static_cast<KeyCode>(en_az), en_cok - en_az + 1, &sutun);
  KeyCode bos = 0;
  for (int k = en_cok; k >= en_az && !bos; --k) {
    bool dolu = false;
    for (int j = 0; j < sutun; ++j) dolu |= harita[(k - en_az) * sutun + j] != NoSymbol;
    if (!dolu) bos = static_cast<KeyCode>(k);
  }
  XFree(harita);
  if (!bos) return 0;
  KeySym iki[2] = {ks, ks};
  XChangeKeyboardMapping(d, bos, 2, iki, 1);
  XSync(d, False);
  verilen[ks] = bos;
  return bos;
}

void bas_birak(Display* d, KeyCode k, bool shift) {
  const KeyCode sh = XKeysymToKeycode(d, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(d, sh, True, CurrentTime);
  XTestFakeKeyEvent(d, k, True, CurrentTime);
  XTestFakeKeyEvent(d, k, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(d, sh, False, CurrentTime);
}

}  // namespace

void klavye_odagi(GtkWidget* w) {
  Display* d = ekran();
  XSetInputFocus(d, pencere_kimligi(gtk_native_get_surface(gtk_widget_get_native(w))), RevertToPointerRoot,
                 CurrentTime);
  XSync(d, False);
}

void ctrl_bas(guint tus) {
  Display* d = ekran();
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

void tus_bas(guint tus, bool shift) {
  Display* d = ekran();
  bas_birak(d, XKeysymToKeycode(d, tus), shift);
  XFlush(d);
}

void yaz_bas(const char* metin) {
  Display* d = ekran();
  for (const char* p = metin; *p; p = g_utf8_next_char(p)) {
    const KeySym ks = gdk_unicode_to_keyval(g_utf8_get_char(p));
    KeyCode k = XKeysymToKeycode(d, ks);
    bool shift = false;
    if (k) {
      int sutun = 0;
      KeySym* s = XGetKeyboardMapping(d, k, 1, &sutun);
      if (sutun < 1 || s[0] != ks) {
        shift = sutun > 1 && s[1] == ks;
        if (!shift) k = 0;
      }
      XFree(s);
    }
    if (!k) k = ek_tus(d, ks);
    bas_birak(d, k, shift);
  }
  XFlush(d);
}

void fare_tikla(GtkWidget* w) { fare_tikla(w, gtk_widget_get_width(w) / 2.0, gtk_widget_get_height(w) / 2.0, 1); }

void fare_tikla(GtkWidget* w, double x0, double y0, unsigned dugme) {
  Display* d = ekran();
  GtkNative* n = gtk_widget_get_native(w);
  graphene_point_t orta = GRAPHENE_POINT_INIT(static_cast<float>(x0), static_cast<float>(y0));
  graphene_point_t yerde;
  if (!gtk_widget_compute_point(w, GTK_WIDGET(n), &orta, &yerde)) return;
  double dx = 0, dy = 0;
  gtk_native_get_surface_transform(n, &dx, &dy);
  int x = 0, y = 0;
  Window cocuk = 0;
  XTranslateCoordinates(d, pencere_kimligi(gtk_native_get_surface(n)), DefaultRootWindow(d),
                        static_cast<int>(static_cast<double>(yerde.x) + dx),
                        static_cast<int>(static_cast<double>(yerde.y) + dy), &x, &y, &cocuk);
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, dugme, True, CurrentTime);
  XTestFakeButtonEvent(d, dugme, False, CurrentTime);
  // The pointer leaves the windows again, as a hand moves on: GTK otherwise
  // keeps the widget under it as the pointer's target until the next motion,
  // past the end of the test.
  // (Not after opening a context menu, which stays under the pointer.)
  if (dugme == 1) {
    XWindowAttributes kok;
    XGetWindowAttributes(d, DefaultRootWindow(d), &kok);
    XTestFakeMotionEvent(d, -1, kok.width - 1, kok.height - 1, CurrentTime);
  }
  XFlush(d);
}

void fare_tikla_tutarak(GtkWidget* w, std::initializer_list<guint> tutulan) {
  Display* d = ekran();
  for (guint t : tutulan) XTestFakeKeyEvent(d, XKeysymToKeycode(d, t), True, CurrentTime);
  XFlush(d);
  fare_tikla(w);
  for (guint t : tutulan) XTestFakeKeyEvent(d, XKeysymToKeycode(d, t), False, CurrentTime);
  XFlush(d);
}

bool x_gorunur(GtkWidget* w) {
  GtkNative* n = gtk_widget_get_native(w);
  GdkSurface* s = n ? gtk_native_get_surface(n) : nullptr;
  if (!s) return false;
  Display* d = ekran();
  XWindowAttributes ozellik;
  return XGetWindowAttributes(d, pencere_kimligi(s), &ozellik) && ozellik.map_state == IsViewable;
}

std::size_t x_ekran_kaydet(GtkWidget* w, const std::string& yol) {
  Display* d = ekran();
  XSync(d, False);  // what GTK has drawn is on the server
  GtkNative* n = gtk_widget_get_native(w);
  const Window pencere = pencere_kimligi(gtk_native_get_surface(n));
  XWindowAttributes ozellik;
  if (!XGetWindowAttributes(d, pencere, &ozellik)) return 0;
  int x = 0, y = 0;
  Window cocuk = 0;
  XTranslateCoordinates(d, pencere, DefaultRootWindow(d), 0, 0, &x, &y, &cocuk);
  // The root window's picture holds the popups over the window too; a menu
  // may reach below the window, so the picture goes down to the screen's end.
  XWindowAttributes kok;
  XGetWindowAttributes(d, DefaultRootWindow(d), &kok);
  XImage* resim = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(ozellik.width),
                            static_cast<unsigned>(std::max(ozellik.height, kok.height - y)), AllPlanes, ZPixmap);
  if (!resim) return 0;
  const int en = resim->width, boy = resim->height;
  std::vector<guchar> veri(static_cast<std::size_t>(en) * boy * 3);
  std::set<unsigned long> renkler;
  for (int j = 0; j < boy; ++j)
    for (int i = 0; i < en; ++i) {
      const unsigned long piksel = XGetPixel(resim, i, j);
      renkler.insert(piksel);
      guchar* p = &veri[(static_cast<std::size_t>(j) * en + i) * 3];
      p[0] = static_cast<guchar>((piksel >> 16) & 0xFF);
      p[1] = static_cast<guchar>((piksel >> 8) & 0xFF);
      p[2] = static_cast<guchar>(piksel & 0xFF);
    }
  XDestroyImage(resim);
  GBytes* baytlar = g_bytes_new(veri.data(), veri.size());
  GdkTexture* doku = gdk_memory_texture_new(en, boy, GDK_MEMORY_R8G8B8, baytlar, static_cast<gsize>(en) * 3);
  g_bytes_unref(baytlar);
  std::filesystem::create_directories(std::filesystem::path(yol).parent_path());
  const bool yazildi = gdk_texture_save_to_png(doku, yol.c_str());
  g_object_unref(doku);
  return yazildi ? renkler.size() : 0;
}

}  // namespace vardelin::test
