// The compose dialog on the main loop, keystroke by keystroke: how long after
// a character is typed into "Kime" the frame that shows the completion list
// is painted, with 10,000 known people (next to the same keystrokes with no
// people, measured in the same run); and, typing into a 100 KB message with
// spelling on, the frame of every keystroke and the longest main-loop gap
// (next to the same typing with spelling off); and a paste of 1 MB, in one
// line and in short lines, the longest main-loop gap until its checking is
// through (next to the same paste with spelling off). A character goes in as the
// text field itself inserts a typed one. Prints medians and the worst; asserts
// nothing. Uses GTK's Cairo renderer unless GSK_RENDERER says otherwise.
#include <adwaita.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/hedef.hpp"
#include "bench/posta/dongu.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/metin/tamamlama.hpp"
#include "vardelin_masaustu/yaz/tamamlama.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"
#include "vardelin_masaustu/yaz/yazim.hpp"

using namespace vardelin;
using vardelin::bench::bekle;
using vardelin::bench::dondur;
using vardelin::bench::hedef;
using vardelin::bench::KARE_MS;
using vardelin::bench::Nabiz;
using vardelin::bench::orta;

namespace {

double en_cok(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Frames painted by a widget's surface from now on, counted.
struct Kareler {
  int sayi = 0;
  GdkFrameClock* saat = nullptr;
  gulong kimlik = 0;
  explicit Kareler(GtkWidget* w) : saat(gtk_widget_get_frame_clock(w)) {
    if (saat) kimlik = g_signal_connect_swapped(saat, "after-paint", G_CALLBACK(+[](int* k) { ++*k; }), &sayi);
  }
  ~Kareler() {
    if (kimlik) g_signal_handler_disconnect(saat, kimlik);
  }
  Kareler(const Kareler&) = delete;
  Kareler& operator=(const Kareler&) = delete;
};

const char* const ADLAR[] = {"Ayşe",  "Mehmet", "Zeynep", "Mustafa", "Elif",  "Ahmet", "Şule",
                             "İlker", "Özge",   "Çağlar", "Gül",     "Ümit",  "Burak", "Derya",
                             "Emre",  "Fatma",  "Hakan",  "Irmak",   "Kerem", "Leyla"};
const char* const SOYADLAR[] = {"Yılmaz", "Kaya",  "Demir", "Şahin", "Çelik", "Yıldız", "Öztürk", "Aydın",   "Arslan",
                                "Doğan",  "Kılıç", "Aslan", "Çetin", "Kara",  "Koç",    "Kurt",   "Özdemir", "Şimşek"};

std::vector<metin::Kisi> kisiler(std::size_t n, std::int64_t simdi) {
  std::vector<metin::Kisi> v;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string ad = std::string(ADLAR[i % 20]) + " " + SOYADLAR[(i / 20) % 18];
    v.push_back({ad, "kisi" + std::to_string(i) + "@ornek" + std::to_string(i % 97) + ".com.tr",
                 static_cast<int>(i % 7), simdi - static_cast<std::int64_t>(i) * 3600, static_cast<int>(i % 5),
                 simdi - static_cast<std::int64_t>(i) * 1800});
  }
  return v;
}

YazPenceresi* ac(GtkWidget* pencere, const std::string& govde) {
  metin::Taslak t;
  t.govde = govde;
  if (!govde.empty()) t.kime = "a@b.c";
  YazPenceresi* p = yaz::yaz_penceresi_yeni(
      std::make_shared<api::Api>("http://127.0.0.1:9", ""), t, "", [] {}, [](const api::Hata&) { return false; });
  adw_dialog_present(ADW_DIALOG(p), pencere);
  return p;
}

// One keystroke: how many frames were painted from the keystroke up to and
// including the one that shows its outcome (1: the very next frame), and
// the longest stretch the main loop was busy meanwhile, in milliseconds.
struct Tus {
  int kare = 0;
  double bosluk = 0;
};

Nabiz* nabiz = nullptr;

// Types each character of `yazi` into `kime` as its text field inserts a
// typed one; `liste_beklenir`: the outcome is the completion list painted.
std::vector<Tus> tamamla(AdwEntryRow* kime, const char* yazi, bool liste_beklenir) {
  GtkPopover* acilir = yaz::tamamlama_acilir(kime);
  std::vector<Tus> v;
  gtk_editable_set_text(GTK_EDITABLE(kime), "");
  dondur(50);
  for (const char* c = yazi; *c; c = g_utf8_next_char(c)) {
    Kareler k(GTK_WIDGET(kime));
    nabiz->sifirla();
    int konum = gtk_editable_get_position(GTK_EDITABLE(kime));
    gtk_editable_insert_text(GTK_EDITABLE(kime), c, static_cast<int>(g_utf8_next_char(c) - c), &konum);
    gtk_editable_set_position(GTK_EDITABLE(kime), konum);
    // The list's surface is painted in the frame of the dialog's clock that
    // maps it.
    bekle([&] { return k.sayi > 0 && (!liste_beklenir || gtk_widget_get_mapped(GTK_WIDGET(acilir))); }, 5000);
    v.push_back({k.sayi, static_cast<double>(nabiz->en_uzun) / 1000.0});
    dondur(30);
  }
  return v;
}

// Typing `tus_sayisi` characters in the middle of the text of `g`.
std::vector<Tus> yaz_govdeye(GtkTextView* g, int tus_sayisi) {
  GtkTextBuffer* b = gtk_text_view_get_buffer(g);
  GtkTextIter orta_yer;
  gtk_text_buffer_get_iter_at_offset(b, &orta_yer, gtk_text_buffer_get_char_count(b) / 2);
  gtk_text_buffer_place_cursor(b, &orta_yer);
  gtk_text_view_scroll_to_mark(g, gtk_text_buffer_get_insert(b), 0, FALSE, 0, 0);
  dondur(300);
  std::vector<Tus> v;
  const char* yazi = "bugün çok güzel bir gün yazdğım ileti ";
  const char* c = yazi;
  for (int i = 0; i < tus_sayisi; ++i) {
    if (!*c) c = yazi;
    Kareler k(GTK_WIDGET(g));
    nabiz->sifirla();
    gtk_text_buffer_insert_interactive_at_cursor(b, c, static_cast<int>(g_utf8_next_char(c) - c), TRUE);
    bekle([&] { return k.sayi > 0; }, 5000);
    v.push_back({k.sayi, static_cast<double>(nabiz->en_uzun) / 1000.0});
    c = g_utf8_next_char(c);
    // The checking's work after the keystroke belongs to it too.
    const gint64 son = g_get_monotonic_time() + 25000;
    while (g_get_monotonic_time() < son) {
      g_main_context_iteration(nullptr, FALSE);
      v.back().bosluk = std::max(v.back().bosluk, static_cast<double>(nabiz->en_uzun) / 1000.0);
    }
  }
  return v;
}

struct Ozet {
  int en_cok_kare = 0;
  double orta_bosluk = 0, en_cok_bosluk = 0;
};

Ozet ozetle(const std::vector<Tus>& v) {
  Ozet o;
  std::vector<double> b;
  for (const Tus& t : v) {
    o.en_cok_kare = std::max(o.en_cok_kare, t.kare);
    b.push_back(t.bosluk);
  }
  o.orta_bosluk = orta(b);
  o.en_cok_bosluk = en_cok(b);
  return o;
}

std::string yuz_kb_ileti() {
  std::string s;
  const char* satirlar[] = {
      "Merhaba, toplantı notlarını ekte bulabilirsin; yarın sabah onda görüşelim.\n",
      "> Geçen hafta yazdığın iletide bahsettiğin konuyu ekiple konuştuk ve karar verdik.\n",
      "Bütçe tablosunu güncelledim, yanlşı gördüğün bir yer olursa haber ver lütfen.\n",
      "> > Dün akşamki sunumda sorulan soruların yanıtlarını da aşağıya ekliyorum.\n",
  };
  for (std::size_t i = 0; s.size() < 100 * 1024; ++i) s += satirlar[i % 4];
  return s;
}

// Pasting `metin` at once into an empty message, as the clipboard's paste
// inserts it, with the checking on or (the menu's toggle) off: the longest
// stretch the main loop was busy from the paste until the checking has gone
// through it (no mark added or taken for a second, at most a minute), in ms.
double yapistir(GtkWidget* pencere, const std::string& metin, bool denetim) {
  YazPenceresi* p = ac(pencere, "");
  GtkTextView* g = yaz::parcalar(p).govde;
  bekle([&] { return gtk_widget_get_mapped(GTK_WIDGET(g)); });
  GtkTextBuffer* b = gtk_text_view_get_buffer(g);
  GtkTextTag* yanlis = yaz::yazim_etiketi(g);
  if (!denetim && yanlis) gtk_widget_activate_action(GTK_WIDGET(g), "spelling.enabled", nullptr);
  dondur(300);
  gint64 son_degisim = g_get_monotonic_time();
  auto degisim = +[](GtkTextBuffer*, GtkTextTag* t, GtkTextIter*, GtkTextIter*, gpointer v) {
    auto* d = static_cast<std::pair<GtkTextTag*, gint64*>*>(v);
    if (t == d->first) *d->second = g_get_monotonic_time();
  };
  std::pair<GtkTextTag*, gint64*> veri{yanlis, &son_degisim};
  const gulong e1 = g_signal_connect(b, "apply-tag", G_CALLBACK(degisim), &veri);
  const gulong e2 = g_signal_connect(b, "remove-tag", G_CALLBACK(degisim), &veri);
  nabiz->sifirla();
  gtk_text_buffer_insert_interactive_at_cursor(b, metin.data(), static_cast<int>(metin.size()), TRUE);
  son_degisim = g_get_monotonic_time();
  bekle([&] { return g_get_monotonic_time() - son_degisim > 1000000; }, 60000);
  const double en = static_cast<double>(nabiz->en_uzun) / 1000.0;
  g_signal_handler_disconnect(b, e1);
  g_signal_handler_disconnect(b, e2);
  adw_dialog_force_close(ADW_DIALOG(p));
  dondur(300);
  return en;
}

// About `bayt` bytes of Turkish text with some misspellings, in lines of
// `satir` characters or, with 0, in one line.
std::string yapistirilan(std::size_t bayt, std::size_t satir) {
  const std::string kelimeler[] = {"merhaba", "toplantı", "yanlşı", "bütçe",  "görüşelim", "iletiyi", "yazdğım",
                                   "sabah",   "ekte",     "notlar", "lütfen", "haber",     "ver",     "gün"};
  std::string s;
  std::size_t bu_satir = 0;
  for (std::size_t i = 0; s.size() < bayt; ++i) {
    const std::string& k = kelimeler[(i * 7) % 14];
    if (satir && bu_satir + k.size() + 1 > satir) {
      s += '\n';
      bu_satir = 0;
    } else if (!s.empty()) {
      s += ' ';
      ++bu_satir;
    }
    s += k;
    bu_satir += k.size();
  }
  return s;
}

}  // namespace

int main() {
  g_setenv("GSK_RENDERER", "cairo", FALSE);
  gtk_init();
  adw_init();
  GtkWidget* pencere = adw_window_new();
  gtk_window_set_default_size(GTK_WINDOW(pencere), 1280, 820);
  gtk_window_present(GTK_WINDOW(pencere));
  Nabiz n;
  n.baslat();
  nabiz = &n;
  bekle([&] { return gtk_widget_get_mapped(pencere); });
  dondur(300);

  // The first compose dialog loads the spelling module (its libraries
  // were mapped at the start before): what that adds to its first open.
  {
    const gint64 bas = g_get_monotonic_time();
    const bool var = yaz::yazim_yukle();
    const double ms = static_cast<double>(g_get_monotonic_time() - bas) / 1000.0;
    std::printf("the first compose dialog loading the spelling module%s: %.1f ms = %.2f frames (goal <= 1)\n",
                var ? "" : " (not found)", ms, ms / KARE_MS);
    hedef("the compose dialog's first open: loading the spelling module, in frames", ms / KARE_MS, 1);
  }

  // Completion.
  {
    const auto simdi = static_cast<std::int64_t>(std::time(nullptr));
    YazPenceresi* p = ac(pencere, "");
    AdwEntryRow* kime = yaz::parcalar(p).kime;
    bekle([&] { return gtk_widget_get_mapped(GTK_WIDGET(kime)); });
    gtk_widget_grab_focus(GTK_WIDGET(kime));
    bekle([&] { return gtk_widget_has_focus(GTK_WIDGET(gtk_editable_get_delegate(GTK_EDITABLE(kime)))); });
    const auto dizin = std::make_shared<const metin::KisiDizini>(kisiler(10000, simdi), simdi);
    std::vector<Tus> bos, dolu, seyrek;
    auto ekle = [](std::vector<Tus>& hedef, const std::vector<Tus>& v) {
      hedef.insert(hedef.end(), v.begin(), v.end());
    };
    for (int tur = 0; tur < 5; ++tur) {
      yaz::kisiler_ver(p, nullptr);
      ekle(bos, tamamla(kime, "mehmet", false));
      yaz::kisiler_ver(p, dizin);
      ekle(dolu, tamamla(kime, "mehmet", true));
      // A query only the last person matches: each keystroke goes through all.
      ekle(seyrek, tamamla(kime, "kisi9999", true));
    }
    const Ozet b = ozetle(bos), d = ozetle(dolu), s = ozetle(seyrek);
    std::printf(
        "completion, 10,000 known people: the list painted in frame %d after the keystroke (goal 1); main loop "
        "busy %.1f ms median, %.1f ms worst = %.2f frames; without people %.1f / %.1f ms; ratio of the "
        "medians %.2f\n",
        d.en_cok_kare, d.orta_bosluk, d.en_cok_bosluk, d.en_cok_bosluk / KARE_MS, b.orta_bosluk, b.en_cok_bosluk,
        d.orta_bosluk / b.orta_bosluk);
    std::printf(
        "completion, a query only the last of 10,000 matches: painted in frame %d (goal 1); busy %.1f ms "
        "median, %.1f ms worst = %.2f frames\n",
        s.en_cok_kare, s.orta_bosluk, s.en_cok_bosluk, s.en_cok_bosluk / KARE_MS);
    adw_dialog_force_close(ADW_DIALOG(p));
  }

  // Spelling while typing in a 100 KB message.
  {
    const std::string ileti = yuz_kb_ileti();
    YazPenceresi* p = ac(pencere, ileti);
    GtkTextView* g = yaz::parcalar(p).govde;
    bekle([&] { return gtk_widget_get_mapped(GTK_WIDGET(g)); });
    // The first pass of the checking goes through the whole text.
    dondur(4000);
    const bool denetim = yaz::yazim_etiketi(g) != nullptr;
    std::vector<Tus> acik, kapali;
    for (int tur = 0; tur < 3; ++tur) {
      const auto a = yaz_govdeye(g, 40);
      acik.insert(acik.end(), a.begin(), a.end());
      // The same typing with the checking switched off (the menu's toggle).
      if (denetim) gtk_widget_activate_action(GTK_WIDGET(g), "spelling.enabled", nullptr);
      const auto k = yaz_govdeye(g, 40);
      kapali.insert(kapali.end(), k.begin(), k.end());
      if (denetim) gtk_widget_activate_action(GTK_WIDGET(g), "spelling.enabled", nullptr);
      dondur(500);
    }
    const Ozet a = ozetle(acik), k = ozetle(kapali);
    std::printf(
        "typing in a 100 KB message, spelling %s: every keystroke painted in frame %d (goal 1); main loop busy "
        "%.1f ms median, %.1f ms worst = %.2f frames; spelling off %.1f / %.1f ms; ratio of the worst %.2f\n",
        denetim ? "on" : "off (built without it)", a.en_cok_kare, a.orta_bosluk, a.en_cok_bosluk,
        a.en_cok_bosluk / KARE_MS, k.orta_bosluk, k.en_cok_bosluk, a.en_cok_bosluk / k.en_cok_bosluk);
    adw_dialog_force_close(ADW_DIALOG(p));
  }

  // A long paste: 1 MB in one line and in lines of 80 characters.
  for (const std::size_t satir : {std::size_t{0}, std::size_t{80}}) {
    const std::string metin = yapistirilan(1024 * 1024, satir);
    const double acik = yapistir(pencere, metin, true), kapali = yapistir(pencere, metin, false);
    const std::string ne = satir ? "1 MB pasted in lines of 80 characters" : "1 MB pasted in one line";
    std::printf("%s, spelling on: main loop busy %.1f ms at most = %.2f frames; spelling off %.1f ms; ratio %.2f\n",
                ne.c_str(), acik, acik / KARE_MS, kapali, acik / kapali);
    hedef((ne + ": frames the checking adds to the longest stall").c_str(), (acik - kapali) / KARE_MS, 2);
  }
  return 0;
}
