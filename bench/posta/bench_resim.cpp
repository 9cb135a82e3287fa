// A message with 20 inline pictures of its own in the reading pane, through
// the real mailbox page against the stand-in service:
// - the time from opening it to the first frame that shows it, against the
//   same message without its pictures, alternated, medians of 7 each; the
//   pictures arrive after that frame;
// - resident memory after opening 200 such messages one after another
//   (every picture fetched and decoded) against after the first 20.
// Prints the figures and the goals measured in this run; asserts nothing.
#include <adwaita.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/hedef.hpp"
#include "bench/posta/dongu.hpp"
#include "vardelin_masaustu/api/ekler.hpp"
#include "vardelin_masaustu/app/bellek.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/yerinde_resimler.hpp"

using namespace vardelin;

namespace {

constexpr int RESIM = 20;

// A PNG of 600 × 400 in one colour of its own.
std::string png(int renk) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 600, 400);
  gdk_pixbuf_fill(p, 0x203040ffu + static_cast<guint32>(renk) * 0x0b0d0700u);
  gchar* veri = nullptr;
  gsize n = 0;
  gdk_pixbuf_save_to_buffer(p, &veri, &n, "png", nullptr, nullptr);

  std::string s(veri, n);
  g_free(veri);
  g_object_unref(p);
  return s;
}

// 20 messages with 20 pictures each in the inbox (ids "resimli-N") and one
// without ("resimsiz"), the same text around them.
void veri_yaz(const std::string& yol) {
  Json ekler = Json::array();
  for (int i = 0; i < RESIM; ++i)
    ekler.push_back({{"filename", "resim" + std::to_string(i) + ".png"},
                     {"content_id", "<r" + std::to_string(i) + "@bench.example>"},
                     {"content", api::base64(png(i))}});
  auto html = [](bool resimli) {
    std::string h;
    for (int i = 0; i < RESIM; ++i) {
      h += "<p>Bölüm " + std::to_string(i) + ": bu haftaki gelişmeler ve planlar.</p>";
      if (resimli)
        h += "<p><img src='cid:r" + std::to_string(i) + "@bench.example' alt='Resim " + std::to_string(i) + "'></p>";
    }
    return h;
  };
  Json mesajlar = Json::array();
  auto ekle = [&](const std::string& kimlik, bool resimli, int gun) {
    Json m = {{"id", kimlik},
              {"from", "Bülten <bulten@ornek.example>"},
              {"to", "Deniz <{eposta}>"},
              {"subject", "Haftalık bülten " + kimlik},
              {"date", std::to_string(gun) + ".11.2026 09:00"},
              {"seen", true},
              {"body", "Haftalık bülten"},
              {"body_html", html(resimli)}};
    if (resimli) m["attachments"] = ekler;
    mesajlar.push_back(std::move(m));
  };
  ekle("resimsiz", false, 28);
  for (int i = 0; i < 20; ++i) ekle("resimli-" + std::to_string(i), true, 1 + i);
  Json veri = {{"hesaplar",
                {{{"kullanici", "demo"}, {"sifre", "demo1234"}, {"display_name", "Deniz"}, {"mesajlar", mesajlar}}}}};
  std::ofstream(yol) << veri.dump();
}

MektupGovdesi* govde(GtkWidget* w) {
  if (VARDELIN_IS_MEKTUP_GOVDESI(w) && !gtk_widget_has_css_class(w, "uzun-yazi")) return VARDELIN_MEKTUP_GOVDESI(w);
  for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
    if (MektupGovdesi* g = govde(c)) return g;
  return nullptr;
}

}  // namespace

int main() {
  std::filesystem::remove_all(depo::depo_dizini());
  app::yigin_ayari();
  g_setenv("GSK_RENDERER", "cairo", FALSE);
  gtk_init();
  adw_init();
  const std::string veri = (std::filesystem::temp_directory_path() / "vardelin-bench-resim.json").string();
  veri_yaz(veri);
  sunucu::Sunucu s(sunucu::Ayarlar{veri});
  s.baslat();
  PostaSayfasi* p = bench::posta_sayfasi_ac(s, std::chrono::milliseconds(20000));
  if (!p) return std::fprintf(stderr, "the mailbox did not come up\n"), 1;
  GtkWidget* pencere = GTK_WIDGET(gtk_widget_get_root(GTK_WIDGET(p)));
  int kareler = 0;
  g_signal_connect_swapped(gtk_widget_get_frame_clock(pencere), "after-paint", G_CALLBACK(+[](int* k) { ++*k; }),
                           &kareler);
  const std::vector<posta::Kayit> ozetler = posta::liste_ozetleri(p);
  auto bul = [&](const std::string& kimlik) -> posta::Kayit {
    for (const auto& k : ozetler)
      if (yazi(*k, "id") == kimlik) return k;
    return nullptr;
  };
  const posta::Kayit resimsiz = bul("resimsiz");
  if (!resimsiz) return std::fprintf(stderr, "no messages\n"), 1;

  // Opens one message; the time until the first frame that shows its body,
  // and then (when `hepsi`) waits until every picture is drawn.
  auto ac = [&](const posta::Kayit& k, bool hepsi) -> double {
    bench::dondur(100);
    const gint64 bas = g_get_monotonic_time();
    posta::ac(p, k);
    if (!bench::bekle([&] { return govde(posta::okuma_paneli(p)) != nullptr; }, 60000)) return -1;
    const int kare = kareler;
    if (!bench::bekle([&] { return kareler > kare; }, 60000)) return -1;
    const double ms = static_cast<double>(g_get_monotonic_time() - bas) / 1000.0;
    if (hepsi && !bench::bekle([&] { return posta::yerinde_gelenler(govde(posta::okuma_paneli(p))) == RESIM; }, 60000))
      return -1;
    return ms;
  };

  // Both from the local store after a first opening each (a body kept
  // there opens without a request); the pictures are fetched every time.
  const posta::Kayit resimli = bul("resimli-0");
  if (ac(resimli, true) < 0 || ac(resimsiz, false) < 0) return std::fprintf(stderr, "a message did not open\n"), 1;
  std::vector<double> ile, olmadan;
  for (int i = 0; i < 7; ++i) {
    const double a = ac(resimli, true), b = ac(resimsiz, false);
    if (a < 0 || b < 0) return std::fprintf(stderr, "a message did not open\n"), 1;
    ile.push_back(a);
    olmadan.push_back(b);
  }
  const double a = bench::orta(ile), b = bench::orta(olmadan);
  std::printf("first frame of a message with 20 inline pictures %.1f ms, without them %.1f ms (medians of 7)\n", a, b);
  bench::hedef("first frame with 20 inline pictures, frames more than without", (a - b) / bench::KARE_MS, 1.0);

  double yirmi = 0;
  for (int i = 0; i < 200; ++i) {
    if (ac(bul("resimli-" + std::to_string(i % 20)), true) < 0) return std::fprintf(stderr, "message %d\n", i), 1;
    if (i == 19) yirmi = bench::yerlesik_mb();
  }
  const double iki_yuz = bench::yerlesik_mb();
  std::printf("resident memory after opening 200 messages with 20 pictures each %.1f MB, after 20 %.1f MB\n", iki_yuz,
              yirmi);
  bench::hedef("memory after 200 messages with pictures over after 20", iki_yuz / yirmi, 1.05);
  s.durdur();
  std::filesystem::remove(veri);
  return 0;
}
