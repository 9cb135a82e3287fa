// Start-up to the inbox: a returning user's start until the first frame that
// shows the inbox list (100 messages in the stand-in's inbox), against two
// floors started alternately with it in the same run: a bare libadwaita
// window's first frame, and the first frame of a window of plain widgets with
// the mailbox's header bars and the text of the rows the inbox shows first.
// Once with an empty local store (the first start after it came), then with
// the store a previous session left, with the stand-in answering at once and
// after a network-like delay on every request. Prints medians, the ratios and
// the goals; it asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "bench/app/olcum.hpp"
#include "bench/hedef.hpp"
#include "bench/posta/veri.hpp"
#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/store.hpp"

using namespace vardelin;
using namespace vardelin::bench;

namespace {

// The rows a list of this window's height builds for its first frame.
constexpr int ILK_SATIRLAR = 13;

// The texts of the first rows of `liste` as the inbox shows them, for the
// text floor: a row a line of tab-separated fields.
void satir_metinleri(const Json& liste, const std::string& yol) {
  std::ofstream f(yol);
  for (int i = 0; i < ILK_SATIRLAR && i < static_cast<int>(liste.size()); ++i) {
    const Json& m = liste[static_cast<std::size_t>(i)];
    const std::string kim = api::yazi(m, "from");
    f << metin::bas_harf(kim) << '\t' << metin::adres(kim).ad << '\t' << metin::tarih(api::yazi(m, "date")) << '\t'
      << metin::satir_kesiti(metin::konu_yazisi(api::yazi(m, "subject"))) << '\t'
      << metin::satir_kesiti(metin::ozet_satiri(api::yazi(m, "preview"))) << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s VARDELIN BARE_WINDOW TEXT_WINDOW [ROUNDS]\n", argv[0]);
    return 2;
  }
  const int tur = argc > 4 ? std::atoi(argv[4]) : 7;
  const auto gecici = std::filesystem::temp_directory_path();
  const std::string veri = (gecici / "vardelin-bench-posta.json").string();
  const std::string satirlar = (gecici / "vardelin-bench-satirlar.txt").string();
  yuz_mesajli_veri(veri);
  sunucu::Sunucu s(sunucu::Ayarlar{veri});
  s.baslat();
  setenv("VARDELIN_SUNUCU", s.adres().c_str(), 1);
  test::sunucu_ata(s.adres());
  satir_metinleri(s.kutu(DEMO)["INBOX"], satirlar);
  setenv("VARDELIN_METIN_SATIRLARI", satirlar.c_str(), 1);
  // Every start resumes a session of its own, as a returning user's would.
  auto oturum = [&] { store::save_token(SUNUCU(), s.yenileme_tokeni(DEMO)); };

  Olcum o{};
  oturum();
  olc(argv[1], o, "liste");  // warm the caches for all three
  olc(argv[2], o);
  olc(argv[3], o);
  // The medians of vardelin's start and its two floors' first frames.
  struct Sonuc {
    double v = 0, c = 0, m = 0;
  };
  auto olcum = [&](const std::function<void()>& hazirla, Sonuc& r) {
    std::vector<double> v_ms, c_ms, m_ms;
    for (int i = 0; i < tur; ++i) {
      hazirla();
      oturum();
      if (!olc(argv[1], o, "liste")) return false;
      v_ms.push_back(o.ms);
      if (!olc(argv[2], o)) return false;
      c_ms.push_back(o.ms);
      if (!olc(argv[3], o)) return false;
      m_ms.push_back(o.ms);
    }
    r = {orta(v_ms), orta(c_ms), orta(m_ms)};
    return true;
  };
  auto yaz = [](const char* ne, const Sonuc& r) {
    std::printf(
        "resumed start to the inbox list (100 messages), %s: vardelin %.0f ms; bare window's first frame %.0f ms, "
        "ratio %.2f; text floor's %.0f ms, ratio %.2f\n",
        ne, r.v, r.c, r.v / r.c, r.m, r.v / r.m);
  };
  auto depo_sil = [] { std::filesystem::remove_all(depo::depo_dizini()); };
  // What a previous session left in the store: the account, its inbox.
  auto depo_doldur = [&] {
    depo_sil();
    store::save_config(Json{{"eposta", DEMO}});
    auto d = depo::Depo::ac(DEMO);
    d->kayit_yaz("ben", {{"email", DEMO}});
    d->liste_yaz("INBOX", s.kutu(DEMO)["INBOX"]);
  };
  Sonuc yok0, var0, var150, yok150;
  if (!olcum(depo_sil, yok0) || !olcum(depo_doldur, var0))
    return std::fprintf(stderr, "vardelin never showed the inbox\n"), 1;
  yaz("no local store, service answering at once", yok0);
  yaz("from the local store, service answering at once", var0);
  std::printf("from the local store against none, service answering at once: %.0f ms / %.0f ms, ratio %.2f\n", var0.v,
              yok0.v, var0.v / yok0.v);
  s.ag_gecikmesi(std::chrono::milliseconds(150));
  if (!olcum(depo_doldur, var150)) return std::fprintf(stderr, "vardelin never showed the inbox\n"), 1;
  yaz("from the local store, service answering after 150 ms", var150);
  // Without a store the start waits for the service: how many answers of
  // 150 ms it waits for one after another tells what it asks at the same time.
  if (!olcum(depo_sil, yok150)) return std::fprintf(stderr, "vardelin never showed the inbox\n"), 1;
  s.ag_gecikmesi(std::chrono::milliseconds(0));
  yaz("no local store, service answering after 150 ms", yok150);
  const double sirali = (yok150.v - yok0.v) / 150.0;
  std::printf(
      "no local store: answers of 150 ms waited for one after another %.2f (the refresh, then /me and the listing "
      "together: 2)\n",
      sirali);

  hedef("resumed start to the inbox rows from the store, of a bare window (service at once)", var0.v / var0.c, 1.25);
  hedef("resumed start to the inbox rows from the store, of a bare window (service after 150 ms)", var150.v / var150.c,
        1.25);
  hedef("resumed start to the inbox rows with no store, of a bare window (service at once)", yok0.v / yok0.c, 1.25);
  hedef("resumed start to the inbox rows from the store, of the text floor", var0.v / var0.m, 1.1);
  hedef("resumed start from the store, of one without a store (service at once)", var0.v / yok0.v, 1.0);
  hedef("first start on a slow network: answers waited for one after another", sirali, 2.5);
  std::filesystem::remove(veri);
  std::filesystem::remove(satirlar);
  return 0;
}
