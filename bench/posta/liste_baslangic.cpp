// Start-up to the inbox: a returning user's start until the first frame that
// shows the inbox list (100 messages in the stand-in's inbox), against a bare
// libadwaita window's start to its first frame, alternately in the same run.
// Prints medians and the ratio; it asserts nothing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/app/olcum.hpp"
#include "bench/posta/veri.hpp"
#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/store.hpp"

using namespace vardelin;
using namespace vardelin::bench;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s VARDELIN BARE_WINDOW [ROUNDS]\n", argv[0]);
    return 2;
  }
  const int tur = argc > 3 ? std::atoi(argv[3]) : 7;
  const std::string veri = (std::filesystem::temp_directory_path() / "vardelin-bench-posta.json").string();
  yuz_mesajli_veri(veri);
  sunucu::Sunucu s(sunucu::Ayarlar{veri});
  s.baslat();
  setenv("VARDELIN_SUNUCU", s.adres().c_str(), 1);
  test::sunucu_ata(s.adres());
  // Every start resumes a session of its own, as a returning user's would.
  auto oturum = [&] { store::save_token(SUNUCU(), s.yenileme_tokeni(DEMO)); };

  std::vector<double> v_ms, c_ms;
  Olcum o{};
  oturum();
  olc(argv[1], o, "liste");  // warm the caches for both
  olc(argv[2], o);
  for (int i = 0; i < tur; ++i) {
    oturum();
    if (!olc(argv[1], o, "liste")) return std::fprintf(stderr, "vardelin never showed the inbox\n"), 1;
    v_ms.push_back(o.ms);
    if (!olc(argv[2], o)) return std::fprintf(stderr, "the bare window drew no frame\n"), 1;
    c_ms.push_back(o.ms);
  }
  std::filesystem::remove(veri);
  const double vm = orta(v_ms), cm = orta(c_ms);
  std::printf(
      "resumed start to the inbox list (100 messages): vardelin %.0f ms, bare window's first frame %.0f ms, "
      "ratio %.2f (goal <= 1.3)\n",
      vm, cm, vm / cm);
  return 0;
}
