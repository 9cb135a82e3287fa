// Resident memory of the client after opening 200 messages one after another
// in the reading pane (every tenth a 1 MB newsletter) against after opening
// the first 20, in the same run. Prints the ratio; asserts nothing. Resident
// memory moves by tens of megabytes from one message to the next (the heap
// keeps freed pages of the last large body for a while), so besides the two
// points it compares the medians over the ten messages before each.
#include <adwaita.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/posta/dongu.hpp"
#include "vardelin_masaustu/app/bellek.hpp"
#include "vardelin_masaustu/posta/govde.hpp"

using namespace vardelin;

namespace {

// After what the main loop still has to do (the heap trim that follows a
// body, at low priority), with a bound: the size then is the one a user
// who stays on the message sees.
double yerlesik_mb() {
  const gint64 son = g_get_monotonic_time() + 1000 * 1000;
  while (g_main_context_pending(nullptr) && g_get_monotonic_time() < son) g_main_context_iteration(nullptr, FALSE);
  long sayfa = 0, yerlesik = 0;
  std::ifstream("/proc/self/statm") >> sayfa >> yerlesik;
  return static_cast<double>(yerlesik) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The message body of the reading pane once all of it is in.
MektupGovdesi* dolu_govde(GtkWidget* w) {
  if (VARDELIN_IS_MEKTUP_GOVDESI(w) && !gtk_widget_has_css_class(w, "uzun-yazi"))
    return posta::mektup_govdesi_doldu(VARDELIN_MEKTUP_GOVDESI(w)) ? VARDELIN_MEKTUP_GOVDESI(w) : nullptr;
  for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
    if (MektupGovdesi* g = dolu_govde(c)) return g;
  return nullptr;
}

}  // namespace

int main() {
  app::yigin_ayari();  // as the program's main sets it
  g_setenv("GSK_RENDERER", "cairo", FALSE);
  gtk_init();
  adw_init();
  const std::string veri = (std::filesystem::temp_directory_path() / "vardelin-bench-bellek.json").string();
  bench::yuz_mesajli_veri(veri, true);
  sunucu::Sunucu s(sunucu::Ayarlar{veri});
  s.baslat();
  PostaSayfasi* p = bench::posta_sayfasi_ac(s, std::chrono::milliseconds(20000));
  if (!p) return std::fprintf(stderr, "the mailbox did not come up\n"), 1;
  posta::PostaDurum& d = posta::durum(p);
  const std::vector<posta::Kayit> mektuplar = d.mektuplar;
  if (mektuplar.empty()) return std::fprintf(stderr, "no messages\n"), 1;

  double yirmi = 0;
  std::vector<double> ilk_on, son_on;
  for (int i = 0; i < 200; ++i) {
    posta::ac(p, mektuplar[static_cast<std::size_t>(i) % mektuplar.size()]);
    if (!bench::bekle([&] { return dolu_govde(GTK_WIDGET(d.okuma)) != nullptr; }, 60000))
      return std::fprintf(stderr, "message %d did not open\n", i), 1;
    if (i == 19) yirmi = yerlesik_mb();
    if (i >= 10 && i < 20) ilk_on.push_back(yerlesik_mb());
    if (i >= 190) son_on.push_back(yerlesik_mb());
  }
  const double iki_yuz = yerlesik_mb();
  std::printf("resident memory after opening 200 messages %.1f MB, after 20 %.1f MB: ratio %.3f (goal <= 1.05)\n",
              iki_yuz, yirmi, iki_yuz / yirmi);
  const double a = bench::orta(ilk_on), b = bench::orta(son_on);
  std::printf("median over messages 191-200 %.1f MB, over 11-20 %.1f MB: ratio %.3f (goal <= 1.05)\n", b, a, b / a);
  s.durdur();
  std::filesystem::remove(veri);
  return 0;
}
