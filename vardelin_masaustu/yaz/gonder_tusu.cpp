// Ctrl+Enter sends, as in other mail programs: the keys of the shortcuts
// table's "yaz.gonder" row, on the whole dialog.
#include "vardelin_masaustu/app/kisayollar.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::yaz {

void gonder_tusu_kur(YazPenceresi* p) {
  GtkEventController* k = gtk_shortcut_controller_new();
  gtk_event_controller_set_name(k, "gonder-tusu");
  // Before the text view, which would take Enter as a line end.
  gtk_event_controller_set_propagation_phase(k, GTK_PHASE_CAPTURE);
  auto* hedef = new gobj::ZayifRef<YazPenceresi>(p);
  GtkShortcutAction* eylem = gtk_callback_action_new(
      [](GtkWidget*, GVariant*, gpointer veri) -> gboolean {
        try {
          auto s = static_cast<gobj::ZayifRef<YazPenceresi>*>(veri)->al();
          // While a send is under way its button waits; so does the key.
          if (!s || !gtk_widget_get_sensitive(GTK_WIDGET(parcalar(s.get()).gonder))) return FALSE;
          gonder_(s.get());
          return TRUE;
        } catch (...) {
          gobj::kacan_hata();
          return FALSE;
        }
      },
      hedef, [](gpointer veri) { delete static_cast<gobj::ZayifRef<YazPenceresi>*>(veri); });
  std::string tuslar;
  for (const app::Kisayol& s : app::kisayollar())
    if (s.eylem == "yaz.gonder")
      for (std::string_view t : s.tuslar) tuslar += (tuslar.empty() ? "" : "|") + std::string(t);
  if (GtkShortcutTrigger* tetik = gtk_shortcut_trigger_parse_string(tuslar.c_str()))
    gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(k), gtk_shortcut_new(tetik, eylem));
  else
    g_object_unref(eylem);
  gtk_widget_add_controller(GTK_WIDGET(p), k);
}

}  // namespace vardelin::yaz
