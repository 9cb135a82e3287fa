/*
 * Catches Tab on a list box before the list sees it and hands the decision to the caller's
 * function, whose answer tells GTK whether the key is used up.
 */
#include "vardelin_masaustu/widgets/tek_durak.hpp"

#include <utility>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::widgets {

void tek_durak(GtkListBox* liste, std::function<bool(bool geri)> cik) {
  GtkEventController* tuslar = gtk_event_controller_key_new();
  // Capture: the list's own Tab handling would move to the next row first.
  gtk_event_controller_set_propagation_phase(tuslar, GTK_PHASE_CAPTURE);
  gobj::baglan(
      tuslar, "key-pressed",
      [cik = std::move(cik)](GtkEventControllerKey*, guint tus, guint, GdkModifierType kip) -> gboolean {
        if (tus != GDK_KEY_Tab && tus != GDK_KEY_ISO_Left_Tab && tus != GDK_KEY_KP_Tab) return FALSE;
        if (kip & (GDK_CONTROL_MASK | GDK_ALT_MASK)) return FALSE;
        // Shift+Tab can arrive as its own key symbol or as Tab with Shift held; both count as
        // backwards.
        return cik(tus == GDK_KEY_ISO_Left_Tab || (kip & GDK_SHIFT_MASK));
      },
      liste);
  gtk_widget_add_controller(GTK_WIDGET(liste), tuslar);
}

}  // namespace vardelin::widgets
