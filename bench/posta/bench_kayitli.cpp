// The mailbox with a local store, the stand-in answering every request after
// a network-like delay (150 ms): in how many frames a switch to a folder
// shown before draws its kept rows, a message opened before shows its kept
// body, and a keystroke of search as you type over 10,000 kept messages
// shows its matches (10 runs, the worst too); and the longest main-loop gap while the store writes a
// 100-message listing and 50 MB of bodies. A frame is counted when painted;
// "1" is the next frame after the action. Prints medians; asserts nothing.
#include <adwaita.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/hedef.hpp"
#include "bench/posta/dongu.hpp"
#include "vardelin_masaustu/app/kayitli_kutu.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/posta/govde.hpp"

using namespace vardelin;
using namespace vardelin::bench;

namespace {

bool govde_var(GtkWidget* w) {
  if (VARDELIN_IS_MEKTUP_GOVDESI(w) && !gtk_widget_has_css_class(w, "uzun-yazi")) return true;
  for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
    if (govde_var(c)) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  g_setenv("GSK_RENDERER", "cairo", FALSE);
  gtk_init();
  adw_init();
  const int tur = argc > 1 ? std::atoi(argv[1]) : 7;
  constexpr std::size_t KAYITLI = 10000;

  const std::string veri = (std::filesystem::temp_directory_path() / "vardelin-bench-kayitli.json").string();
  yuz_mesajli_veri(veri);
  sunucu::Sunucu s(sunucu::Ayarlar{veri});
  s.baslat();
  // What earlier sessions left: the account and 10,000 messages of its
  // inbox kept (with short bodies, so that a word matches some of them, not
  // all), of which the inbox's listing holds the most a folder keeps
  // (1,000). Its first summary is one the service still lists, so that the
  // service's answer lays over the kept mail instead of replacing it as a
  // flood of new mail would.
  std::filesystem::remove_all(depo::depo_dizini());
  store::save_config(Json{{"eposta", DEMO}});
  {
    auto d = depo::Depo::ac(DEMO);
    d->kayit_yaz("ben", {{"email", DEMO}});
    Json liste = Json::array({depo::test::ornek_ozet(0)});
    liste[0]["id"] = "INBOX-0";
    for (std::size_t i = 1; i < KAYITLI; ++i) liste.push_back(depo::test::ornek_ozet(i));
    d->liste_yaz("INBOX", liste);
    for (std::size_t i = 1; i < KAYITLI; ++i) d->ileti_yaz("INBOX", depo::test::ornek_ileti(i, 0));
  }
  s.ag_gecikmesi(std::chrono::milliseconds(150));
  PostaSayfasi* p = posta_sayfasi_ac(s, std::chrono::milliseconds(5000));
  if (!p) return std::fprintf(stderr, "the mailbox did not come up\n"), 1;
  GtkWidget* pencere = GTK_WIDGET(posta::sayfa_penceresi(p));
  bekle([&] { return posta::parcalar_bitti(p) && posta::sayfa_deposu(p); }, 120000);

  int kareler = 0;
  g_signal_connect_swapped(gtk_widget_get_frame_clock(pencere), "after-paint", G_CALLBACK(+[](int* k) { ++*k; }),
                           &kareler);
  // The frame (counted from the action) that first painted what `bitti` tells.
  auto kare = [&](const std::function<void()>& yap, const std::function<bool()>& bitti) {
    dondur(200);
    const int bas = kareler;
    yap();
    struct Gozcu {
      const std::function<bool()>* bitti;
      bool goruldu = false;
    } gozcu{&bitti};
    const gulong h =
        g_signal_connect_swapped(gtk_widget_get_frame_clock(pencere), "after-paint", G_CALLBACK(+[](Gozcu* g) {
                                   if (!g->goruldu && (*g->bitti)()) g->goruldu = true;
                                 }),
                                 &gozcu);
    bekle([&] {
      gtk_widget_queue_draw(pencere);
      return gozcu.goruldu;
    });
    g_signal_handler_disconnect(gtk_widget_get_frame_clock(pencere), h);
    return static_cast<double>(kareler - bas);
  };
  auto satirli = [&] {
    return posta::liste_gorunuyor(p) && gtk_list_box_get_row_at_index(posta::liste_paneli(p).liste, 0) != nullptr;
  };

  // A folder shown before, while the service takes its time.
  posta::_klasor_sec(p, "Archive");
  bekle([&] {
    return gtk_widget_get_sensitive(GTK_WIDGET(posta::liste_paneli(p).yenile_dugme)) && posta::parcalar_bitti(p);
  });
  std::vector<double> klasor;
  for (int i = 0; i < tur; ++i) {
    const char* hedef = posta::liste_klasoru(p) == "INBOX" ? "Archive" : "INBOX";
    klasor.push_back(kare([&] { posta::_klasor_sec(p, hedef); }, satirli));
    bekle(
        [&] {
          return gtk_widget_get_sensitive(GTK_WIDGET(posta::liste_paneli(p).yenile_dugme)) && posta::parcalar_bitti(p);
        },
        120000);
  }
  std::printf("switch to a folder shown before (service answering after 150 ms): rows in frame %.0f (goal <= 1)\n",
              orta(klasor));

  // Two messages of the archive opened once (fetched and kept), then
  // opened again one after the other.
  posta::_klasor_sec(p, "Archive");
  bekle([&] {
    return gtk_widget_get_sensitive(GTK_WIDGET(posta::liste_paneli(p).yenile_dugme)) && posta::parcalar_bitti(p);
  });
  const posta::Kayit a = posta::liste_ozetleri(p).at(0), b = posta::liste_ozetleri(p).at(1);
  for (const auto& k : {a, b}) {
    posta::ac(p, k);
    bekle([&] { return govde_var(posta::okuma_paneli(p)); });
  }
  dondur(500);
  std::vector<double> ileti;
  for (int i = 0; i < tur; ++i)
    ileti.push_back(kare([&] { posta::ac(p, i % 2 ? a : b); }, [&] { return govde_var(posta::okuma_paneli(p)); }));
  std::printf("a message opened before (service answering after 150 ms): body in frame %.0f (goal <= 1)\n",
              orta(ileti));

  // Search as you type over the inbox's 10,000 kept messages.
  posta::_klasor_sec(p, "INBOX");
  bekle(
      [&] {
        return gtk_widget_get_sensitive(GTK_WIDGET(posta::liste_paneli(p).yenile_dugme)) && posta::parcalar_bitti(p);
      },
      120000);
  // What the folder shows without a search: the store keeps at most 1,000
  // summaries of a folder, whatever earlier sessions wrote.
  const std::size_t gosterilen = posta::liste_ozetleri(p).size();
  gtk_search_bar_set_search_mode(posta::liste_paneli(p).arama_cubugu, TRUE);
  std::vector<double> arama;
  const char* sorgular[] = {"toplant", "bütçe", "haftal", "sürüm"};
  for (int i = 0; i < 10; ++i) {
    const std::string sorgu = sorgular[i % 4];
    const std::size_t once = posta::liste_ozetleri(p).size();
    arama.push_back(kare([&] { gtk_editable_set_text(GTK_EDITABLE(posta::liste_paneli(p).arama), sorgu.c_str()); },
                         [&] { return posta::liste_ozetleri(p).size() != once; }));
    gtk_editable_set_text(GTK_EDITABLE(posta::liste_paneli(p).arama), "");
    bekle([&] { return posta::liste_ozetleri(p).size() >= gosterilen && posta::parcalar_bitti(p); }, 120000);
  }
  gtk_search_bar_set_search_mode(posta::liste_paneli(p).arama_cubugu, FALSE);
  const double en_gec = *std::max_element(arama.begin(), arama.end());
  std::printf(
      "search as you type over %zu kept messages (%zu rows shown), 10 runs: matches in frame %.0f (median), %.0f "
      "(worst) (goal <= 1 in every run)\n",
      KAYITLI, gosterilen, orta(arama), en_gec);
  hedef("search as you type over 10,000 kept messages, worst frame of 10 runs", en_gec, 1);

  // The store writing while the page runs.
  Nabiz nabiz;
  nabiz.baslat();
  auto yazarken = [&](const std::function<void()>& yaz) {
    dondur(200);
    nabiz.sifirla();
    yaz();
    bool bitti = false;
    app::depoda(
        posta::sayfa_deposu(p), [](depo::Depo&) {}, [&bitti] { bitti = true; });
    bekle([&] { return bitti; }, 120000);
    dondur(50);
    return static_cast<double>(nabiz.en_uzun) / 1000.0;
  };
  Json liste = Json::array();
  for (std::size_t i = 0; i < 100; ++i) liste.push_back(depo::test::ornek_ozet(20000 + i));
  std::vector<double> liste_gap, govde_gap;
  for (int i = 0; i < tur; ++i) {
    liste_gap.push_back(yazarken([&] { app::liste_sakla(posta::sayfa_deposu(p), "Sent", liste); }));
    // The bodies are made on the store's thread too: the main loop's part
    // of a write (a copy of one body as it arrives) is not what is measured.
    govde_gap.push_back(yazarken([&] {
      app::depoda(posta::sayfa_deposu(p), [](depo::Depo& k) {
        for (std::size_t j = 0; j < 50; ++j) k.ileti_yaz("Sent", depo::test::ornek_ileti(30000 + j, 1000 * 1000));
      });
    }));
  }
  std::printf("the store writing a 100-message listing: longest main-loop gap %.1f ms = %.2f frames (goal <= 1)\n",
              orta(liste_gap), orta(liste_gap) / KARE_MS);
  std::printf("the store writing 50 MB of bodies: longest main-loop gap %.1f ms = %.2f frames (goal <= 1)\n",
              orta(govde_gap), orta(govde_gap) / KARE_MS);
  s.durdur();
  std::filesystem::remove(veri);
  return 0;
}
