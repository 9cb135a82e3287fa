// The local mail store on real files in a temporary folder: its size per
// 1,000 messages against the JSON it was given, search as you type over
// 10,000 stored messages against one frame, and the main loop's longest gap
// while the store writes a 100-message listing and 50 MB of bodies on its
// own thread, against the same loop idle in the same run. Prints figures
// only; nothing here fails on time.
#include <glib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/hedef.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/depo/depo.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vardelin;
using Saat = std::chrono::steady_clock;

constexpr double KARE_MS = 1000.0 / 60.0;

double ms(Saat::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::uintmax_t dosyalar(const fs::path& dizin) {
  std::uintmax_t n = 0;
  for (const auto& g : fs::directory_iterator(dizin)) n += g.file_size();
  return n;
}

std::shared_ptr<depo::Depo> ac(const fs::path& dizin, const char* hesap) {
  depo::Secenekler s;
  s.dizin = dizin;
  s.govde_siniri = depo::GOVDE_SINIRI;
  return depo::Depo::ac(hesap, s);
}

// Size: 1,000 summaries alone, and with a full message of 4 KB of text each
// (a typical plain mail), the files measured after closing.
void boyut(const fs::path& kok) {
  for (std::size_t govde : {std::size_t{0}, std::size_t{4000}}) {
    const fs::path dizin = kok / ("boyut" + std::to_string(govde));
    std::uintmax_t ham = 0;
    {
      auto d = ac(dizin, "boyut@ornek.com.tr");
      depo::test::doldur(*d, "INBOX", 1000, govde);
      for (std::size_t i = 0; i < 1000; ++i) {
        ham += depo::test::ornek_ozet(i).dump().size();
        if (govde) ham += depo::test::ornek_ileti(i, govde).dump().size();
      }
    }
    const std::uintmax_t dosya = dosyalar(dizin);
    std::printf("depo size per 1000 messages (%s): %.2f MB on disk, %.2f MB of JSON given, ratio %.2f\n",
                govde ? "summary and a 4 KB body" : "summary only", dosya / 1e6, ham / 1e6,
                static_cast<double>(dosya) / static_cast<double>(ham));
  }
}

// Search as you type: each prefix of a few queries, one call per keystroke,
// over 10,000 stored summaries with a 2 KB body each.
void arama(const fs::path& kok) {
  auto d = ac(kok / "arama", "arama@ornek.com.tr");
  depo::test::doldur(*d, "INBOX", 10000, 2000);
  const std::vector<std::string> sorgular = {"toplantı",    "İSTANBUL",      "ılık rapor",
                                             "kisi7@ornek", "şirket teklif", "yokboylebirsey"};
  std::vector<double> sureler;
  std::size_t bulunan = 0;
  for (int tur = 0; tur < 3; ++tur) {
    for (const auto& q : sorgular) {
      // Each keystroke: the text typed so far, character by character.
      for (std::size_t i = 1; i <= q.size(); ++i) {
        if (i < q.size() && (static_cast<unsigned char>(q[i]) & 0xC0) == 0x80) continue;
        const std::string yazilan = q.substr(0, i);
        const auto bas = Saat::now();
        bulunan += d->ara("INBOX", yazilan, 200).size();
        sureler.push_back(ms(Saat::now() - bas));
      }
    }
  }
  // The 60-second refresh of a long folder: one new message on top of the
  // 10,000 stored, the whole listing written again.
  Json liste = *d->liste_oku("INBOX");
  Json yeni = depo::test::ornek_ozet(10000);
  yeni["id"] = -1;
  liste.insert(liste.begin(), yeni);
  const auto yaz_bas = Saat::now();
  d->liste_yaz("INBOX", liste);
  const double yazma_ms = ms(Saat::now() - yaz_bas);
  const auto oku_bas = Saat::now();
  const std::size_t okunan = d->liste_oku("INBOX")->size();
  std::printf(
      "depo 10001-message listing on the store's thread: written again with one new on top %.1f ms, read %.1f ms "
      "(%zu rows)\n",
      yazma_ms, ms(Saat::now() - oku_bas), okunan);

  std::sort(sureler.begin(), sureler.end());
  const double medyan = sureler[sureler.size() / 2], p95 = sureler[sureler.size() * 95 / 100], en = sureler.back();
  std::printf(
      "depo search as you type over 10000 messages: %zu keystrokes, median %.2f ms, p95 %.2f ms, worst %.2f ms; "
      "worst / one frame (16.7 ms) %.2f (goal <= 1)\n",
      sureler.size(), medyan, p95, en, en / KARE_MS);

  // A page pasted into the search field: 100 KB of words, one search, next
  // to the median keystroke of the same run.
  std::string sayfa;
  for (std::size_t i = 0; sayfa.size() < 100 * 1024; ++i) sayfa += sorgular[i % sorgular.size()] + " ";
  const auto yapistir_bas = Saat::now();
  bulunan += d->ara("INBOX", sayfa, 200).size();
  const double yapistir_ms = ms(Saat::now() - yapistir_bas);
  std::printf(
      "depo search for a pasted 100 KB page over 10000 messages: %.2f ms, ratio to the median keystroke %.2f; "
      "one frame %.2f\n",
      yapistir_ms, yapistir_ms / medyan, yapistir_ms / KARE_MS);
  bench::hedef("search for a pasted 100 KB page, in frames", yapistir_ms / KARE_MS, 1);
  (void)bulunan;
}

// The longest time between two turns of the main loop while `is_` runs on
// the store's thread (or, for the baseline, while nothing runs), ticking
// every millisecond.
struct Bosluk {
  double en_buyuk = 0;
  double sure = 0;
};

Bosluk dongu_boslugu(const std::shared_ptr<depo::Depo>& d, std::function<void(depo::Depo&)> is_, int bos_ms = 0) {
  Bosluk b;
  bool bitti = false;
  auto son = Saat::now();
  const auto bas = son;
  GMainContext* c = g_main_context_default();
  auto tik = [&] {
    const auto simdi = Saat::now();
    b.en_buyuk = std::max(b.en_buyuk, ms(simdi - son));
    son = simdi;
  };
  guint kaynak = g_timeout_add(
      1,
      [](gpointer v) -> gboolean {
        (*static_cast<decltype(tik)*>(v))();
        return G_SOURCE_CONTINUE;
      },
      &tik);
  if (is_) {
    d->is([is_](depo::Depo& x) { is_(x); }, [&] { bitti = true; });
    while (!bitti) g_main_context_iteration(c, TRUE);
  } else {
    while (ms(Saat::now() - bas) < bos_ms) g_main_context_iteration(c, TRUE);
  }
  b.sure = ms(Saat::now() - bas);
  tik();
  g_source_remove(kaynak);
  return b;
}

void yazma(const fs::path& kok) {
  auto d = ac(kok / "yazma", "yazma@ornek.com.tr");
  // Made before the loop is watched, and shared with the task rather than
  // copied on the main thread: what the screens hand over is the answer
  // they already hold.
  auto liste = std::make_shared<Json>(Json::array());
  for (std::size_t i = 0; i < 100; ++i) liste->push_back(depo::test::ornek_ozet(i));
  auto iletiler = std::make_shared<std::vector<Json>>();
  // 50 MB of bodies: 100 messages of 500 KB, each written as opened.
  for (std::size_t i = 0; i < 100; ++i) iletiler->push_back(depo::test::ornek_ileti(i, 500'000));

  const Bosluk l = dongu_boslugu(d, [liste](depo::Depo& x) { x.liste_yaz("INBOX", *liste); });
  const Bosluk g = dongu_boslugu(d, [iletiler](depo::Depo& x) {
    for (const auto& m : *iletiler) x.ileti_yaz("INBOX", m);
  });
  const Bosluk bos = dongu_boslugu(d, {}, static_cast<int>(std::max(100.0, g.sure)));
  std::printf(
      "depo write of a 100-message listing: %.1f ms on the store's thread; longest main-loop gap %.2f ms "
      "(idle loop %.2f ms), gap / one frame %.2f (goal <= 1)\n",
      l.sure, l.en_buyuk, bos.en_buyuk, l.en_buyuk / KARE_MS);
  std::printf(
      "depo write of 50 MB of bodies (100 x 500 KB): %.0f ms on the store's thread; longest main-loop gap %.2f ms "
      "(idle loop %.2f ms), gap / one frame %.2f (goal <= 1)\n",
      g.sure, g.en_buyuk, bos.en_buyuk, g.en_buyuk / KARE_MS);

  // Opening that store again, as the start does before the first frame:
  // the check of every page comes afterwards, on the store's thread.
  bool kapandi = false;
  d->is([](depo::Depo&) {}, [&] { kapandi = true; });
  d.reset();
  while (!kapandi) g_main_context_iteration(nullptr, TRUE);
  const auto bas = Saat::now();
  d = ac(kok / "yazma", "yazma@ornek.com.tr");
  const auto acildi = Saat::now();
  auto liste_geldi = d->liste_oku("INBOX");
  const auto okundu = Saat::now();
  bool denetlendi = false;
  d->is([](depo::Depo&) {}, [&] { denetlendi = true; });
  while (!denetlendi) g_main_context_iteration(nullptr, TRUE);
  std::printf(
      "depo open of a store with 50 MB of bodies: %.2f ms, then its stored inbox %.2f ms (%s); the page check "
      "after it on the store's thread %.0f ms; open / one frame %.2f\n",
      ms(acildi - bas), ms(okundu - acildi), liste_geldi ? "100 rows" : "none", ms(Saat::now() - okundu),
      ms(acildi - bas) / KARE_MS);
}

}  // namespace

int main() {
  std::string sablon = (fs::temp_directory_path() / "vardelin-bench-depo.XXXXXX").string();
  if (!::mkdtemp(sablon.data())) return 1;
  const fs::path kok = sablon;
  boyut(kok);
  arama(kok);
  yazma(kok);
  api::arkaplan_bitir();
  std::error_code e;
  fs::remove_all(kok, e);
  return 0;
}
