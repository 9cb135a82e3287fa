/*
 * Builds the sign-in page and drives two ways into an account: a password attempt and repeated
 * tries to resume a kept session. `giris` reads the rows, runs the request through `run_async` and
 * ends in `app::giris_tamam` or `basarisiz`. `surdurmeyi_sun` stores the resume attempt; after
 * that a timer, the banner button and the network monitor all lead to `surdurmeyi_dene`, and a
 * failure must come back through `surdurme_basarisiz` before another try can start. Both ways
 * share one Durum, whose flags keep attempts of the same kind from overlapping.
 */
#include "vardelin_masaustu/giris/giris_sayfasi.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace {

constexpr const char* DUGME_HAZIR = "Giriş yap";
constexpr const char* DUGME_CALISIYOR = "Giriş yapılıyor…";
constexpr const char* TEKRAR_DENE = "Tekrar dene";
constexpr const char* DENENIYOR = "Bağlanılıyor…";
// Seconds before the first automatic attempt to resume, and the longest pause.
constexpr guint ILK_BEKLEME_SN = 2;
constexpr guint EN_UZUN_BEKLEME_SN = 60;

// The widget pointers are borrowed: the page's widget tree owns them, so they are good only while
// the page stands.
struct Durum {
  AnaPencere* win = nullptr;  // the window outlives its pages
  AdwBanner* mesaj = nullptr;
  AdwEntryRow* eposta = nullptr;
  AdwEntryRow* sifre = nullptr;
  AdwEntryRow* kod = nullptr;
  GtkButton* dugme = nullptr;
  // An attempt is running: Enter in a row must not start a second one beside it.
  bool calisiyor = false;

  // Resuming the kept session: the attempt, whether one runs, the timer of
  // the next and its pause.
  std::function<void()> surdur;
  bool surduruluyor = false;
  guint zamanlayici = 0;
  guint bekleme_sn = 0;
};

}  // namespace

// GObject hands out zeroed memory and runs no C++ constructors, so the std::function and the
// default values live in a separate Durum, made in init and deleted in finalize.
struct _GirisSayfasi {
  AdwBin parent_instance;
  Durum* d;
};

G_DEFINE_FINAL_TYPE(GirisSayfasi, giris_sayfasi, ADW_TYPE_BIN)

static void giris_sayfasi_dispose(GObject* o) {
  Durum& d = *VARDELIN_GIRIS_SAYFASI(o)->d;
  // Dispose can run more than once, so the id is zeroed after removal and a second pass finds
  // nothing to remove.
  if (d.zamanlayici) g_source_remove(d.zamanlayici);
  d.zamanlayici = 0;
  G_OBJECT_CLASS(giris_sayfasi_parent_class)->dispose(o);
}

static void giris_sayfasi_finalize(GObject* o) {
  // Durum is freed here and not in dispose, which reads it and may be repeated.
  delete VARDELIN_GIRIS_SAYFASI(o)->d;
  G_OBJECT_CLASS(giris_sayfasi_parent_class)->finalize(o);
}

static void giris_sayfasi_class_init(GirisSayfasiClass* k) {
  G_OBJECT_CLASS(k)->dispose = giris_sayfasi_dispose;
  G_OBJECT_CLASS(k)->finalize = giris_sayfasi_finalize;
}

static void giris_sayfasi_init(GirisSayfasi* s) { s->d = new Durum; }

namespace vardelin::giris {
namespace {

GtkWidget* ust_cubuk() {
  GtkWidget* baslik = adw_header_bar_new();
  adw_header_bar_set_title_widget(ADW_HEADER_BAR(baslik), adw_window_title_new(std::string(APP_NAME).c_str(), nullptr));
  GMenu* menu = g_menu_new();
  g_menu_append(menu, "Klavye kısayolları", "app.kisayollar");
  g_menu_append(menu, "Vardelin hakkında", "app.hakkinda");
  GtkWidget* menu_dugmesi = gtk_menu_button_new();
  gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(menu_dugmesi), "open-menu-symbolic");
  gtk_widget_set_tooltip_text(menu_dugmesi, "Menü");
  gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(menu_dugmesi), G_MENU_MODEL(menu));
  // The button holds its own reference to the model, so the one from `g_menu_new` is dropped.
  g_object_unref(menu);
  adw_header_bar_pack_end(ADW_HEADER_BAR(baslik), menu_dugmesi);
  return baslik;
}

GtkWidget* etiket(const char* metin, const char* sinif) {
  GtkWidget* l = gtk_label_new(metin);
  gtk_widget_add_css_class(l, sinif);
  gtk_label_set_wrap(GTK_LABEL(l), TRUE);
  gtk_label_set_justify(GTK_LABEL(l), GTK_JUSTIFY_CENTER);
  return l;
}

GtkWidget* baglanti(const char* metin, const std::string& adres) {
  GtkWidget* b = gtk_link_button_new_with_label(adres.c_str(), metin);
  return b;
}

// Gives an empty string when the setting is missing or is not text, which leaves the address row
// blank.
std::string kayitli_eposta() {
  const Json ayarlar = store::load_config();
  auto it = ayarlar.find("eposta");
  return it != ayarlar.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void hazir(Durum& d) {
  d.calisiyor = false;
  gtk_widget_set_sensitive(GTK_WIDGET(d.dugme), TRUE);
  gtk_button_set_label(d.dugme, DUGME_HAZIR);
}

void basarisiz(GirisSayfasi* s, const api::Hata& h) {
  Durum& d = *s->d;
  hazir(d);
  // Status 428 is taken as a request for the two-step code: the hidden row appears and the
  // password stays, so that the next attempt can send both.
  if (h.api_hatasi && h.status == 428) {
    gtk_widget_set_visible(GTK_WIDGET(d.kod), TRUE);
    gtk_widget_grab_focus(GTK_WIDGET(d.kod));
    _mesaj(s, "Hesabında iki adımlı doğrulama açık. Uygulamandaki kodu gir.");
    return;
  }
  _mesaj(s, h.mesaj);
  // The password is cleared only while the code row is hidden. Once that row shows, a mistyped
  // code can be corrected without typing the password again.
  if (!gtk_widget_get_visible(GTK_WIDGET(d.kod))) {
    gtk_editable_set_text(GTK_EDITABLE(d.sifre), "");
    gtk_widget_grab_focus(GTK_WIDGET(d.sifre));
  }
}

void zamanlayici_kaldir(Durum& d) {
  if (d.zamanlayici) g_source_remove(d.zamanlayici);
  d.zamanlayici = 0;
}

// Declared ahead because this function and `surdurmeyi_dene` call each other.
void sonrakini_kur(GirisSayfasi* s);

void surdurmeyi_dene(GirisSayfasi* s) {
  Durum& d = *s->d;
  // `surdur` is empty before the offer is made and after a refusal, so late clicks, timers and
  // network reports end here.
  if (!d.surdur || d.surduruluyor) return;
  // A sign-in with the password under way goes first; resuming waits.
  if (d.calisiyor) {
    sonrakini_kur(s);
    return;
  }
  // An attempt started by the button or the network replaces the one the timer was waiting to
  // make.
  zamanlayici_kaldir(d);
  // Set before the call, because `surdur` may report its failure at once through
  // `surdurme_basarisiz`, which clears the flag; set afterwards, it would stay true and block
  // every later try.
  d.surduruluyor = true;
  adw_banner_set_button_label(d.mesaj, DENENIYOR);
  d.surdur();
}

void sonrakini_kur(GirisSayfasi* s) {
  Durum& d = *s->d;
  zamanlayici_kaldir(d);
  // The pause doubles up to the limit: 2, 4, 8, 16, 32, then 60 seconds from there on.
  d.bekleme_sn = d.bekleme_sn ? std::min(d.bekleme_sn * 2, EN_UZUN_BEKLEME_SN) : ILK_BEKLEME_SN;
  // The timer holds the page weakly, so a waiting attempt neither keeps a closed page alive nor
  // touches a dead one.
  gobj::ZayifRef<GirisSayfasi> zayif(s);
  d.zamanlayici = gobj::bir_kez_sonra(d.bekleme_sn * 1000, [zayif] {
    if (auto p = zayif.al()) {
      // This timer has fired and its id is spent; `surdurmeyi_dene` goes on to
      // `zamanlayici_kaldir`, which must not be given it again.
      p->d->zamanlayici = 0;
      surdurmeyi_dene(p.get());
    }
  });
}

}  // namespace

// The page comes back with a floating reference, which the container it is placed in takes over.
GirisSayfasi* giris_sayfasi_yeni(AnaPencere* win, std::string_view hata) {
  auto* s = static_cast<GirisSayfasi*>(g_object_new(VARDELIN_TYPE_GIRIS_SAYFASI, nullptr));
  Durum& d = *s->d;
  d.win = win;

  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_VERTICAL, 18);
  gtk_widget_set_margin_top(kutu, 36);
  gtk_widget_set_margin_bottom(kutu, 36);
  gtk_widget_set_margin_start(kutu, 16);
  gtk_widget_set_margin_end(kutu, 16);

  GtkWidget* simge = gtk_image_new_from_icon_name(std::string(APP_ID).c_str());
  gtk_image_set_pixel_size(GTK_IMAGE(simge), 88);
  gtk_box_append(GTK_BOX(kutu), simge);
  gtk_box_append(GTK_BOX(kutu), etiket("Vardelin'e giriş yap", "marka-baslik"));
  gtk_box_append(GTK_BOX(kutu), etiket("Ücretsiz, reklamsız ve güvenli e-posta", "marka-alt"));

  d.mesaj = ADW_BANNER(adw_banner_new(""));
  // Errors carry the service's own text: shown as written, never as markup.
  adw_banner_set_use_markup(d.mesaj, FALSE);
  adw_banner_set_revealed(d.mesaj, FALSE);
  gtk_box_append(GTK_BOX(kutu), GTK_WIDGET(d.mesaj));

  GtkWidget* liste = gtk_list_box_new();
  gtk_widget_add_css_class(liste, "boxed-list");
  gtk_list_box_set_selection_mode(GTK_LIST_BOX(liste), GTK_SELECTION_NONE);
  gtk_widget_set_margin_top(liste, 6);
  d.eposta = ADW_ENTRY_ROW(adw_entry_row_new());
  adw_preferences_row_set_title(ADW_PREFERENCES_ROW(d.eposta), "E-posta adresi");
  adw_entry_row_set_input_purpose(d.eposta, GTK_INPUT_PURPOSE_EMAIL);
  gtk_editable_set_text(GTK_EDITABLE(d.eposta), kayitli_eposta().c_str());
  d.sifre = ADW_ENTRY_ROW(adw_password_entry_row_new());
  adw_preferences_row_set_title(ADW_PREFERENCES_ROW(d.sifre), "Şifre");
  d.kod = ADW_ENTRY_ROW(adw_entry_row_new());
  adw_preferences_row_set_title(ADW_PREFERENCES_ROW(d.kod), "Doğrulama kodu (6 haneli)");
  adw_entry_row_set_input_purpose(d.kod, GTK_INPUT_PURPOSE_DIGITS);
  gtk_widget_set_visible(GTK_WIDGET(d.kod), FALSE);
  for (auto* satir : {d.eposta, d.sifre, d.kod}) gtk_list_box_append(GTK_LIST_BOX(liste), GTK_WIDGET(satir));
  gtk_box_append(GTK_BOX(kutu), liste);

  d.dugme = GTK_BUTTON(gtk_button_new_with_label(DUGME_HAZIR));
  gtk_widget_add_css_class(GTK_WIDGET(d.dugme), "suggested-action");
  gtk_widget_add_css_class(GTK_WIDGET(d.dugme), "pill");
  gtk_widget_set_halign(GTK_WIDGET(d.dugme), GTK_ALIGN_CENTER);
  gtk_widget_set_size_request(GTK_WIDGET(d.dugme), 160, -1);
  gtk_box_append(GTK_BOX(kutu), GTK_WIDGET(d.dugme));

  GtkWidget* baglantilar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_widget_set_halign(baglantilar, GTK_ALIGN_CENTER);
  gtk_box_append(GTK_BOX(baglantilar), baglanti("Hesap oluştur", SUNUCU() + "/"));
  gtk_box_append(GTK_BOX(baglantilar), baglanti("Şifremi unuttum", SUNUCU() + "/#sifremi-unuttum"));
  gtk_box_append(GTK_BOX(kutu), baglantilar);

  GtkWidget* kiskac = adw_clamp_new();
  adw_clamp_set_maximum_size(ADW_CLAMP(kiskac), 420);
  adw_clamp_set_child(ADW_CLAMP(kiskac), kutu);
  GtkWidget* kaydirma = gtk_scrolled_window_new();
  // Sideways scrolling is off, so the form has to fit the width, while a low window scrolls it
  // vertically.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(kaydirma), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(kaydirma), kiskac);

  GtkWidget* arac = adw_toolbar_view_new();
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(arac), ust_cubuk());
  adw_toolbar_view_set_content(ADW_TOOLBAR_VIEW(arac), kaydirma);
  adw_bin_set_child(ADW_BIN(s), arac);

  // The handlers capture the page as a bare pointer; passing `s` as the receiver removes them when
  // it is finalized. Enter moves from the address to the password, and in the other two rows it
  // submits.
  gobj::baglan(
      d.eposta, "entry-activated", [s](AdwEntryRow*) { gtk_widget_grab_focus(GTK_WIDGET(s->d->sifre)); }, s);
  gobj::baglan(
      d.sifre, "entry-activated", [s](AdwEntryRow*) { giris(s); }, s);
  gobj::baglan(
      d.kod, "entry-activated", [s](AdwEntryRow*) { giris(s); }, s);
  gobj::baglan(
      d.dugme, "clicked", [s](GtkButton*) { giris(s); }, s);

  // Comes after the widgets are built, since `_mesaj` writes to the banner.
  if (!hata.empty()) _mesaj(s, hata);
  return s;
}

void _mesaj(GirisSayfasi* s, std::string_view metin) {
  // The copy supplies the terminating zero that the C call needs and a string_view does not
  // promise.
  const std::string m(metin);
  adw_banner_set_title(s->d->mesaj, m.c_str());
  adw_banner_set_revealed(s->d->mesaj, !m.empty());
}

void giris(GirisSayfasi* s) {
  Durum& d = *s->d;
  if (d.calisiyor) return;
  // The address and the code are trimmed, but the password is taken exactly as typed, since spaces
  // may belong to it.
  std::string eposta = metin::kirp(gtk_editable_get_text(GTK_EDITABLE(d.eposta)));
  const std::string sifre = gtk_editable_get_text(GTK_EDITABLE(d.sifre));
  const std::string kod = metin::kirp(gtk_editable_get_text(GTK_EDITABLE(d.kod)));
  if (eposta.empty() || sifre.empty()) {
    _mesaj(s, "E-posta adresini ve şifreni yaz.");
    return;
  }
  // A bare user name is completed with the service's domain: "ayse" becomes "ayse@" followed by
  // POSTA_ALANI.
  if (eposta.find('@') == std::string::npos) eposta += "@" + std::string(POSTA_ALANI);

  d.calisiyor = true;
  gtk_widget_set_sensitive(GTK_WIDGET(d.dugme), FALSE);
  gtk_button_set_label(d.dugme, DUGME_CALISIYOR);

  // Each attempt gets an Api of its own, shared by the request and the success handler, so it
  // lives until the window receives it.
  auto a =
      std::make_shared<api::Api>(SUNUCU(), std::nullopt, [](const std::string& t) { store::save_token(SUNUCU(), t); });
  std::optional<std::string> kod_ya_da_yok;
  // An empty row is passed on as no code at all, not as an empty one.
  if (!kod.empty()) kod_ya_da_yok = kod;
  gobj::ZayifRef<GirisSayfasi> zayif(s);
  api::run_async(
      [a, eposta, sifre, kod_ya_da_yok] {
        // The account record is asked for only after the sign-in has gone through; if either call
        // throws, the success handler is not reached.
        a->giris(eposta, sifre, kod_ya_da_yok);
        return a->ben();
      },
      [zayif, a, eposta](Json ben) {
        auto sayfa = zayif.al();
        // The window went away meanwhile, or the kept session was resumed.
        if (!sayfa || !app::gosteriyor(sayfa->d->win, GTK_WIDGET(sayfa.get()))) return;
        try {
          store::save_config(Json{{"eposta", eposta}});
        } catch (const std::exception&) {
          // Only the address goes unremembered; the sign-in itself stands.
        }
        // On success `calisiyor` stays set and the button stays disabled, so this page cannot
        // start another sign-in while the window takes over.
        app::giris_tamam(sayfa->d->win, a, std::move(ben));
      },
      [zayif](const api::Hata& h) {
        if (auto sayfa = zayif.al()) basarisiz(sayfa.get(), h);
      });
}

// Makes no attempt itself; the first follows after the initial pause or an earlier click or
// network report. Call it once for a page, as each call connects both handlers anew.
void surdurmeyi_sun(GirisSayfasi* s, std::function<void()> dene) {
  Durum& d = *s->d;
  d.surdur = std::move(dene);
  adw_banner_set_button_label(d.mesaj, TEKRAR_DENE);
  gobj::baglan(
      d.mesaj, "button-clicked", [s](AdwBanner*) { surdurmeyi_dene(s); }, s);
  // Each report of a usable network tries at once; between them the pause grows.
  gobj::baglan(
      g_network_monitor_get_default(), "network-changed",
      [s](GNetworkMonitor*, gboolean var) {
        // The monitor is shared by the whole process and outlives the page, so the receiver given
        // below is what ends this handler. Reports of a lost network are ignored.
        if (var) surdurmeyi_dene(s);
      },
      s);
  sonrakini_kur(s);
}

void surdurme_basarisiz(GirisSayfasi* s, std::string_view hata, bool reddedildi) {
  Durum& d = *s->d;
  // Cleared before anything else, as `surdurmeyi_dene` turns down every try while it is set.
  d.surduruluyor = false;
  _mesaj(s, hata);
  if (reddedildi) {
    // Dropping the attempt makes the button and network handlers, which stay connected, do
    // nothing; signing in with the password still works.
    d.surdur = nullptr;
    zamanlayici_kaldir(d);
    adw_banner_set_button_label(d.mesaj, nullptr);
    return;
  }
  // Replaces the "Bağlanılıyor…" label set when the attempt began, then waits for the next, longer
  // pause.
  adw_banner_set_button_label(d.mesaj, TEKRAR_DENE);
  sonrakini_kur(s);
}

bool surduruluyor(GirisSayfasi* s) { return s->d->surduruluyor; }

Parcalar parcalar(GirisSayfasi* s) {
  const Durum& d = *s->d;
  return {d.mesaj, d.eposta, d.sifre, d.kod, d.dugme};
}

}  // namespace vardelin::giris
