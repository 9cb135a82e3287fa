// Main-loop helpers of the mailbox benchmarks: waiting, a pulse that finds
// the longest busy stretch of the main loop, medians, and the client started
// against the stand-in service up to its mailbox page.
#pragma once

#include <adwaita.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/posta/veri.hpp"
#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/api/aktarim.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/app/uygulama.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::bench {

inline constexpr double KARE_MS = 1000.0 / 60.0;

inline bool bekle(const std::function<bool()>& kosul, int ms = 20000) {
  const gint64 son = g_get_monotonic_time() + gint64{ms} * 1000;
  while (!kosul()) {
    if (g_get_monotonic_time() > son) return false;
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

inline void dondur(int ms) {
  const gint64 son = g_get_monotonic_time() + gint64{ms} * 1000;
  while (g_get_monotonic_time() < son) g_main_context_iteration(nullptr, FALSE);
}

// A pulse every millisecond above everything else: the longest time between
// two pulses is the longest stretch the main loop was busy. On a loaded
// machine that wall-clock figure includes time the thread waited for a
// core, so the main thread's own CPU time between pulses is kept beside it.
struct Nabiz {
  gint64 son = 0, en_uzun = 0, son_cpu = 0, en_uzun_cpu = 0;
  static gint64 cpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return gint64{t.tv_sec} * 1000000 + t.tv_nsec / 1000;
  }
  void baslat() {
    sifirla();
    g_timeout_add_full(
        G_PRIORITY_HIGH, 1,
        [](gpointer v) -> gboolean {
          auto* n = static_cast<Nabiz*>(v);
          const gint64 simdi = g_get_monotonic_time();
          n->en_uzun = std::max(n->en_uzun, simdi - n->son);
          n->son = simdi;
          const gint64 c = cpu();
          n->en_uzun_cpu = std::max(n->en_uzun_cpu, c - n->son_cpu);
          n->son_cpu = c;
          return G_SOURCE_CONTINUE;
        },
        this, nullptr);
  }
  void sifirla() {
    son = g_get_monotonic_time();
    en_uzun = 0;
    son_cpu = cpu();
    en_uzun_cpu = 0;
  }
};

// Resident memory in MB after what the main loop still has to do (the heap
// trim that follows a body, at low priority), with a bound: the size a
// user who stays on the message sees.
inline double yerlesik_mb() {
  const gint64 son = g_get_monotonic_time() + 1000 * 1000;
  while (g_main_context_pending(nullptr) && g_get_monotonic_time() < son) g_main_context_iteration(nullptr, FALSE);
  long sayfa = 0, yerlesik = 0;
  std::ifstream("/proc/self/statm") >> sayfa >> yerlesik;
  return static_cast<double>(yerlesik) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline double orta(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The client of a returning user of the stand-in `s`, up to its mailbox
// page with the first listing shown; null if it did not come up.
inline PostaSayfasi* posta_sayfasi_ac(sunucu::Sunucu& s, std::chrono::milliseconds zaman_asimi) {
  test::sunucu_ata(s.adres());
  api::test::zaman_asimi_ayarla(zaman_asimi);
  store::save_token(SUNUCU(), s.yenileme_tokeni(DEMO));
  AdwApplication* uyg = app::uygulama_yeni();
  g_application_register(G_APPLICATION(uyg), nullptr, nullptr);
  g_application_activate(G_APPLICATION(uyg));
  auto sayfa = [uyg]() -> PostaSayfasi* {
    GtkWindow* w = gtk_application_get_active_window(GTK_APPLICATION(uyg));
    GtkWidget* c = w ? adw_toast_overlay_get_child(app::toasts(VARDELIN_ANA_PENCERE(w))) : nullptr;
    return c && VARDELIN_IS_POSTA_SAYFASI(c) ? VARDELIN_POSTA_SAYFASI(c) : nullptr;
  };
  const bool geldi = bekle([&] {
    PostaSayfasi* p = sayfa();
    return p && posta::liste_gorunuyor(p) && gtk_widget_get_sensitive(GTK_WIDGET(posta::liste_paneli(p).yenile_dugme));
  });
  return geldi ? sayfa() : nullptr;
}

}  // namespace vardelin::bench
