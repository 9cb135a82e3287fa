#include "vardelin_masaustu/app/ana_pencere.hpp"

#include <string>

#include "vardelin_masaustu/app/ana_pencere_ic.hpp"
#include "vardelin_masaustu/app/pencere_olcusu.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/pencere_olcusu.hpp"

G_DEFINE_FINAL_TYPE(AnaPencere, ana_pencere, ADW_TYPE_APPLICATION_WINDOW)

static void ana_pencere_finalize(GObject* o) {
  delete VARDELIN_ANA_PENCERE(o)->d;
  G_OBJECT_CLASS(ana_pencere_parent_class)->finalize(o);
}

// The close button closes the window, also while a dialog is open in it.
// The window's own answer to a close request with a dialog open is to close
// only the dialog, and it comes before any handler or class handler of ours;
// a hook is run before both. The window goes right after that answer,
// before the next frame, so the question the dialog starts to ask is not
// drawn. A
// dialog going with its window keeps what it holds (the compose dialog saves
// its draft).
static gboolean kapatma_kancasi(GSignalInvocationHint*, guint, const GValue* degerler, gpointer) {
  auto* o = static_cast<GObject*>(g_value_get_object(&degerler[0]));
  if (!VARDELIN_IS_ANA_PENCERE(o) || !adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(o))) return TRUE;
  // Before the next frame: the frame clock runs below the default priority.
  vardelin::gobj::bir_kez_sonra(0, [zayif = vardelin::gobj::ZayifRef<GtkWindow>(GTK_WINDOW(o))] {
    if (auto w = zayif.al()) gtk_window_destroy(w.get());
  });
  return TRUE;  // stays for every later close request
}

static void ana_pencere_class_init(AnaPencereClass* k) {
  G_OBJECT_CLASS(k)->finalize = ana_pencere_finalize;
  g_signal_add_emission_hook(g_signal_lookup("close-request", GTK_TYPE_WINDOW), 0, kapatma_kancasi, nullptr, nullptr);
  gtk_widget_class_install_action(GTK_WIDGET_CLASS(k), "win.cikis", nullptr, [](GtkWidget* w, const char*, GVariant*) {
    try {
      vardelin::app::cikis(VARDELIN_ANA_PENCERE(w));
    } catch (...) {
      vardelin::gobj::kacan_hata();
    }
  });
}

static void ana_pencere_init(AnaPencere* w) { w->d = new vardelin::app::AnaPencereDurum; }

namespace vardelin::app {
namespace {

// Shortcuts that also act while a dialog shown inside the window has the
// focus: quitting, and reloading the mailbox behind the dialog. The window's
// own handling of the application's shortcuts takes no key aimed into an
// AdwDialog. Opening another dialog or the search behind one is left out.
constexpr const char* DIYALOGDA_DA[] = {"app.kapat", "win.yenile"};

void diyalogda_da_kisayollar(AnaPencere* w, GtkApplication* app) {
  GtkEventController* k = gtk_shortcut_controller_new();
  gtk_event_controller_set_name(k, "diyalogda-da");
  // Capture, as the window's application shortcuts; with no limit, so that
  // keys aimed into the dialog reach it. Where the window's own handling
  // takes a key first, the key stops there and runs once.
  gtk_event_controller_set_propagation_phase(k, GTK_PHASE_CAPTURE);
  gtk_event_controller_set_propagation_limit(k, GTK_LIMIT_NONE);
  for (const char* eylem : DIYALOGDA_DA) {
    gchar** tuslar = gtk_application_get_accels_for_action(app, eylem);
    for (gchar** t = tuslar; t && *t; ++t)
      if (GtkShortcutTrigger* tetik = gtk_shortcut_trigger_parse_string(*t))
        gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(k),
                                             gtk_shortcut_new(tetik, gtk_named_action_new(eylem)));
    g_strfreev(tuslar);
  }
  gtk_widget_add_controller(GTK_WIDGET(w), k);
}

}  // namespace

AnaPencere* ana_pencere_yeni(AdwApplication* app) {
  const std::string ad(APP_NAME), simge(APP_ID);
  auto* w = static_cast<AnaPencere*>(g_object_new(VARDELIN_TYPE_ANA_PENCERE, "application", app, "title", ad.c_str(),
                                                  "default-width", 1280, "default-height", 820, "icon-name",
                                                  simge.c_str(), nullptr));
  gtk_widget_set_size_request(GTK_WIDGET(w), store::EN_AZ_GENISLIK, store::EN_AZ_YUKSEKLIK);
  pencere_olcusunu_uygula(GTK_WINDOW(w));
  w->d->toasts = ADW_TOAST_OVERLAY(adw_toast_overlay_new());
  adw_application_window_set_content(ADW_APPLICATION_WINDOW(w), GTK_WIDGET(w->d->toasts));
  diyalogda_da_kisayollar(w, GTK_APPLICATION(app));
  baslat(w);
  return w;
}

void bildir(AnaPencere* w, std::string_view mesaj) {
  // Toasts carry text from outside (a service's error, a file's name):
  // shown as written, never read as markup.
  AdwToast* t = adw_toast_new(std::string(mesaj).c_str());
  adw_toast_set_use_markup(t, FALSE);
  // A toast's own title keeps to one line and cuts what does not fit; on a
  // narrow window a sentence wraps onto a second line instead (a label
  // never reads markup unless told to).
  GtkWidget* baslik = gtk_label_new(std::string(mesaj).c_str());
  gtk_label_set_wrap(GTK_LABEL(baslik), TRUE);
  gtk_label_set_wrap_mode(GTK_LABEL(baslik), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_justify(GTK_LABEL(baslik), GTK_JUSTIFY_CENTER);
  gtk_widget_add_css_class(baslik, "heading");
  adw_toast_set_custom_title(t, baslik);
  adw_toast_set_timeout(t, 3);
  adw_toast_overlay_add_toast(w->d->toasts, t);
}

AdwToastOverlay* toasts(AnaPencere* w) { return w->d->toasts; }
std::shared_ptr<api::Api> api(AnaPencere* w) { return w->d->api; }
const Json& ben(AnaPencere* w) { return w->d->ben; }
DepoRef depo(AnaPencere* w) { return w->d->depo; }

void sayfa_koy(AnaPencere* w, GtkWidget* sayfa) { adw_toast_overlay_set_child(w->d->toasts, sayfa); }
GtkWidget* gosterilen_sayfa(AnaPencere* w) { return adw_toast_overlay_get_child(w->d->toasts); }
bool gosteriyor(AnaPencere* w, GtkWidget* sayfa) { return sayfa && gosterilen_sayfa(w) == sayfa; }

}  // namespace vardelin::app
