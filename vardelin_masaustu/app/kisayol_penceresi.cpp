#include "vardelin_masaustu/app/kisayol_penceresi.hpp"

#include <adwaita.h>

#include <string>

#include "vardelin_masaustu/app/kisayollar.hpp"

namespace vardelin::app {
namespace {

// The accelerators of one row, as GtkShortcutsShortcut and AdwShortcutLabel
// read them: separated by blanks.
std::string hizlandiricilar(const Kisayol& k) {
  std::string s;
  for (std::string_view t : k.tuslar) {
    if (!s.empty()) s += ' ';
    s += t;
  }
  return s;
}

}  // namespace

#if ADW_CHECK_VERSION(1, 8, 0)

GtkWidget* kisayollari_goster(GtkApplication* app) {
  AdwDialog* d = adw_shortcuts_dialog_new();
  AdwShortcutsSection* bolum = nullptr;
  std::string_view grup;
  for (const Kisayol& k : kisayollar()) {
    if (!bolum || k.grup != grup) {
      grup = k.grup;
      bolum = adw_shortcuts_section_new(std::string(grup).c_str());
      adw_shortcuts_dialog_add(ADW_SHORTCUTS_DIALOG(d), bolum);
    }
    adw_shortcuts_section_add(bolum, adw_shortcuts_item_new(std::string(k.baslik).c_str(), hizlandiricilar(k).c_str()));
  }
  adw_dialog_present(d, GTK_WIDGET(gtk_application_get_active_window(app)));
  return GTK_WIDGET(d);
}

#elif !GTK_CHECK_VERSION(4, 14, 0)

// GTK 4.12 cannot fill a shortcuts window from code: the same rows in a
// dialog of grouped rows, each with its keys.
GtkWidget* kisayollari_goster(GtkApplication* app) {
  AdwDialog* d = adw_preferences_dialog_new();
  adw_dialog_set_title(d, "Klavye kısayolları");
  AdwPreferencesPage* sayfa = ADW_PREFERENCES_PAGE(adw_preferences_page_new());
  AdwPreferencesGroup* g = nullptr;
  std::string_view grup;
  for (const Kisayol& k : kisayollar()) {
    if (!g || k.grup != grup) {
      grup = k.grup;
      g = ADW_PREFERENCES_GROUP(adw_preferences_group_new());
      adw_preferences_group_set_title(g, std::string(grup).c_str());
      adw_preferences_page_add(sayfa, g);
    }
    GtkWidget* satir = adw_action_row_new();
    adw_preferences_row_set_use_markup(ADW_PREFERENCES_ROW(satir), FALSE);
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(satir), std::string(k.baslik).c_str());
    adw_action_row_add_suffix(ADW_ACTION_ROW(satir), gtk_shortcut_label_new(hizlandiricilar(k).c_str()));
    adw_preferences_group_add(g, satir);
  }
  adw_preferences_dialog_add(ADW_PREFERENCES_DIALOG(d), sayfa);
  adw_dialog_present(d, GTK_WIDGET(gtk_application_get_active_window(app)));
  return GTK_WIDGET(d);
}

#else

// GTK 4.18 marks the shortcuts window deprecated in favour of libadwaita's
// dialog, which this libadwaita does not have yet.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

// Not one of the application's windows: the application's active window
// stays the main window, which activations and dialogs go to.
GtkWidget* kisayollari_goster(GtkApplication* app) {
  GtkWindow* sahip = gtk_application_get_active_window(app);
  auto* w = static_cast<GtkShortcutsWindow*>(g_object_new(GTK_TYPE_SHORTCUTS_WINDOW, "modal", TRUE, "transient-for",
                                                          sahip, "title", "Klavye kısayolları", nullptr));
  auto* bolum = static_cast<GtkShortcutsSection*>(
      g_object_new(GTK_TYPE_SHORTCUTS_SECTION, "section-name", "kisayollar", "visible", TRUE, nullptr));
  GtkShortcutsGroup* g = nullptr;
  std::string_view grup;
  for (const Kisayol& k : kisayollar()) {
    if (!g || k.grup != grup) {
      grup = k.grup;
      g = static_cast<GtkShortcutsGroup*>(
          g_object_new(GTK_TYPE_SHORTCUTS_GROUP, "title", std::string(grup).c_str(), nullptr));
      gtk_shortcuts_section_add_group(bolum, g);
    }
    auto* s = static_cast<GtkShortcutsShortcut*>(g_object_new(GTK_TYPE_SHORTCUTS_SHORTCUT, "title",
                                                              std::string(k.baslik).c_str(), "accelerator",
                                                              hizlandiricilar(k).c_str(), nullptr));
    gtk_shortcuts_group_add_shortcut(g, s);
  }
  gtk_shortcuts_window_add_section(w, bolum);
  gtk_window_present(GTK_WINDOW(w));
  return GTK_WIDGET(w);
}

G_GNUC_END_IGNORE_DEPRECATIONS

#endif

}  // namespace vardelin::app
