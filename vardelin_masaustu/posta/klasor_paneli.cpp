// The folder pane: compose button, the seven folders with their counters, the
// account row with its menu, and the quota.
#include <string>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/widgets/tek_durak.hpp"

namespace vardelin::posta {

// Hands out the page's own pane state by reference. The pointer is dereferenced unchecked, so the
// state must have been created before _klasor_paneli runs and fills in its widgets.
KlasorPaneli& klasor_paneli(PostaSayfasi* s) { return *durum(s).klasor_paneli; }

namespace {

// Key under which a row carries its folder id. klasor_satiri writes it and the row-activated
// handler reads it back, so both have to use this one constant.
constexpr const char* KIMLIK = "vardelin-kimlik";

GtkWidget* klasor_satiri(KlasorPaneli& kp, const api::Klasor& k) {
  GtkWidget* satir = gtk_list_box_row_new();
  // The row owns this copy of the id and g_free releases it together with the row, so the pointer
  // read back in the handler is good only while the row lives.
  g_object_set_data_full(G_OBJECT(satir), KIMLIK, g_strdup(std::string(k.kimlik).c_str()), g_free);
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_widget_set_margin_start(kutu, 6);
  gtk_widget_set_margin_end(kutu, 6);
  gtk_widget_set_margin_top(kutu, 6);
  gtk_widget_set_margin_bottom(kutu, 6);
  gtk_box_append(GTK_BOX(kutu), gtk_image_new_from_icon_name(std::string(k.simge).c_str()));
  GtkWidget* ad = gtk_label_new(std::string(k.etiket).c_str());
  gtk_label_set_xalign(GTK_LABEL(ad), 0);
  gtk_widget_set_hexpand(ad, TRUE);
  gtk_box_append(GTK_BOX(kutu), ad);
  GtkWidget* sayac = gtk_label_new("");
  gtk_widget_add_css_class(sayac, "klasor-sayac");
  gtk_box_append(GTK_BOX(kutu), sayac);
  // The counter starts empty and is found again by folder id. The map borrows the label, which
  // belongs to the row, so an entry must not be used once the row is gone.
  kp.sayaclar[std::string(k.kimlik)] = GTK_LABEL(sayac);
  gtk_list_box_row_set_child(GTK_LIST_BOX_ROW(satir), kutu);
  // The accessible name is the folder's label alone; the counter beside it is not part of it.
  gtk_accessible_update_property(GTK_ACCESSIBLE(satir), GTK_ACCESSIBLE_PROPERTY_LABEL, std::string(k.etiket).c_str(),
                                 -1);
  return satir;
}

// Builds the address label and the menu button. The address is read once, here, so a later change
// of it would not show by itself. The menu items name their actions only by text: "app." is looked
// up on the application and "win." on the window, and app.web is the one that web_eylemi adds.
GtkWidget* hesap_satiri(PostaSayfasi* s) {
  GtkWidget* satir = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* adres = gtk_label_new(api::yazi(app::ben(sayfa_penceresi(s)), "email").c_str());
  gtk_label_set_xalign(GTK_LABEL(adres), 0);
  // Cutting in the middle keeps both the start of the address and the end of its domain readable
  // in a narrow pane.
  gtk_label_set_ellipsize(GTK_LABEL(adres), PANGO_ELLIPSIZE_MIDDLE);
  gtk_widget_set_hexpand(adres, TRUE);
  gtk_widget_add_css_class(adres, "caption-heading");
  GMenu* menu = g_menu_new();
  g_menu_append(menu, "Web postasını aç", "app.web");
  g_menu_append(menu, "Klavye kısayolları", "app.kisayollar");
  g_menu_append(menu, "Vardelin hakkında", "app.hakkinda");
  g_menu_append(menu, "Çıkış yap", "win.cikis");
  GtkWidget* dugme = gtk_menu_button_new();
  gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(dugme), "open-menu-symbolic");
  gtk_widget_add_css_class(dugme, "flat");
  gtk_widget_set_tooltip_text(dugme, "Menü");
  gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(dugme), G_MENU_MODEL(menu));
  // The button holds its own reference to the model, so the one from g_menu_new is given up here.
  g_object_unref(menu);
  gtk_box_append(GTK_BOX(satir), adres);
  gtk_box_append(GTK_BOX(satir), dugme);
  return satir;
}

// Adds "web" to the application rather than the window, because the menu asks for it as app.web.
// If the window belongs to no application yet, nothing is added and the pane's `web` stays empty.
void web_eylemi(PostaSayfasi* s) {
  GApplication* uyg = G_APPLICATION(gtk_window_get_application(GTK_WINDOW(sayfa_penceresi(s))));
  if (!uyg) return;
  AnaPencere* win = sayfa_penceresi(s);
  GSimpleAction* e = gobj::eylem_ekle(
      G_ACTION_MAP(uyg), "web",
      [win] {
        GtkUriLauncher* l = gtk_uri_launcher_new(web_posta_adresi().c_str());
        // The outcome is not reported: the desktop shows its own message.
        gtk_uri_launcher_launch(l, GTK_WINDOW(win), nullptr, nullptr, nullptr);
        // The launch goes on asynchronously with a reference of its own, so dropping this one does
        // not cut it short.
        g_object_unref(l);
      },
      s);
  klasor_paneli(s).web = gobj::Ref<GAction>::paylas(G_ACTION(e));
}

}  // namespace

// WEB_ADRESI has to come without a trailing slash, or the result would hold two in a row.
std::string web_posta_adresi() { return std::string(WEB_ADRESI) + "/app/"; }

// Builds the pane from top to bottom and leaves the widgets that change later in klasor_paneli(s).
// Those are borrowed pointers, valid as long as the returned panel holds the widgets. The page
// must already have its window, since the account row and the web action both ask for it.
GtkWidget* _klasor_paneli(PostaSayfasi* s) {
  GtkWidget* panel = adw_toolbar_view_new();

  GtkWidget* baslik = adw_header_bar_new();
  adw_header_bar_set_show_title(ADW_HEADER_BAR(baslik), FALSE);
  GtkWidget* yaz = gtk_button_new();
  gtk_actionable_set_action_name(GTK_ACTIONABLE(yaz), "win.yaz");
  gtk_widget_add_css_class(yaz, "suggested-action");
  gtk_widget_set_tooltip_text(yaz, "Yeni ileti (Ctrl+N)");
  gtk_button_set_label(GTK_BUTTON(yaz), "Yaz");
  gtk_button_set_icon_name(GTK_BUTTON(yaz), "document-edit-symbolic");
  // The label gave way to the icon but the button still names itself after
  // the label it dropped (its labelled-by relation), and a tooltip is no name.
  gtk_accessible_reset_relation(GTK_ACCESSIBLE(yaz), GTK_ACCESSIBLE_RELATION_LABELLED_BY);
  gtk_accessible_update_property(GTK_ACCESSIBLE(yaz), GTK_ACCESSIBLE_PROPERTY_LABEL, "Yeni ileti", -1);
  adw_header_bar_pack_start(ADW_HEADER_BAR(baslik), yaz);
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(panel), baslik);

  klasor_paneli(s).klasor_listesi = GTK_LIST_BOX(gtk_list_box_new());
  gtk_widget_add_css_class(GTK_WIDGET(klasor_paneli(s).klasor_listesi), "navigation-sidebar");
  for (const auto& k : api::KLASORLER)
    gtk_list_box_append(klasor_paneli(s).klasor_listesi, klasor_satiri(klasor_paneli(s), k));
  // This only highlights the row: the handler is not connected yet and listens for activation, not
  // selection. The list model starts at "INBOX" by itself, so the first entry of KLASORLER has to
  // be that folder for the two to agree.
  gtk_list_box_select_row(klasor_paneli(s).klasor_listesi,
                          gtk_list_box_get_row_at_index(klasor_paneli(s).klasor_listesi, 0));
  // Activation comes from a click or Enter. Selecting a row from code does not raise it, so the
  // highlight can be moved without switching folders.
  gobj::baglan(
      klasor_paneli(s).klasor_listesi, "row-activated",
      [s](GtkListBox*, GtkListBoxRow* satir) {
        if (auto* k = static_cast<const char*>(g_object_get_data(G_OBJECT(satir), KIMLIK))) _klasor_sec(s, k);
      },
      s);
  GtkWidget* kaydirma = gtk_scrolled_window_new();
  // The list takes all the spare height and scrolls within it, while the account row and quota
  // stay in place below.
  gtk_widget_set_vexpand(kaydirma, TRUE);
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(kaydirma), GTK_WIDGET(klasor_paneli(s).klasor_listesi));
  adw_toolbar_view_set_content(ADW_TOOLBAR_VIEW(panel), kaydirma);

  GtkWidget* alt = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_widget_set_margin_start(alt, 12);
  gtk_widget_set_margin_end(alt, 12);
  gtk_widget_set_margin_top(alt, 8);
  gtk_widget_set_margin_bottom(alt, 12);
  gtk_box_append(GTK_BOX(alt), hesap_satiri(s));
  // The bar's scale is 0 to 100, so a value of 25 fills a quarter of it. Bar and text both start
  // hidden, and whoever fills them in must also show them.
  klasor_paneli(s).kota_cubuk = GTK_LEVEL_BAR(gtk_level_bar_new_for_interval(0, 100));
  gtk_widget_set_visible(GTK_WIDGET(klasor_paneli(s).kota_cubuk), FALSE);
  gtk_box_append(GTK_BOX(alt), GTK_WIDGET(klasor_paneli(s).kota_cubuk));
  klasor_paneli(s).kota_yazi = GTK_LABEL(gtk_label_new(""));
  gtk_widget_add_css_class(GTK_WIDGET(klasor_paneli(s).kota_yazi), "kota-yazi");
  gtk_label_set_xalign(klasor_paneli(s).kota_yazi, 0);
  gtk_widget_set_visible(GTK_WIDGET(klasor_paneli(s).kota_yazi), FALSE);
  gtk_box_append(GTK_BOX(alt), GTK_WIDGET(klasor_paneli(s).kota_yazi));
  adw_toolbar_view_add_bottom_bar(ADW_TOOLBAR_VIEW(panel), alt);
  // One Tab stop, like the message list: on to the account menu, back to
  // the compose button.
  widgets::tek_durak(klasor_paneli(s).klasor_listesi, [yaz, alt](bool geri) {
    // Going forward, the focus enters the bottom box and lands on its first focusable widget, the
    // menu button, as the address is a plain label. Either call returns whether the focus moved.
    return geri ? gtk_widget_grab_focus(yaz) : gtk_widget_child_focus(alt, GTK_DIR_TAB_FORWARD);
  });

  web_eylemi(s);
  return panel;
}

}  // namespace vardelin::posta
