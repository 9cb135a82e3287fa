// Start-up to the inbox: a returning user's start until the first frame that
// shows the inbox list (100 messages in the stand-in's inbox), against a bare
// libadwaita window's start to its first frame, alternately in the same run.
// Once with an empty local store (the first start after it came), then with
// the store a previous session left, with the stand-in answering at once and
// after a network-like delay on every request. Prints medians and the
// ratios; it asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "bench/app/olcum.hpp"
#include "bench/posta/veri.hpp"
#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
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

  Olcum o{};
  oturum();
  olc(argv[1], o, "liste");  // warm the caches for both
  olc(argv[2], o);
  // One measurement: the medians of vardelin's start and the bare window's.
  auto olcum = [&](const std::function<void()>& hazirla, double& vm, double& cm) {
    std::vector<double> v_ms, c_ms;
    for (int i = 0; i < tur; ++i) {
      hazirla();
      oturum();
      if (!olc(argv[1], o, "liste")) return false;
      v_ms.push_back(o.ms);
      if (!olc(argv[2], o)) return false;
      c_ms.push_back(o.ms);
    }
    vm = orta(v_ms);
    cm = orta(c_ms);
    return true;
  };
  double vm = 0, cm = 0;
  auto depo_sil = [] { std::filesystem::remove_all(depo::depo_dizini()); };
  if (!olcum(depo_sil, vm, cm)) return std::fprintf(stderr, "vardelin never showed the inbox\n"), 1;
  std::printf(
      "resumed start to the inbox list (100 messages), no local store: vardelin %.0f ms, bare window's first frame "
      "%.0f ms, ratio %.2f (goal <= 1.3)\n",
      vm, cm, vm / cm);
  // What a previous session left in the store: the account, its inbox.
  auto depo_doldur = [&] {
    depo_sil();
    store::save_config(Json{{"eposta", DEMO}});
    auto d = depo::Depo::ac(DEMO);
    d->kayit_yaz("ben", {{"email", DEMO}});
    d->liste_yaz("INBOX", s.kutu(DEMO)["INBOX"]);
  };
  for (const int gecikme : {0, 150}) {
    s.ag_gecikmesi(std::chrono::milliseconds(gecikme));
    if (!olcum(depo_doldur, vm, cm)) return std::fprintf(stderr, "vardelin never showed the inbox\n"), 1;
    std::printf(
        "resumed start to the inbox list (100 messages) from the local store, service answering after %d ms: "
        "vardelin %.0f ms, bare window's first frame %.0f ms, ratio %.2f (goal <= 1.3)\n",
        gecikme, vm, cm, vm / cm);
  }
  s.ag_gecikmesi(std::chrono::milliseconds(0));
  // Without a store the start waits for the service: the same delay, for
  // comparison.
  s.ag_gecikmesi(std::chrono::milliseconds(150));
  if (!olcum(depo_sil, vm, cm)) return std::fprintf(stderr, "vardelin never showed the inbox\n"), 1;
  std::printf(
      "resumed start to the inbox list (100 messages), no local store, service answering after 150 ms: vardelin "
      "%.0f ms, bare window's first frame %.0f ms, ratio %.2f\n",
      vm, cm, vm / cm);
  std::filesystem::remove(veri);
  return 0;
}
