#include "vardelin_masaustu/app/ilk_kare.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::app {

void ilk_kare_olcumu(GtkWindow* w) {
  if (!std::getenv("VARDELIN_ILK_KARE")) return;
  gtk_widget_add_tick_callback(
      GTK_WIDGET(w),
      [](GtkWidget* wg, GdkFrameClock* saat, gpointer) -> gboolean {
        // The tick comes before the paint of a frame; report after it.
        gobj::baglan(saat, "after-paint", [](GdkFrameClock*) {
          long sayfa = 0, yerlesik = 0;
          std::ifstream("/proc/self/statm") >> sayfa >> yerlesik;
          std::printf("ilk-kare %lld %ld\n", static_cast<long long>(g_get_monotonic_time()),
                      yerlesik * (sysconf(_SC_PAGESIZE) / 1024));
          std::fflush(stdout);
          _exit(0);
        });
        (void)wg;
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

}  // namespace vardelin::app
