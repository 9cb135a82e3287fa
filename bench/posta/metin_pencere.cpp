// The second floor of the start-up to the inbox: a window with the mailbox's
// three header bars and their buttons, the same split views, and the rows of
// text the inbox shows first, built from plain GTK widgets with no logic: the
// cost of the text itself. The rows' texts come from the file named by
// VARDELIN_METIN_SATIRLARI, a row a line of tab-separated fields (initial,
// sender, date, subject, preview). Same first-frame hook as the client.
#include <adwaita.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vardelin_masaustu/app/ilk_kare.hpp"

namespace {

GtkWidget* dugme(const char* simge) { return gtk_button_new_from_icon_name(simge); }

// Start-aligned and ellipsized at the end, so a long sender, subject or preview is cut to the
// width it gets instead of widening the row.
GtkWidget* etiket(const std::string& yazi) {
  GtkWidget* l = gtk_label_new(yazi.c_str());
  gtk_label_set_xalign(GTK_LABEL(l), 0);
  gtk_label_set_ellipsize(GTK_LABEL(l), PANGO_ELLIPSIZE_END);
  return l;
}

// Reads a[0] to a[4] without checking the size; the caller pads every line to five fields first.
// The result is the initial on the left and, beside it, a column of sender with date, subject and
// preview.
GtkWidget* satir(const std::vector<std::string>& a) {
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  GtkWidget* harf = gtk_label_new(a[0].c_str());
  // A fixed minimum size keeps the text columns of all rows aligned, whichever letter the initial
  // is.
  gtk_widget_set_size_request(harf, 40, 40);
  gtk_box_append(GTK_BOX(kutu), harf);
  GtkWidget* dikey = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  gtk_widget_set_hexpand(dikey, TRUE);
  GtkWidget* ust = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* kim = etiket(a[1]);
  // The sender takes the spare width, which pushes the date to the far edge. The date's label has
  // no ellipsis, so in a narrow row the sender is shortened and the date stays whole.
  gtk_widget_set_hexpand(kim, TRUE);
  gtk_box_append(GTK_BOX(ust), kim);
  gtk_box_append(GTK_BOX(ust), gtk_label_new(a[2].c_str()));
  gtk_box_append(GTK_BOX(dikey), ust);
  gtk_box_append(GTK_BOX(dikey), etiket(a[3]));
  // An empty preview gets no label at all, so the row is one text line shorter rather than holding
  // a blank line.
  if (!a[4].empty()) gtk_box_append(GTK_BOX(dikey), etiket(a[4]));
  gtk_box_append(GTK_BOX(kutu), dikey);
  return kutu;
}

GtkWidget* pano(GtkWidget* baslik, GtkWidget* icerik) {
  GtkWidget* p = adw_toolbar_view_new();
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(p), baslik);
  adw_toolbar_view_set_content(ADW_TOOLBAR_VIEW(p), icerik);
  return p;
}

void etkinlestir(GApplication* g, gpointer) {
  GtkWidget* w = adw_application_window_new(GTK_APPLICATION(g));
  gtk_window_set_title(GTK_WINDOW(w), "Vardelin");
  gtk_window_set_default_size(GTK_WINDOW(w), 1280, 820);

  GtkWidget* klasor_basi = adw_header_bar_new();
  adw_header_bar_set_show_title(ADW_HEADER_BAR(klasor_basi), FALSE);
  GtkWidget* yaz = dugme("document-edit-symbolic");
  gtk_widget_add_css_class(yaz, "suggested-action");
  adw_header_bar_pack_start(ADW_HEADER_BAR(klasor_basi), yaz);

  GtkWidget* liste_basi = adw_header_bar_new();
  GtkWidget* baslik = gtk_menu_button_new();
  gtk_menu_button_set_child(GTK_MENU_BUTTON(baslik), adw_window_title_new("Gelen kutusu", nullptr));
  // A menu button with a child of its own hides its arrow unless told to keep it.
  gtk_menu_button_set_always_show_arrow(GTK_MENU_BUTTON(baslik), TRUE);
  gtk_widget_add_css_class(baslik, "flat");
  adw_header_bar_set_title_widget(ADW_HEADER_BAR(liste_basi), baslik);
  for (const char* s : {"system-search-symbolic", "view-refresh-symbolic"})
    adw_header_bar_pack_end(ADW_HEADER_BAR(liste_basi), dugme(s));

  GtkWidget* okuma_basi = adw_header_bar_new();
  adw_header_bar_set_show_title(ADW_HEADER_BAR(okuma_basi), FALSE);
  for (const char* s : {"mail-reply-sender-symbolic", "mail-reply-all-symbolic", "mail-forward-symbolic"})
    adw_header_bar_pack_start(ADW_HEADER_BAR(okuma_basi), dugme(s));
  // Packing at the end runs inwards from the edge: the first name, the trash, ends up outermost
  // and the star innermost.
  for (const char* s : {"user-trash-symbolic", "folder-symbolic", "mail-unread-symbolic", "starred-symbolic"})
    adw_header_bar_pack_end(ADW_HEADER_BAR(okuma_basi), dugme(s));

  GtkWidget* liste = gtk_list_box_new();
  // Without the variable, or with a file that can't be opened, the list stays empty and the window
  // still comes up.
  if (const char* yol = g_getenv("VARDELIN_METIN_SATIRLARI")) {
    std::ifstream f(yol);
    for (std::string s; std::getline(f, s);) {
      std::vector<std::string> a;
      std::istringstream alanlar(s);
      for (std::string alan; std::getline(alanlar, alan, '\t');) a.push_back(alan);
      // getline yields no field after a trailing tab, so a line with an empty preview splits into
      // four; this adds the fifth as an empty string and drops anything beyond it.
      a.resize(5);
      gtk_list_box_append(GTK_LIST_BOX(liste), satir(a));
    }
  }
  // Scrolling keeps the height of the rows from becoming the window's minimum height.
  GtkWidget* kaydirma = gtk_scrolled_window_new();
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(kaydirma), liste);

  AdwOverlaySplitView* dis = ADW_OVERLAY_SPLIT_VIEW(adw_overlay_split_view_new());
  adw_overlay_split_view_set_min_sidebar_width(dis, 220);
  adw_overlay_split_view_set_max_sidebar_width(dis, 260);
  // At the default 1280 width this asks for 256, inside the 220 to 260 bounds.
  adw_overlay_split_view_set_sidebar_width_fraction(dis, 0.2);
  adw_overlay_split_view_set_sidebar(dis, pano(klasor_basi, gtk_list_box_new()));
  AdwNavigationSplitView* ic = ADW_NAVIGATION_SPLIT_VIEW(adw_navigation_split_view_new());
  adw_navigation_split_view_set_min_sidebar_width(ic, 340);
  adw_navigation_split_view_set_max_sidebar_width(ic, 460);
  // A fraction of what the outer sidebar leaves: 1280 - 256 = 1024, of which 0.42 is about 430,
  // inside 340 to 460.
  adw_navigation_split_view_set_sidebar_width_fraction(ic, 0.42);
  adw_navigation_split_view_set_sidebar(ic, adw_navigation_page_new(pano(liste_basi, kaydirma), "Gelen kutusu"));
  adw_navigation_split_view_set_content(
      ic, adw_navigation_page_new(pano(okuma_basi, gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)), "Mektup"));
  adw_overlay_split_view_set_content(dis, GTK_WIDGET(ic));
  GtkWidget* toasts = adw_toast_overlay_new();
  adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(toasts), GTK_WIDGET(dis));
  adw_application_window_set_content(ADW_APPLICATION_WINDOW(w), toasts);
  // Called before the window is presented, so that the first frame can't be painted ahead of the
  // hook.
  vardelin::app::ilk_kare_olcumu(GTK_WINDOW(w));
  gtk_window_present(GTK_WINDOW(w));
}

}  // namespace

int main(int argc, char** argv) {
  // With the default flags the id is unique in a session: a second start while one is still
  // running only activates the first and exits, so runs must not overlap.
  AdwApplication* app = adw_application_new("org.vardelin.MetinPencere", G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(etkinlestir), nullptr);
  // Blocks until the application quits; the window is built in the activate handler it triggers.
  const int sonuc = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return sonuc;
}
