#include "vardelin_masaustu/app/ilk_kare.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::app {
namespace {

// The files of this process's mappings that are shared libraries, each once,
// in the order first mapped.
std::vector<std::string> kutuphaneler() {
  std::vector<std::string> v;
  std::set<std::string> gorulen;
  std::ifstream haritalar("/proc/self/maps");
  for (std::string satir; std::getline(haritalar, satir);) {
    const auto yol = satir.find('/');
    if (yol == std::string::npos) continue;
    const std::string dosya = satir.substr(yol);
    const auto ad = dosya.rfind('/');
    if (dosya.find(".so", ad) == std::string::npos) continue;
    if (gorulen.insert(dosya).second) v.push_back(dosya);
  }
  return v;
}

}  // namespace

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
            const gint64 an = g_get_monotonic_time();
            long sayfa = 0, yerlesik = 0;
            std::ifstream("/proc/self/statm") >> sayfa >> yerlesik;
            // The shared libraries mapped by now, read after the time and
            // the memory so that reading them costs neither.
            for (const std::string& k : kutuphaneler()) std::printf("kutuphane %s\n", k.c_str());
            std::printf("ilk-kare %lld %ld\n", static_cast<long long>(an), yerlesik * (sysconf(_SC_PAGESIZE) / 1024));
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
