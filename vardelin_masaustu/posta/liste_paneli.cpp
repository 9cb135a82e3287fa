// The list pane's frame: header bar with the folder toggle, title, search and
// refresh; the search bar; and the stack of loading, list and empty pages.
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/posta_satiri.hpp"
#include "vardelin_masaustu/widgets/spinner.hpp"
#include "vardelin_masaustu/widgets/tek_durak.hpp"

namespace vardelin::posta {

ListePaneli& liste_paneli(PostaSayfasi* s) { return *durum(s).liste_paneli; }

namespace {

GtkWidget* baslik_cubugu(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  GtkWidget* baslik = adw_header_bar_new();

  liste_paneli(s).klasor_dugme = GTK_TOGGLE_BUTTON(gtk_toggle_button_new());
  gtk_button_set_icon_name(GTK_BUTTON(liste_paneli(s).klasor_dugme), "sidebar-show-symbolic");
  gtk_widget_set_tooltip_text(GTK_WIDGET(liste_paneli(s).klasor_dugme), "Klasörler");
  g_object_bind_property(d.dis, "show-sidebar", liste_paneli(s).klasor_dugme, "active",
                         static_cast<GBindingFlags>(G_BINDING_BIDIRECTIONAL | G_BINDING_SYNC_CREATE));
  g_object_bind_property(d.dis, "collapsed", liste_paneli(s).klasor_dugme, "visible", G_BINDING_SYNC_CREATE);
  // Folding hides the folder pane, unfolding shows it again.
  gobj::baglan(d.dis, "notify::collapsed", [](AdwOverlaySplitView* v, GParamSpec*) {
    adw_overlay_split_view_set_show_sidebar(v, !adw_overlay_split_view_get_collapsed(v));
  });
  adw_header_bar_pack_start(ADW_HEADER_BAR(baslik), GTK_WIDGET(liste_paneli(s).klasor_dugme));

  // Strict centring leaves the title only twice the narrower side's room;
  // loosely centred it takes what is free.
  adw_header_bar_set_centering_policy(ADW_HEADER_BAR(baslik), ADW_CENTERING_POLICY_LOOSE);
  liste_paneli(s).liste_cubugu = ADW_HEADER_BAR(baslik);
  liste_paneli(s).liste_baslik = ADW_WINDOW_TITLE(adw_window_title_new("Gelen kutusu", nullptr));
  // The title opens what acts on the whole list: a button of its own would
  // leave the folder's name no room in one column.
  GMenu* menu = g_menu_new();
  g_menu_append(menu, "Tümünü okundu olarak işaretle", "win.klasoru-okundu");
  GtkWidget* menu_dugme = gtk_menu_button_new();
  gtk_menu_button_set_child(GTK_MENU_BUTTON(menu_dugme), GTK_WIDGET(liste_paneli(s).liste_baslik));
  gtk_menu_button_set_always_show_arrow(GTK_MENU_BUTTON(menu_dugme), TRUE);
  gtk_widget_add_css_class(menu_dugme, "flat");
  gtk_widget_set_tooltip_text(menu_dugme, "Klasör menüsü");
  // Named by what it opens: the folder's name is the folder list's row.
  gtk_accessible_update_property(GTK_ACCESSIBLE(menu_dugme), GTK_ACCESSIBLE_PROPERTY_LABEL, "Klasör menüsü", -1);
  if (GtkWidget* ic = gtk_widget_get_first_child(menu_dugme); ic && GTK_IS_BUTTON(ic))
    gtk_accessible_update_property(GTK_ACCESSIBLE(ic), GTK_ACCESSIBLE_PROPERTY_LABEL, "Klasör menüsü", -1);
  gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(menu_dugme), G_MENU_MODEL(menu));
  g_object_unref(menu);
  adw_header_bar_set_title_widget(ADW_HEADER_BAR(baslik), menu_dugme);

  liste_paneli(s).arama_dugme = GTK_TOGGLE_BUTTON(gtk_toggle_button_new());
  gtk_button_set_icon_name(GTK_BUTTON(liste_paneli(s).arama_dugme), "system-search-symbolic");
  gtk_widget_set_tooltip_text(GTK_WIDGET(liste_paneli(s).arama_dugme), "Ara (Ctrl+F)");
  adw_header_bar_pack_end(ADW_HEADER_BAR(baslik), GTK_WIDGET(liste_paneli(s).arama_dugme));

  liste_paneli(s).yenile_dugme = GTK_BUTTON(gtk_button_new_from_icon_name("view-refresh-symbolic"));
  gtk_widget_set_tooltip_text(GTK_WIDGET(liste_paneli(s).yenile_dugme), "Yenile (F5)");
  gtk_actionable_set_action_name(GTK_ACTIONABLE(liste_paneli(s).yenile_dugme), "win.yenile");
  adw_header_bar_pack_end(ADW_HEADER_BAR(baslik), GTK_WIDGET(liste_paneli(s).yenile_dugme));

  adw_header_bar_pack_end(ADW_HEADER_BAR(baslik), secim_kipi_dugmesi(s));
  return baslik;
}

GtkWidget* arama_cubugu(PostaSayfasi* s) {
  liste_paneli(s).arama = GTK_SEARCH_ENTRY(gtk_search_entry_new());
  gtk_search_entry_set_placeholder_text(liste_paneli(s).arama, "İletilerde ara");
  // A placeholder is no name: it goes once something is typed.
  gtk_accessible_update_property(GTK_ACCESSIBLE(liste_paneli(s).arama), GTK_ACCESSIBLE_PROPERTY_LABEL, "İletilerde ara",
                                 -1);
  gtk_widget_set_hexpand(GTK_WIDGET(liste_paneli(s).arama), TRUE);
  GtkWidget* kiskac = adw_clamp_new();
  adw_clamp_set_maximum_size(ADW_CLAMP(kiskac), 500);
  adw_clamp_set_child(ADW_CLAMP(kiskac), GTK_WIDGET(liste_paneli(s).arama));
  liste_paneli(s).arama_cubugu = GTK_SEARCH_BAR(gtk_search_bar_new());
  gtk_search_bar_set_child(liste_paneli(s).arama_cubugu, kiskac);
  gtk_search_bar_connect_entry(liste_paneli(s).arama_cubugu, GTK_EDITABLE(liste_paneli(s).arama));
  g_object_bind_property(liste_paneli(s).arama_dugme, "active", liste_paneli(s).arama_cubugu, "search-mode-enabled",
                         static_cast<GBindingFlags>(G_BINDING_BIDIRECTIONAL | G_BINDING_SYNC_CREATE));
  gobj::baglan(
      liste_paneli(s).arama, "activate", [s](GtkSearchEntry*) { _ara(s); }, s);
  gobj::baglan(
      liste_paneli(s).arama, "stop-search", [s](GtkSearchEntry*) { yukle(s); }, s);
  return GTK_WIDGET(liste_paneli(s).arama_cubugu);
}

// Out of the message list: forward to the reading pane, or round to the
// start of the page when it has nothing to focus; back to the search entry
// while it is open, else to the header bar's buttons.
bool listeden_cik(PostaSayfasi* s, bool geri) {
  PostaDurum& d = durum(s);
  if (geri) {
    if (gtk_search_bar_get_search_mode(liste_paneli(s).arama_cubugu) &&
        gtk_widget_grab_focus(GTK_WIDGET(liste_paneli(s).arama)))
      return true;
    GtkWidget* ust = gtk_widget_get_ancestor(GTK_WIDGET(liste_paneli(s).yenile_dugme), ADW_TYPE_HEADER_BAR);
    return ust && gtk_widget_child_focus(ust, GTK_DIR_TAB_BACKWARD);
  }
  return gtk_widget_child_focus(GTK_WIDGET(d.okuma), GTK_DIR_TAB_FORWARD) ||
         gtk_widget_child_focus(GTK_WIDGET(d.dis), GTK_DIR_TAB_FORWARD);
}

GtkWidget* yigin(PostaSayfasi* s) {
  liste_paneli(s).liste_yigin = GTK_STACK(gtk_stack_new());
  gtk_stack_add_named(liste_paneli(s).liste_yigin, widgets::spinner(40), "yukleniyor");

  liste_paneli(s).liste = GTK_LIST_BOX(gtk_list_box_new());
  gtk_widget_add_css_class(GTK_WIDGET(liste_paneli(s).liste), "navigation-sidebar");
  gtk_accessible_update_property(GTK_ACCESSIBLE(liste_paneli(s).liste), GTK_ACCESSIBLE_PROPERTY_LABEL, "İletiler", -1);
  gobj::baglan(
      liste_paneli(s).liste, "row-activated",
      [s](GtkListBox*, GtkListBoxRow* satir) {
        // Hold the record: opening may redraw the list and drop the row.
        if (VARDELIN_IS_POSTA_SATIRI(satir)) ac(s, Kayit(posta_satiri_mail(VARDELIN_POSTA_SATIRI(satir))));
      },
      s);
  widgets::tek_durak(liste_paneli(s).liste, [s](bool geri) { return listeden_cik(s, geri); });
  GtkWidget* kaydirma = gtk_scrolled_window_new();
  gtk_widget_set_vexpand(kaydirma, TRUE);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(kaydirma), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(kaydirma), GTK_WIDGET(liste_paneli(s).liste));
  gtk_stack_add_named(liste_paneli(s).liste_yigin, kaydirma, "liste");

  liste_paneli(s).bos = ADW_STATUS_PAGE(adw_status_page_new());
  adw_status_page_set_icon_name(liste_paneli(s).bos, "mail-unread-symbolic");
  adw_status_page_set_title(liste_paneli(s).bos, "Bu klasör boş");
  gtk_widget_add_css_class(GTK_WIDGET(liste_paneli(s).bos), "compact");
  gtk_stack_add_named(liste_paneli(s).liste_yigin, GTK_WIDGET(liste_paneli(s).bos), "bos");
  return GTK_WIDGET(liste_paneli(s).liste_yigin);
}

}  // namespace

GtkWidget* _liste_paneli(PostaSayfasi* s) {
  GtkWidget* panel = adw_toolbar_view_new();
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(panel), baslik_cubugu(s));
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(panel), arama_cubugu(s));
  adw_toolbar_view_set_content(ADW_TOOLBAR_VIEW(panel), yigin(s));
  adw_toolbar_view_add_bottom_bar(ADW_TOOLBAR_VIEW(panel), secim_cubugu(s));
  return panel;
}

}  // namespace vardelin::posta
