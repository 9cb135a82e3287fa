// The mailbox page on the main loop: the longest gap of the main loop, in
// frames of 16.7 ms, while the list redraws after a refresh that brings the
// same 100 summaries, after a folder switch to 100 new ones (next to a plain
// removal and rebuild of every row, measured in the same run), and while a
// folder load is stalled by the stand-in service. Prints medians; asserts
// nothing. Uses GTK's Cairo renderer unless GSK_RENDERER says otherwise.
#include <adwaita.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "bench/posta/veri.hpp"
#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/api/aktarim.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/app/uygulama.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/store/store.hpp"

using namespace vardelin;

namespace {

constexpr double KARE_MS = 1000.0 / 60.0;

bool bekle(const std::function<bool()>& kosul, int ms = 20000) {
  const gint64 son = g_get_monotonic_time() + gint64{ms} * 1000;
  while (!kosul()) {
    if (g_get_monotonic_time() > son) return false;
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

void dondur(int ms) {
  const gint64 son = g_get_monotonic_time() + gint64{ms} * 1000;
  while (g_get_monotonic_time() < son) g_main_context_iteration(nullptr, FALSE);
}

// A pulse every millisecond above everything else: the longest time between
// two pulses is the longest stretch the main loop was busy.
struct Nabiz {
  gint64 son = 0, en_uzun = 0;
  void sifirla() {
    son = g_get_monotonic_time();
    en_uzun = 0;
  }
};

double orta(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  g_setenv("GSK_RENDERER", "cairo", FALSE);
  gtk_init();
  adw_init();
  const int tur = argc > 1 ? std::atoi(argv[1]) : 9;

  const std::string veri = (std::filesystem::temp_directory_path() / "vardelin-bench-liste.json").string();
  bench::yuz_mesajli_veri(veri);
  sunucu::Sunucu s(sunucu::Ayarlar{veri});
  s.baslat();
  test::sunucu_ata(s.adres());
  api::test::zaman_asimi_ayarla(std::chrono::milliseconds(2000));
  store::save_token(SUNUCU(), s.yenileme_tokeni(bench::DEMO));

  AdwApplication* uyg = app::uygulama_yeni();
  g_application_register(G_APPLICATION(uyg), nullptr, nullptr);
  g_application_activate(G_APPLICATION(uyg));
  auto sayfa = [&]() -> PostaSayfasi* {
    GtkWindow* w = gtk_application_get_active_window(GTK_APPLICATION(uyg));
    GtkWidget* c = w ? adw_toast_overlay_get_child(app::toasts(VARDELIN_ANA_PENCERE(w))) : nullptr;
    return c && VARDELIN_IS_POSTA_SAYFASI(c) ? VARDELIN_POSTA_SAYFASI(c) : nullptr;
  };
  auto hazir = [&] {
    PostaSayfasi* p = sayfa();
    return p && posta::liste_gorunuyor(p) && gtk_widget_get_sensitive(GTK_WIDGET(posta::durum(p).yenile_dugme));
  };
  if (!bekle(hazir)) return std::fprintf(stderr, "the mailbox did not come up\n"), 1;
  PostaSayfasi* p = sayfa();
  posta::PostaDurum& d = posta::durum(p);
  GtkWidget* pencere = GTK_WIDGET(d.win);

  Nabiz nabiz;
  g_timeout_add_full(
      G_PRIORITY_HIGH, 1,
      [](gpointer v) -> gboolean {
        auto* n = static_cast<Nabiz*>(v);
        const gint64 simdi = g_get_monotonic_time();
        n->en_uzun = std::max(n->en_uzun, simdi - n->son);
        n->son = simdi;
        return G_SOURCE_CONTINUE;
      },
      &nabiz, nullptr);
  int kareler = 0;
  g_signal_connect_swapped(gtk_widget_get_frame_clock(pencere), "after-paint", G_CALLBACK(+[](int* k) { ++*k; }),
                           &kareler);

  // The longest gap from `baslat` until `bitti` holds and two more frames are drawn.
  auto olc = [&](const std::function<void()>& baslat, const std::function<bool()>& bitti) {
    dondur(150);
    nabiz.sifirla();
    baslat();
    bekle(bitti);
    const int k = kareler;
    gtk_widget_queue_draw(pencere);
    bekle([&] { return kareler >= k + 2; }, 2000);
    return static_cast<double>(nabiz.en_uzun) / 1000.0;
  };

  auto tam_mi = [&] {
    std::size_t n = 0;
    for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(d.liste)); c; c = gtk_widget_get_next_sibling(c)) ++n;
    return n == d.mektuplar.size();
  };
  std::vector<double> ayni, gecis, tam;
  for (int i = 0; i < tur; ++i) {
    ayni.push_back(olc([&] { posta::yukle(p, true); }, hazir));
    tam.push_back(olc(
        [&] {
          gtk_list_box_remove_all(d.liste);
          posta::liste_ciz(p);
        },
        tam_mi));
    const char* hedef = d.klasor == "INBOX" ? "Archive" : "INBOX";
    // Rows below the first screen may come in the frames after the list
    // shows: the switch is over when the last of them is there.
    gecis.push_back(olc([&] { posta::_klasor_sec(p, hedef); }, [&] { return hazir() && tam_mi(); }));
  }
  const double tam_ms = orta(tam), ayni_ms = orta(ayni), gecis_ms = orta(gecis);
  std::printf("refresh with the same 100 summaries: longest main-loop gap %.1f ms = %.2f frames (goal <= 1)\n", ayni_ms,
              ayni_ms / KARE_MS);
  std::printf(
      "folder switch to 100 new summaries: %.1f ms = %.2f frames (goal <= 2); "
      "removing and rebuilding all 100 rows: %.1f ms = %.2f frames; ratio %.2f\n",
      gecis_ms, gecis_ms / KARE_MS, tam_ms, tam_ms / KARE_MS, gecis_ms / tam_ms);

  // A load that the service never answers: the page keeps running meanwhile.
  s.takil();
  dondur(150);
  nabiz.sifirla();
  posta::yukle(p, false);
  dondur(1000);
  const double takili = static_cast<double>(nabiz.en_uzun) / 1000.0;
  std::printf("stalled folder load, first second: longest main-loop gap %.1f ms = %.2f frames (goal < 1)\n", takili,
              takili / KARE_MS);
  bekle([&] { return gtk_widget_get_sensitive(GTK_WIDGET(d.yenile_dugme)); }, 10000);

  s.durdur();
  std::filesystem::remove(veri);
  return 0;
}
