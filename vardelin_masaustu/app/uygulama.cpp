#include "vardelin_masaustu/app/uygulama.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/acilis.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/app/bellek.hpp"
#include "vardelin_masaustu/app/ilk_kare.hpp"
#include "vardelin_masaustu/app/kisayol_penceresi.hpp"
#include "vardelin_masaustu/app/kisayollar.hpp"
#include "vardelin_masaustu/app/pencere_olcusu.hpp"
#include "vardelin_masaustu/app/stil.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/mailto.hpp"
#include "vardelin_masaustu/metin/yanit.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/bildirim.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::app {
namespace {

// The new-mail notification's click: the window comes up (made again when
// it was closed) and the message opens in the inbox once a mailbox shows,
// when that mailbox is of the account the notification was about.
void ileti_ac_eylemi(GtkApplication* app) {
  GSimpleAction* e = g_simple_action_new("ileti-ac", G_VARIANT_TYPE("(ss)"));
  gobj::baglan(e, "activate", [app](GSimpleAction*, GVariant* deger) {
    auto hedef = posta::ileti_hedefi_oku(deger);
    g_application_activate(G_APPLICATION(app));
    GtkWindow* w = gtk_application_get_active_window(app);
    if (!hedef || !w || !VARDELIN_IS_ANA_PENCERE(w)) return;
    posta::posta_gelince(VARDELIN_ANA_PENCERE(w), "ileti", [h = std::move(*hedef)](PostaSayfasi* s) {
      GtkRoot* kok = gtk_widget_get_root(GTK_WIDGET(s));
      if (!kok || !VARDELIN_IS_ANA_PENCERE(kok)) return;
      if (depo::hesap_anahtari(api::yazi(ben(VARDELIN_ANA_PENCERE(kok)), "email")) != h.hesap) return;
      posta::gelen_iletisini_ac(s, h.kimlik);
    });
  });
  g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(e));
  g_object_unref(e);
}

void on_startup(GApplication* g) {
  iz("startup");
  GtkApplication* app = GTK_APPLICATION(g);
  stil_kur();

  gtk_icon_theme_add_search_path(gtk_icon_theme_get_for_display(gdk_display_get_default()), SIMGE_DIZINI().c_str());

  gobj::eylem_ekle(G_ACTION_MAP(app), "hakkinda", [app] { hakkinda(app); });
  gobj::eylem_ekle(G_ACTION_MAP(app), "kapat", [g] { g_application_quit(g); });
  ileti_ac_eylemi(app);
  gobj::eylem_ekle(G_ACTION_MAP(app), "kisayollar", [app] { kisayollari_goster(app); });

  // The application's accelerators are the table's rows bound to app. and
  // win. actions; the mailbox's own keys (Delete, F, B) and the compose
  // dialog's are set where those are made.
  for (const Kisayol& k : kisayollar()) {
    if (!k.eylem.starts_with("app.") && !k.eylem.starts_with("win.")) continue;
    std::vector<std::string> tuslar(k.tuslar.begin(), k.tuslar.end());
    std::vector<const char*> ham;
    for (const auto& t : tuslar) ham.push_back(t.c_str());
    ham.push_back(nullptr);
    gtk_application_set_accels_for_action(app, std::string(k.eylem).c_str(), ham.data());
  }
}

// Addresses handed to the program (a browser's mailto: link, `gio open`, a
// second start with the address): each opens the compose dialog, filled
// from it, as soon as a mailbox shows. The window comes up as on activation.
void on_open(GApplication* g, GFile** dosyalar, gint adet) {
  g_application_activate(g);
  GtkWindow* w = gtk_application_get_active_window(GTK_APPLICATION(g));
  if (!w || !VARDELIN_IS_ANA_PENCERE(w)) return;
  auto* p = VARDELIN_ANA_PENCERE(w);
  for (gint i = 0; i < adet; ++i) {
    gchar* ham = g_file_get_uri(dosyalar[i]);
    const std::string adres = ham ? ham : "";
    g_free(ham);
    const auto taslak = metin::mailto_coz(adres);
    if (!taslak) {
      bildir(p, "Vardelin yalnızca e-posta adreslerini (mailto:) açar.");
      continue;
    }
    posta::posta_gelince(p, "mailto", [t = *taslak](PostaSayfasi* s) { posta::yeni_ileti(s, t); });
  }
}

void on_activate(GApplication* g) {
  iz("activate");
  GtkApplication* app = GTK_APPLICATION(g);
  GtkWindow* w = gtk_application_get_active_window(app);
  if (!w) {
    w = GTK_WINDOW(ana_pencere_yeni(ADW_APPLICATION(app)));
    ilk_kare_olcumu(w, [p = VARDELIN_ANA_PENCERE(w)] {
      GtkWidget* sayfa = gosterilen_sayfa(p);
      return sayfa && VARDELIN_IS_POSTA_SAYFASI(sayfa) && posta::liste_gorunuyor(VARDELIN_POSTA_SAYFASI(sayfa));
    });
  }
  gtk_window_present(w);
  iz("presented");
}

}  // namespace

AdwApplication* uygulama_yeni() {
  const std::string kimlik(APP_ID);
  // Opens the addresses it is given: the desktop's mail application.
  AdwApplication* app = adw_application_new(kimlik.c_str(), G_APPLICATION_HANDLES_OPEN);
  static const bool adlandi = (g_set_application_name(std::string(APP_NAME).c_str()), true);  // once per process
  (void)adlandi;
  // Handled by main before the run; declared so that --help lists the
  // user's, and hides the screenshot mode's, which is for developers.
  g_application_add_main_option(G_APPLICATION(app), "surum", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE,
                                "Sürüm satırını yaz ve çık", nullptr);
  g_application_add_main_option(G_APPLICATION(app), "version", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE,
                                "--surum ile aynı", nullptr);
  g_application_add_main_option(G_APPLICATION(app), "ekran-goruntusu", 0, G_OPTION_FLAG_HIDDEN, G_OPTION_ARG_FILENAME,
                                "Pencereyi 3 saniye sonra DOSYA'ya PNG olarak kaydet ve çık", "DOSYA");
  // The addresses it opens, on the usage line.
  g_application_set_option_context_parameter_string(G_APPLICATION(app), "[mailto:ADRES…]");
  gobj::baglan(app, "activate", [](GApplication* g) { on_activate(g); });
  gobj::baglan(app, "open", [](GApplication* g, GFile** dosyalar, gint adet, gchar*) { on_open(g, dosyalar, adet); });
  gobj::baglan(app, "startup", [](GApplication* g) { on_startup(g); });
  gobj::baglan(app, "shutdown", [](GApplication* g) { pencere_olcusunu_kaydet(GTK_APPLICATION(g)); });
  return app;
}

std::string surum_bilgisi() {
  return std::string(APP_NAME) + " " + std::string(VERSION) + " · GTK " + std::to_string(gtk_get_major_version()) +
         "." + std::to_string(gtk_get_minor_version()) + "." + std::to_string(gtk_get_micro_version()) +
         " · libadwaita " + std::to_string(adw_get_major_version()) + "." + std::to_string(adw_get_minor_version());
}

void hakkinda(GtkApplication* app) {
  AdwDialog* d = adw_about_dialog_new();
  const std::string ad(APP_NAME), simge(APP_ID), surum(VERSION), yapimci(YAPIMCI), web(WEB_ADRESI);
  g_object_set(d, "application-name", ad.c_str(), "application-icon", simge.c_str(), "version", surum.c_str(),
               "developer-name", yapimci.c_str(), "website", web.c_str(), "comments",
               "Ücretsiz, reklamsız ve güvenli e-posta.", nullptr);
  const std::string sorun(SORUN_ADRESI), notlar(SURUM_NOTLARI), telif = "© 2026 " + yapimci;
  AdwAboutDialog* a = ADW_ABOUT_DIALOG(d);
  adw_about_dialog_set_issue_url(a, sorun.c_str());
  adw_about_dialog_set_license_type(a, GTK_LICENSE_GPL_3_0);
  adw_about_dialog_set_copyright(a, telif.c_str());
  const char* gelistiriciler[] = {yapimci.c_str(), nullptr};
  adw_about_dialog_set_developers(a, gelistiriciler);
  const char* kutuphaneler[] = {"GTK https://gtk.org",
                                "libadwaita https://gnome.pages.gitlab.gnome.org/libadwaita/",
                                "libcurl https://curl.se",
                                "JSON for Modern C++ https://json.nlohmann.me",
                                "libsecret https://gnome.pages.gitlab.gnome.org/libsecret/",
                                "SQLite https://sqlite.org",
                                nullptr};
  adw_about_dialog_add_acknowledgement_section(a, "Kullanılan kütüphaneler", kutuphaneler);
  adw_about_dialog_set_release_notes_version(a, surum.c_str());
  adw_about_dialog_set_release_notes(a, notlar.c_str());
  adw_dialog_present(d, GTK_WIDGET(gtk_application_get_active_window(app)));
}

int main(std::vector<std::string> argv) {
  yigin_ayari();
  iz("main");
  gobj::Ref<AdwApplication> app = gobj::Ref<AdwApplication>::al(uygulama_yeni());
  if (std::find(argv.begin(), argv.end(), "--surum") != argv.end() ||
      std::find(argv.begin(), argv.end(), "--version") != argv.end()) {
    std::cout << surum_bilgisi() << std::endl;
    return 0;
  }
  auto ek = std::find(argv.begin(), argv.end(), "--ekran-goruntusu");
  if (ek != argv.end()) {
    if (ek + 1 == argv.end()) {
      std::cerr << "vardelin: --ekran-goruntusu bir dosya yolu ister" << std::endl;
      return 2;
    }
    _ekran_goruntusu(app.get(), *(ek + 1));
    argv.erase(ek, ek + 2);
  }
  // The start is begun once the command line has been read: a request for
  // help ends the process inside the run (GLib exits from its option
  // parser), and a start thread still reading the password store then would
  // meet the program's objects as exit destroys them.
  gobj::baglan(app.get(), "handle-local-options", [](GApplication*, GVariantDict*) -> gint {
    acilisa_basla();
    return -1;  // go on with the run
  });
  std::vector<char*> ham;
  for (auto& a : argv) ham.push_back(a.data());
  ham.push_back(nullptr);
  const int sonuc = g_application_run(G_APPLICATION(app.get()), static_cast<int>(argv.size()), ham.data());
  acilisi_bekle();
  api::arkaplan_bitir();
  return sonuc;
}

}  // namespace vardelin::app
