// Resident memory of the client after opening 200 messages one after another
// in the reading pane (every tenth a 1 MB newsletter) against after opening
// the first 20, in the same run. Prints the ratio; asserts nothing. Resident
// memory moves by tens of megabytes from one message to the next (the heap
// keeps freed pages of the last large body for a while), so besides the two
// points it compares the medians over the ten messages before each.
//
// It runs itself as separate programs: with the local store keeping every
// body opened (its default), and with a store that keeps none (a bound of
// 0 MB, as the client was before it kept bodies), twice each in turn after
// a warm-up run, and compares the means.
#include <adwaita.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/posta/dongu.hpp"
#include "vardelin_masaustu/app/bellek.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/posta/govde.hpp"

using namespace vardelin;

namespace {

// The message body of the reading pane once all of it is in.
MektupGovdesi* dolu_govde(GtkWidget* w) {
  if (VARDELIN_IS_MEKTUP_GOVDESI(w) && !gtk_widget_has_css_class(w, "uzun-yazi"))
    return posta::mektup_govdesi_doldu(VARDELIN_MEKTUP_GOVDESI(w)) ? VARDELIN_MEKTUP_GOVDESI(w) : nullptr;
  for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
    if (MektupGovdesi* g = dolu_govde(c)) return g;
  return nullptr;
}

}  // namespace

// Runs this program as a child with VARDELIN_BELLEK_KIPI=`kip`; passes its
// lines through and returns its resident memory after 200 messages (0 when
// it failed).
double cocuk(const char* program, const char* kip) {
  const std::string komut = std::string("VARDELIN_BELLEK_KIPI='") + kip + "' '" + program + "'";
  FILE* f = popen(komut.c_str(), "r");
  if (!f) return 0;
  double mb = 0;
  char satir[512];
  while (std::fgets(satir, sizeof satir, f)) {
    if (std::sscanf(satir, "bellek-son %lf", &mb) == 1) continue;
    std::printf("%s: %s", kip, satir);
  }
  return pclose(f) == 0 ? mb : 0;
}

int main(int, char** argv) {
  const char* kip = std::getenv("VARDELIN_BELLEK_KIPI");
  if (!kip) {
    // The first program in a fresh home also fills the GL driver's shader
    // cache (compiling in software touches megabytes more of the compiler's
    // code, which stay resident); the one after it finds the cache. A
    // discarded run first leaves both kinds the same warm cache, and the
    // two then take turns.
    if (cocuk(argv[0], "warm-up") <= 0) return 1;
    std::vector<double> kayitli, kayitsiz;
    for (int i = 0; i < 2; ++i) {
      kayitli.push_back(cocuk(argv[0], "bodies kept"));
      kayitsiz.push_back(cocuk(argv[0], "no bodies kept"));
      if (kayitli.back() <= 0 || kayitsiz.back() <= 0) return 1;
    }
    const double a = (kayitli[0] + kayitli[1]) / 2, b = (kayitsiz[0] + kayitsiz[1]) / 2;
    std::printf(
        "resident memory after 200 opened messages (mean of two runs each, after a warm-up), bodies kept in the "
        "local store %.1f MB, none kept (the client before the store) %.1f MB: ratio %.3f (goal <= 1.05)\n",
        a, b, a / b);
    return 0;
  }
  std::filesystem::remove_all(depo::depo_dizini());
  if (std::string(kip) != "bodies kept") store::save_config(Json{{depo::GOVDE_SINIRI_AYARI, 0}});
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
  const std::vector<posta::Kayit> mektuplar = posta::liste_ozetleri(p);
  if (mektuplar.empty()) return std::fprintf(stderr, "no messages\n"), 1;

  double yirmi = 0;
  std::vector<double> ilk_on, son_on;
  for (int i = 0; i < 200; ++i) {
    posta::ac(p, mektuplar[static_cast<std::size_t>(i) % mektuplar.size()]);
    if (!bench::bekle([&] { return dolu_govde(posta::okuma_paneli(p)) != nullptr; }, 60000))
      return std::fprintf(stderr, "message %d did not open\n", i), 1;
    if (i == 19) yirmi = bench::yerlesik_mb();
    if (i >= 10 && i < 20) ilk_on.push_back(bench::yerlesik_mb());
    if (i >= 190) son_on.push_back(bench::yerlesik_mb());
  }
  const double iki_yuz = bench::yerlesik_mb();
  std::printf("resident memory after opening 200 messages %.1f MB, after 20 %.1f MB: ratio %.3f (goal <= 1.05)\n",
              iki_yuz, yirmi, iki_yuz / yirmi);
  const double a = bench::orta(ilk_on), b = bench::orta(son_on);
  std::printf("median over messages 191-200 %.1f MB, over 11-20 %.1f MB: ratio %.3f (goal <= 1.05)\n", b, a, b / a);
  std::printf("bellek-son %.1f\n", iki_yuz);
  std::fflush(stdout);
  s.durdur();
  std::filesystem::remove(veri);
  return 0;
}
