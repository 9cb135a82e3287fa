/*
 * Hands a link's target to GtkUriLauncher, either directly or after an alert dialog that names the
 * destination. One entry point asks only when metin::aldatici_hedef returns a destination to show,
 * the other asks each time, and both share the same dialog and the same launch step.
 */
#include "vardelin_masaustu/posta/baglanti_sorusu.hpp"

#include <adwaita.h>

#include <string_view>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/baglanti.hpp"
#include "vardelin_masaustu/widgets/yikici_soru.hpp"

namespace vardelin::posta {
namespace {

void baslat(GtkWidget* w, const std::string& hedef) {
  GtkUriLauncher* l = gtk_uri_launcher_new(metin::acilacak_hedef(hedef).c_str());
  gtk_uri_launcher_launch(l, GTK_WINDOW(gtk_widget_get_root(w)), nullptr, nullptr, nullptr);
  // The launch runs on asynchronously and holds its own reference, so ours can go at once.
  g_object_unref(l);
}

// The question over `w`: `baslik`, then `aciklama` and the destination
// `gosterilen` in bold; only "Yine de aç" opens `hedef`.
void sor(GtkWidget* w, const char* baslik, const char* aciklama, const std::string& gosterilen,
         const std::string& hedef) {
  AdwDialog* d = widgets::yikici_soru(baslik, nullptr, "Vazgeç", "Yine de aç");
  // The body is set as markup, so a bare "&" in an address must be escaped to show as text.
  gchar* ad = g_markup_escape_text(gosterilen.c_str(), -1);
  const std::string govde = std::string(aciklama) + "\n<b>" + ad + "</b>";
  g_free(ad);
  adw_alert_dialog_set_body_use_markup(ADW_ALERT_DIALOG(d), TRUE);
  adw_alert_dialog_set_body(ADW_ALERT_DIALOG(d), govde.c_str());
  // The answer comes later: the handler keeps its own copy of `hedef`, and opens nothing if `w` is
  // gone by then.
  gobj::ZayifRef<GtkWidget> zayif(w);
  gobj::baglan(d, "response", [zayif, hedef](AdwAlertDialog*, const char* yanit) {
    if (std::string_view(yanit) != widgets::SORU_EVET) return;
    if (auto g = zayif.al()) baslat(g.get(), hedef);
  });
  adw_dialog_present(d, w);
}

}  // namespace

void baglanti_ac(GtkWidget* w, const std::string& yazi, const std::string& hedef) {
  const auto gercek = metin::aldatici_hedef(yazi, hedef);
  if (!gercek) return baslat(w, hedef);
  sor(w, "Bağlantı başka bir yere gidiyor",
      "Bağlantının yazısında görünen adres, gideceği yer değil. Açarsan gideceğin yer:", *gercek, hedef);
}

void baglanti_sorarak_ac(GtkWidget* w, const std::string& hedef) {
  sor(w, "Bağlantı açılsın mı?", "Açarsan gideceğin yer:", metin::acilacak_hedef(hedef), hedef);
}

}  // namespace vardelin::posta
