// The original view against a bare WebKitWebView, in the same run.
//
// Time: the 2 MB newsletter from the moment a view is made until it has
// laid the page out and the window painted the next frame; the first view
// of each kind in the run (its web process starts) and then the median of
// five more, taking turns. The bare view loads the same HTML with WebKit's
// defaults (its own context and network session, script on).
//
// Memory: the proportional set size (PSS) of this program and every process
// it started (WebKit's web and network processes), run as two separate
// programs: one shows a message in the text view; the other shows it in the
// original view too. Each then shows 200 messages in the text view (every
// tenth a 1 MB newsletter), the original view gone, and is measured again.
// Prints the ratios; asserts nothing.
#include <adwaita.h>
#include <dirent.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bench/hedef.hpp"
#include "bench/posta/bulten.hpp"
#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/metin/ozgun_html.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/muhurlu_gorunum.hpp"

using namespace vardelin;

std::string api_yazi_html(const Json& m);

namespace {

// WebKit's sandbox needs a user namespace, which the build root (a chroot)
// cannot make; as in the tests, it is turned off only there.
void kum_havuzu() {
  gint durum = -1;
  const gchar* komut[] = {"bwrap", "--unshare-user", "--ro-bind", "/", "/", "true", nullptr};
  const bool calisti =
      g_spawn_sync(nullptr, const_cast<gchar**>(komut), nullptr,
                   GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                   nullptr, nullptr, nullptr, &durum, nullptr) &&
      g_spawn_check_wait_status(durum, nullptr);
  if (!calisti) g_setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", TRUE);
}

bool bekle(const std::function<bool()>& kosul, int ms = 60000) {
  const gint64 son = g_get_monotonic_time() + gint64{ms} * 1000;
  while (!kosul()) {
    if (g_get_monotonic_time() > son) return false;
    g_main_context_iteration(nullptr, TRUE);
  }
  return true;
}

// Waits until the window has painted a frame after now.
void kare_bekle(GtkWidget* w) {
  bool cizildi = false;
  GdkFrameClock* saat = gtk_widget_get_frame_clock(w);
  if (!saat) return;
  const gulong h = g_signal_connect(
      saat, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer p) { *static_cast<bool*>(p) = true; }), &cizildi);
  gtk_widget_queue_draw(w);
  bekle([&] { return cizildi; }, 10000);
  g_signal_handler_disconnect(saat, h);
}

GtkWindow* pencere() {
  static GtkWindow* p = [] {
    auto* w = GTK_WINDOW(gtk_window_new());
    gtk_window_set_default_size(w, 1000, 800);
    gtk_window_present(w);
    return w;
  }();
  return p;
}

// Milliseconds from making a view to its page painted.
double ozgun_sure(const std::string& html) {
  const gint64 bas = g_get_monotonic_time();
  bool bitti = false;
  GtkWidget* v = posta::muhurlu_gorunum_yeni(html, nullptr, nullptr, [&](bool) { bitti = true; });
  gtk_window_set_child(pencere(), GTK_WIDGET(v));
  bekle([&] { return bitti; });
  kare_bekle(GTK_WIDGET(v));
  const double ms = static_cast<double>(g_get_monotonic_time() - bas) / 1000.0;
  gtk_window_set_child(pencere(), nullptr);
  return ms;
}

double ciplak_sure(const std::string& html) {
  const gint64 bas = g_get_monotonic_time();
  auto* v = WEBKIT_WEB_VIEW(webkit_web_view_new());
  bool bitti = false;
  const gulong h = g_signal_connect(v, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer p) {
                                      if (e == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(p) = true;
                                    }),
                                    &bitti);
  gtk_window_set_child(pencere(), GTK_WIDGET(v));
  webkit_web_view_load_html(v, html.c_str(), nullptr);
  bekle([&] { return bitti; });
  kare_bekle(GTK_WIDGET(v));
  const double ms = static_cast<double>(g_get_monotonic_time() - bas) / 1000.0;
  g_signal_handler_disconnect(v, h);
  gtk_window_set_child(pencere(), nullptr);
  return ms;
}

double ortanca(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// PSS in MB of `kok` and every process below it; `sayi`: how many they are.
double pss_mb(pid_t kok, std::size_t* sayi = nullptr) {
  std::set<pid_t> soy{kok};
  bool yeni = true;
  while (yeni) {
    yeni = false;
    DIR* d = opendir("/proc");
    while (dirent* g = d ? readdir(d) : nullptr) {
      const pid_t p = static_cast<pid_t>(std::atoi(g->d_name));
      if (p <= 0 || soy.count(p)) continue;
      std::ifstream stat("/proc/" + std::to_string(p) + "/stat");
      std::string satir;
      std::getline(stat, satir);
      const auto kapanis = satir.rfind(')');
      if (kapanis == std::string::npos) continue;
      char durum = 0;
      int ebeveyn = 0;
      if (std::sscanf(satir.c_str() + kapanis + 1, " %c %d", &durum, &ebeveyn) == 2 && soy.count(ebeveyn)) {
        soy.insert(p);
        yeni = true;
      }
    }
    if (d) closedir(d);
  }
  if (sayi) *sayi = soy.size();
  double kb = 0;
  for (pid_t p : soy) {
    std::ifstream f("/proc/" + std::to_string(p) + "/smaps_rollup");
    std::string ad;
    double deger = 0;
    while (f >> ad) {
      if (ad == "Pss:" && (f >> deger)) {
        kb += deger;
        break;
      }
    }
  }
  return kb / 1024.0;
}

double olc() {
  // What the main loop still has to do, then the processes' memory.
  const gint64 son = g_get_monotonic_time() + 1000 * 1000;
  while (g_main_context_pending(nullptr) && g_get_monotonic_time() < son) g_main_context_iteration(nullptr, FALSE);
  std::size_t sayi = 0;
  const double mb = pss_mb(getpid(), &sayi);
  std::printf("processes %zu, PSS %.1f MB\n", sayi, mb);
  return mb;
}

Json ileti(std::size_t i) {
  const bool buyuk = i % 10 == 0;
  return Json{{"id", i},
              {"subject", "İleti " + std::to_string(i)},
              {"has_html", true},
              {"body_html", bench::bulten(buyuk ? 1000 * 1000 : 20 * 1000)},
              {"body", "düz"}};
}

// Shows message `m` in the text view, all of its text in.
void metinde_goster(const Json& m) {
  MektupGovdesi* g = posta::mektup_govdesi_belgeden(posta::govde_belgesi(m));
  GtkWidget* k = gtk_scrolled_window_new();
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(k), GTK_WIDGET(g));
  gtk_window_set_child(pencere(), k);
  bekle([&] { return posta::mektup_govdesi_doldu(g); });
  kare_bekle(k);
}

// One child: "metin" or "ozgun". Prints "pss-bir X" and "pss-son Y".
int cocuk_calis(bool ozgun) {
  metinde_goster(ileti(1));
  if (ozgun) {
    GtkWidget* metin = gtk_window_get_child(pencere());
    g_object_ref(metin);
    GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_window_set_child(pencere(), kutu);
    gtk_box_append(GTK_BOX(kutu), metin);
    g_object_unref(metin);
    bool bitti = false;
    GtkWidget* v = posta::muhurlu_gorunum_yeni(api_yazi_html(ileti(1)), nullptr, nullptr, [&](bool) { bitti = true; });
    gtk_widget_set_hexpand(GTK_WIDGET(v), TRUE);
    gtk_box_append(GTK_BOX(kutu), GTK_WIDGET(v));
    bekle([&] { return bitti; });
    kare_bekle(GTK_WIDGET(v));
  }
  std::printf("pss-bir %.1f\n", olc());
  for (std::size_t i = 2; i <= 201; ++i) metinde_goster(ileti(i));
  std::printf("pss-son %.1f\n", olc());
  return 0;
}

struct Olcum {
  double bir = 0, son = 0;
};

Olcum cocuk(const char* program, const char* kip) {
  const std::string komut = std::string("VARDELIN_OZGUN_KIPI='") + kip + "' '" + program + "'";
  Olcum o;
  FILE* f = popen(komut.c_str(), "r");
  if (!f) return o;
  char satir[256];
  while (std::fgets(satir, sizeof satir, f)) {
    if (std::sscanf(satir, "pss-bir %lf", &o.bir) == 1 || std::sscanf(satir, "pss-son %lf", &o.son) == 1) continue;
    std::printf("%s: %s", kip, satir);
  }
  pclose(f);
  return o;
}

}  // namespace

std::string api_yazi_html(const Json& m) { return m.value("body_html", std::string()); }

int main(int, char** argv) {
  kum_havuzu();
  gtk_init();
  if (const char* kip = std::getenv("VARDELIN_OZGUN_KIPI")) return cocuk_calis(std::string(kip) == "ozgun");

  const std::string html = bench::bulten(2 * 1000 * 1000);
  const double ozgun_ilk = ozgun_sure(html);
  const double ciplak_ilk = ciplak_sure(html);
  std::vector<double> ozgun, ciplak;
  for (int i = 0; i < 5; ++i) {
    ozgun.push_back(ozgun_sure(html));
    ciplak.push_back(ciplak_sure(html));
  }
  std::printf("ozgun-ilk %.0f ms, ciplak-ilk %.0f ms, ozgun median %.0f ms, ciplak median %.0f ms\n", ozgun_ilk,
              ciplak_ilk, ortanca(ozgun), ortanca(ciplak));
  bench::hedef("original view of the 2 MB newsletter painted, against a bare WebKitWebView",
               ortanca(ozgun) / ortanca(ciplak), 1.2);
  bench::hedef("first original view of the run, against a bare WebKitWebView's first", ozgun_ilk / ciplak_ilk, 1.5);

  cocuk(argv[0], "warm-up");
  const Olcum metin = cocuk(argv[0], "metin");
  const Olcum oz = cocuk(argv[0], "ozgun");
  std::printf(
      "pss text view %.1f MB, with the original view %.1f MB; after 200 more in the text view: %.1f MB, "
      "%.1f MB\n",
      metin.bir, oz.bir, metin.son, oz.son);
  if (metin.bir <= 0 || metin.son <= 0) return 1;
  bench::hedef("PSS of all processes, one message in the original view, against the text view alone",
               oz.bir / metin.bir, 1.3);
  bench::hedef("PSS after going back to the text view for 200 messages, against never leaving it", oz.son / metin.son,
               1.05);
  return 0;
}
