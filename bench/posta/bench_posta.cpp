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

#include "bench/hedef.hpp"
#include "bench/posta/dongu.hpp"

using namespace vardelin;

using namespace vardelin::bench;

int main(int argc, char** argv) {
  g_setenv("GSK_RENDERER", "cairo", FALSE);
  gtk_init();
  adw_init();
  const int tur = argc > 1 ? std::atoi(argv[1]) : 9;

  const std::string veri = (std::filesystem::temp_directory_path() / "vardelin-bench-liste.json").string();
  yuz_mesajli_veri(veri);
  sunucu::Sunucu s(sunucu::Ayarlar{veri});
  s.baslat();
  PostaSayfasi* p = posta_sayfasi_ac(s, std::chrono::milliseconds(2000));
  if (!p) return std::fprintf(stderr, "the mailbox did not come up\n"), 1;
  auto hazir = [p] {
    return posta::liste_gorunuyor(p) && gtk_widget_get_sensitive(GTK_WIDGET(posta::liste_paneli(p).yenile_dugme));
  };
  GtkWidget* pencere = GTK_WIDGET(posta::sayfa_penceresi(p));

  Nabiz nabiz;
  nabiz.baslat();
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
    for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(posta::liste_paneli(p).liste)); c;
         c = gtk_widget_get_next_sibling(c))
      ++n;
    return n == posta::liste_ozetleri(p).size();
  };
  std::vector<double> ayni, gecis, tam;
  for (int i = 0; i < tur; ++i) {
    ayni.push_back(olc([&] { posta::yukle(p, true); }, hazir));
    tam.push_back(olc(
        [&] {
          gtk_list_box_remove_all(posta::liste_paneli(p).liste);
          posta::liste_ciz(p);
        },
        tam_mi));
    const char* hedef = posta::liste_klasoru(p) == "INBOX" ? "Archive" : "INBOX";
    // Rows below the first screen may come in the frames after the list
    // shows: the switch is over when the last of them is there.
    gecis.push_back(olc([&] { posta::_klasor_sec(p, hedef); }, [&] { return hazir() && tam_mi(); }));
  }
  const double tam_ms = orta(tam), ayni_ms = orta(ayni), gecis_ms = orta(gecis);
  std::printf("refresh with the same 100 summaries: longest main-loop gap %.1f ms = %.2f frames (goal <= 1)\n", ayni_ms,
              ayni_ms / KARE_MS);
  std::printf(
      "folder switch to 100 new summaries: %.1f ms = %.2f frames (goal <= 1); "
      "removing and rebuilding all 100 rows: %.1f ms = %.2f frames; ratio %.2f\n",
      gecis_ms, gecis_ms / KARE_MS, tam_ms, tam_ms / KARE_MS, gecis_ms / tam_ms);
  hedef("folder switch to 100 new summaries, longest main-loop gap in frames", gecis_ms / KARE_MS, 1);

  // A load that the service never answers: the page keeps running meanwhile.
  s.takil();
  dondur(150);
  nabiz.sifirla();
  posta::yukle(p, false);
  dondur(1000);
  const double takili = static_cast<double>(nabiz.en_uzun) / 1000.0;
  std::printf("stalled folder load, first second: longest main-loop gap %.1f ms = %.2f frames (goal < 1)\n", takili,
              takili / KARE_MS);
  bekle([&] { return gtk_widget_get_sensitive(GTK_WIDGET(posta::liste_paneli(p).yenile_dugme)); }, 10000);

  s.durdur();
  std::filesystem::remove(veri);
  return 0;
}
