#include "vardelin_masaustu/app/pencere_olcusu.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/store/pencere_olcusu.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::app {
namespace {

// The size of the monitor the window opens on: the one it is on when it
// already has a surface, else the display's first.
std::optional<std::pair<int, int>> ekran_olcusu(GtkWindow* w) {
  GdkDisplay* ekran = gtk_widget_get_display(GTK_WIDGET(w));
  GdkMonitor* m = nullptr;
  if (GdkSurface* yuzey = gtk_native_get_surface(GTK_NATIVE(w))) m = gdk_display_get_monitor_at_surface(ekran, yuzey);
  gobj::Ref<GdkMonitor> ilk;
  if (!m) {
    GListModel* hepsi = gdk_display_get_monitors(ekran);
    if (g_list_model_get_n_items(hepsi) == 0) return std::nullopt;
    ilk = gobj::Ref<GdkMonitor>::al(static_cast<GdkMonitor*>(g_list_model_get_item(hepsi, 0)));
    m = ilk.get();
  }
  GdkRectangle alan{};
  gdk_monitor_get_geometry(m, &alan);
  return std::pair{alan.width, alan.height};
}

store::PencereOlcusu simdiki(GtkWindow* w) {
  store::PencereOlcusu o;
  // The default size follows the window's size as the user changes it,
  // and stays the unmaximized size while the window is maximized.
  gtk_window_get_default_size(w, &o.genislik, &o.yukseklik);
  o.buyutulmus = gtk_window_is_maximized(w);
  return o;
}

// The settings are read and merged on the worker too, one write at a time
// in the order asked: the pool runs tasks side by side.
void yaz(const store::PencereOlcusu& o) {
  static auto sira = std::make_shared<std::mutex>();
  api::run_async(
      [o, s = sira] {
        std::lock_guard kilit(*s);
        store::save_config(store::pencere_kaydi(o));
        return true;
      },
      [](bool) {}, [](const api::Hata&) {});
}

}  // namespace

void pencere_olcusunu_uygula(GtkWindow* w) {
  const store::PencereOlcusu o = store::pencere_olcusu(store::load_config(), ekran_olcusu(w));
  gtk_window_set_default_size(w, o.genislik, o.yukseklik);
  if (o.buyutulmus) gtk_window_maximize(w);
  gobj::baglan(w, "close-request", [](GtkWindow* p) -> gboolean {
    yaz(simdiki(p));
    return FALSE;  // the window closes as usual
  });
}

void pencere_olcusunu_kaydet(GtkApplication* app) {
  if (GtkWindow* w = gtk_application_get_active_window(app)) yaz(simdiki(w));
}

}  // namespace vardelin::app
