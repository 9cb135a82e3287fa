// The reading pane's body widget on the main loop: for each body, the time
// from handing its markup over to the first drawn frame, and the longest
// stretch the main loop was busy until all of it is in and drawn, both in
// frames of 16.7 ms. Bodies: plain text made of runs without a blank (5 KB,
// 20 KB and 200 KB in one run, 2 MB in runs of 5 KB) next to the text-heavy
// newsletter of the same size, and newsletters of 250 KB to 2 MB. The markup
// is made before the clock starts: the client converts it off the main loop.
// The body sits in the reading pane's own scrolling page. Prints medians and
// ratios measured in this run (and, in brackets, the longest stretch of the
// main thread's own CPU time, which a loaded machine does not inflate);
// asserts nothing. Uses
// GTK's Cairo renderer unless GSK_RENDERER says otherwise.
#include <adwaita.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/hedef.hpp"
#include "bench/posta/bulten.hpp"
#include "bench/posta/dongu.hpp"
#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"
#include "vardelin_masaustu/posta/govde.hpp"

using namespace vardelin;
using bench::KARE_MS;
using bench::Nabiz;
using bench::orta;

namespace {

constexpr int SINIR_MS = 60000;  // a body not in by then is reported as such

struct Sonuc {
  double ilk_ms = 0, bosluk_ms = 0, cpu_ms = 0;
  bool tamam = true;
};

MektupGovdesi* govde_bul(GtkWidget* w) {
  if (VARDELIN_IS_MEKTUP_GOVDESI(w)) return VARDELIN_MEKTUP_GOVDESI(w);
  for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
    if (MektupGovdesi* g = govde_bul(c)) return g;
  return nullptr;
}

class Olcer {
 public:
  Olcer() {
    pencere_ = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(pencere_), 900, 800);
    gtk_window_present(GTK_WINDOW(pencere_));
    nabiz_.baslat();
    bekle([&] { return gtk_widget_get_mapped(pencere_); });
    g_signal_connect_swapped(gtk_widget_get_frame_clock(pencere_), "after-paint", G_CALLBACK(+[](int* k) { ++*k; }),
                             &kareler_);
    olc("<b>ısınma</b> metni");
  }

  // `ust`: a header line above the body (shown as the reading pane shows
  // a subject), when not empty.
  // With `belge`, the body is that document (as the reading pane shows a
  // message) rather than one markup text.
  Sonuc olc(const std::string& isaret, const std::string& ust = {}, const metin::GovdeBelgesi* belge = nullptr) {
    gtk_window_set_child(GTK_WINDOW(pencere_), nullptr);
    bench::dondur(150);
    std::optional<metin::GovdeBelgesi> kopya;
    if (belge) kopya = *belge;  // made off the main loop in the client: before the clock
    nabiz_.sifirla();
    const int k = kareler_;
    const gint64 bas = g_get_monotonic_time();
    auto* g = kopya ? posta::mektup_govdesi_belgeden(std::move(*kopya)) : posta::mektup_govdesi_yeni(isaret);
    GtkWidget* baslik = ust.empty() ? nullptr : posta::uzun_yazi_yeni(ust, {"mektup-konu"});
    gtk_window_set_child(GTK_WINDOW(pencere_), posta::govde_kaydirmasi(baslik, g, nullptr));
    MektupGovdesi* bg = baslik ? govde_bul(baslik) : nullptr;
    Sonuc s;
    s.tamam = bekle([&] { return kareler_ > k; });
    s.ilk_ms = static_cast<double>(g_get_monotonic_time() - bas) / 1000.0;
    s.tamam =
        s.tamam && bekle([&] { return posta::mektup_govdesi_doldu(g) && (!bg || posta::mektup_govdesi_doldu(bg)); });
    const int k2 = kareler_;
    gtk_widget_queue_draw(pencere_);
    bekle([&] { return kareler_ >= k2 + 2; });
    s.bosluk_ms = static_cast<double>(nabiz_.en_uzun) / 1000.0;
    s.cpu_ms = static_cast<double>(nabiz_.en_uzun_cpu) / 1000.0;
    return s;
  }

 private:
  static bool bekle(const std::function<bool()>& kosul) { return bench::bekle(kosul, SINIR_MS); }

  GtkWidget* pencere_;
  Nabiz nabiz_;
  int kareler_ = 0;
};

struct Durum {
  std::string ad, isaret;
  std::vector<double> ilk, bosluk, cpu;
  bool tamam = true;
  int karsi = -1;                            // the newsletter of the same size
  std::string ust;                           // a header line above a short body
  std::optional<metin::GovdeBelgesi> belge;  // shown as a document of blocks
};

std::string boyut_adi(std::size_t b) {
  return b >= 1000000 ? std::to_string(b / 1000000) + " MB" : std::to_string(b / 1000) + " KB";
}

}  // namespace

int main(int argc, char** argv) {
  g_setenv("GSK_RENDERER", "cairo", FALSE);
  gtk_init();
  adw_init();
  const int tur = argc > 1 ? std::atoi(argv[1]) : 5;
  // The largest body of runs to try: one that freezes the window for
  // minutes would hold up everything else.
  const std::size_t en_buyuk_run = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 2000000;

  // Each body made of runs is measured next to the newsletter of its size.
  struct Cift {
    std::size_t run, toplam;
  };
  const Cift ciftler[] = {{5000, 5000}, {20000, 20000}, {200000, 200000}, {5000, 2000000}};
  std::vector<Durum> durumlar;
  auto bulten_ekle = [&](std::size_t b) {
    for (std::size_t i = 0; i < durumlar.size(); ++i)
      if (durumlar[i].ad == "newsletter of " + boyut_adi(b)) return i;
    durumlar.push_back({"newsletter of " + boyut_adi(b), metin::html_isaretle(bench::bulten(b)), {}, {}, {}, true, -1});
    return durumlar.size() - 1;
  };
  for (const Cift& c : ciftler) {
    if (c.toplam > en_buyuk_run) continue;
    const std::string ad = c.run == c.toplam ? "one unbroken run of " + boyut_adi(c.run)
                                             : boyut_adi(c.toplam) + " of " + boyut_adi(c.run) + " runs";
    const auto karsi = static_cast<int>(bulten_ekle(c.toplam));
    durumlar.push_back({ad, metin::isaretle(bench::runlar(c.run, c.toplam)), {}, {}, {}, true, karsi});
  }
  // One character repeated: no two neighbours differ, which the varied runs
  // above never show.
  for (char c : {'x', '-'}) {
    if (200000 > en_buyuk_run) break;
    const auto karsi = static_cast<int>(bulten_ekle(200000));
    durumlar.push_back({std::string("one run of 200 KB of \"") + c + "\"",
                        metin::isaretle(std::string(200000, c)),
                        {},
                        {},
                        {},
                        true,
                        karsi});
  }
  for (std::size_t b : {250000u, 500000u, 1000000u, 2000000u}) bulten_ekle(b);
  // A subject of 200 KB in the header, of words and of one run.
  std::string kelimeler;
  while (kelimeler.size() < 200000) kelimeler += "Uzun konu ";
  durumlar.push_back({"subject of 200 KB words", "<b>Kısa</b> gövde", {}, {}, {}, true, -1, kelimeler});
  durumlar.push_back(
      {"subject: one 200 KB run", "<b>Kısa</b> gövde", {}, {}, {}, true, -1, bench::runlar(200000, 200000)});

  // The reading pane's own path: the document of blocks, for the 2 MB
  // newsletter (against the same newsletter as one markup text), an invoice
  // of 1,000 rows and a short message (the baseline of the table).
  const std::size_t bulten_2mb = bulten_ekle(2000000);
  const auto belge_ekle = [&](std::string ad, const std::string& html, int karsi) {
    Durum d{std::move(ad), {}, {}, {}, {}, true, karsi};
    d.belge = metin::html_belgesi(html);
    durumlar.push_back(std::move(d));
    return durumlar.size() - 1;
  };
  const std::size_t belge_2mb =
      belge_ekle("newsletter of 2 MB, blocks", bench::bulten(2000000), static_cast<int>(bulten_2mb));
  const std::size_t kisa = belge_ekle("short message, blocks", "<p>Merhaba <b>Deniz</b>, kısa bir not.</p>", -1);
  const std::size_t tablo = belge_ekle("invoice of 1000 rows, blocks", bench::fatura_tablosu(1000), -1);

  Olcer olcer;
  for (int t = 0; t < tur; ++t) {
    for (Durum& d : durumlar) {
      if (!d.tamam) continue;
      const Sonuc s = olcer.olc(d.isaret, d.ust, d.belge ? &*d.belge : nullptr);
      d.tamam = s.tamam;
      d.ilk.push_back(s.ilk_ms);
      d.bosluk.push_back(s.bosluk_ms);
      d.cpu.push_back(s.cpu_ms);
    }
  }
  for (const Durum& d : durumlar) {
    if (!d.tamam) {
      std::printf("%s: not drawn and filled in within %d s\n", d.ad.c_str(), SINIR_MS / 1000);
      continue;
    }
    const double ilk = orta(d.ilk), bosluk = orta(d.bosluk);
    std::printf(
        "%-28s first frame %7.1f ms = %5.2f frames (goal <= 2), longest gap %7.1f ms = %5.2f frames (goal <= 3) "
        "[CPU %5.1f ms]",
        d.ad.c_str(), ilk, ilk / KARE_MS, bosluk, bosluk / KARE_MS, orta(d.cpu));
    if (d.karsi >= 0 && durumlar[d.karsi].tamam)
      std::printf("; against the newsletter: first frame %.2f, gap %.2f", ilk / orta(durumlar[d.karsi].ilk),
                  bosluk / orta(durumlar[d.karsi].bosluk));
    std::printf("\n");
  }
  const auto ilk = [&](std::size_t i) { return orta(durumlar[i].ilk); };
  if (durumlar[belge_2mb].tamam && durumlar[bulten_2mb].tamam)
    bench::hedef("2 MB newsletter as blocks: first frame later than as one markup text, in frames",
                 (ilk(belge_2mb) - ilk(bulten_2mb)) / KARE_MS, 1);
  if (durumlar[tablo].tamam && durumlar[kisa].tamam)
    bench::hedef("invoice of 1000 rows: first frame later than a short message's, in frames",
                 (ilk(tablo) - ilk(kisa)) / KARE_MS, 2);
  return 0;
}
