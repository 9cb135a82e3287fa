#include "vardelin_masaustu/app/ilk_kare.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string_view>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::app {

void ilk_kare_olcumu(GtkWindow* w, std::function<bool()> hazir) {
  const char* ortam = std::getenv("VARDELIN_ILK_KARE");
  if (!ortam) return;
  if (std::string_view(ortam) != "liste") hazir = {};
  auto* bekleyen = new std::function<bool()>(std::move(hazir));
  gtk_widget_add_tick_callback(
      GTK_WIDGET(w),
      [](GtkWidget*, GdkFrameClock* saat, gpointer veri) -> gboolean {
        // Called from the frame clock's C code: nothing may unwind into it.
        try {
          // The tick comes before the paint of a frame; report after it.
          auto h = *static_cast<std::function<bool()>*>(veri);
          gobj::baglan(saat, "layout", [](GdkFrameClock*) { iz("layout"); });
          gobj::baglan(saat, "paint", [](GdkFrameClock*) { iz("paint"); });
          gobj::baglan(saat, "after-paint", [h](GdkFrameClock*) {
            iz("frame");
            if (h && !h()) return;
            long sayfa = 0, yerlesik = 0;
            std::ifstream("/proc/self/statm") >> sayfa >> yerlesik;
            std::printf("ilk-kare %lld %ld\n", static_cast<long long>(g_get_monotonic_time()),
                        yerlesik * (sysconf(_SC_PAGESIZE) / 1024));
            std::fflush(stdout);
            _exit(0);
          });
        } catch (...) {
          gobj::kacan_hata();
        }
        return G_SOURCE_REMOVE;
      },
      bekleyen, [](gpointer veri) { delete static_cast<std::function<bool()>*>(veri); });
}

void iz(const char* asama) {
  static const bool acik = std::getenv("VARDELIN_IZ") != nullptr;
  if (!acik) return;
  // The calling thread's own CPU time too: on a busy machine it tells what
  // a stage costs where the wall time mostly tells the load.
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  std::fprintf(stderr, "iz %lld %s cpu=%lld\n", static_cast<long long>(g_get_monotonic_time()), asama,
               static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000);
}

}  // namespace vardelin::app
