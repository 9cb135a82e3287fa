#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/widgets/spinner.hpp"

namespace {

struct Durum {
  AnaPencere* win = nullptr;  // the window outlives its pages
  std::shared_ptr<vardelin::api::Api> api;
  std::string klasor = "INBOX";
  AdwToolbarView* icerik = nullptr;
};

}  // namespace

struct _PostaSayfasi {
  AdwBreakpointBin parent_instance;
  Durum* d;
};

G_DEFINE_FINAL_TYPE(PostaSayfasi, posta_sayfasi, ADW_TYPE_BREAKPOINT_BIN)

static void posta_sayfasi_finalize(GObject* o) {
  delete VARDELIN_POSTA_SAYFASI(o)->d;
  G_OBJECT_CLASS(posta_sayfasi_parent_class)->finalize(o);
}

static void posta_sayfasi_class_init(PostaSayfasiClass* k) { G_OBJECT_CLASS(k)->finalize = posta_sayfasi_finalize; }

static void posta_sayfasi_init(PostaSayfasi* s) { s->d = new Durum; }

namespace vardelin::posta {
namespace {

GtkWidget* hesap_satiri(const std::string& eposta) {
  GtkWidget* satir = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* adres = gtk_label_new(eposta.c_str());
  gtk_label_set_xalign(GTK_LABEL(adres), 0);
  gtk_label_set_ellipsize(GTK_LABEL(adres), PANGO_ELLIPSIZE_MIDDLE);
  gtk_widget_set_hexpand(adres, TRUE);
  gtk_widget_add_css_class(adres, "caption-heading");
  GMenu* menu = g_menu_new();
  g_menu_append(menu, "Vardelin hakkında", "app.hakkinda");
  g_menu_append(menu, "Çıkış yap", "win.cikis");
  GtkWidget* dugme = gtk_menu_button_new();
  gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(dugme), "open-menu-symbolic");
  gtk_widget_add_css_class(dugme, "flat");
  gtk_widget_set_tooltip_text(dugme, "Menü");
  gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(dugme), G_MENU_MODEL(menu));
  g_object_unref(menu);
  gtk_box_append(GTK_BOX(satir), adres);
  gtk_box_append(GTK_BOX(satir), dugme);
  return satir;
}

void durum_goster(PostaSayfasi* s, const char* simge, const std::string& baslik, const std::string& aciklama) {
  GtkWidget* sayfa = adw_status_page_new();
  adw_status_page_set_icon_name(ADW_STATUS_PAGE(sayfa), simge);
  adw_status_page_set_title(ADW_STATUS_PAGE(sayfa), baslik.c_str());
  adw_status_page_set_description(ADW_STATUS_PAGE(sayfa), aciklama.c_str());
  adw_toolbar_view_set_content(s->d->icerik, sayfa);
}

}  // namespace

PostaSayfasi* posta_sayfasi_yeni(AnaPencere* win) {
  auto* s = static_cast<PostaSayfasi*>(g_object_new(VARDELIN_TYPE_POSTA_SAYFASI, nullptr));
  Durum& d = *s->d;
  gtk_widget_set_size_request(GTK_WIDGET(s), 360, 500);
  d.win = win;
  d.api = app::api(win);
  const Json& ben = app::ben(win);
  const std::string eposta = ben.contains("email") && ben["email"].is_string() ? ben["email"].get<std::string>() : "";

  GtkWidget* baslik = adw_header_bar_new();
  adw_header_bar_set_title_widget(ADW_HEADER_BAR(baslik), adw_window_title_new("Gelen kutusu", nullptr));
  GtkWidget* hesap = hesap_satiri(eposta);
  gtk_widget_set_size_request(hesap, 220, -1);
  adw_header_bar_pack_start(ADW_HEADER_BAR(baslik), hesap);
  GtkWidget* yenile = gtk_button_new_from_icon_name("view-refresh-symbolic");
  gtk_widget_set_tooltip_text(yenile, "Yenile");
  gobj::baglan(yenile, "clicked", [s](GtkButton*) { yukle(s); }, s);
  adw_header_bar_pack_end(ADW_HEADER_BAR(baslik), yenile);

  d.icerik = ADW_TOOLBAR_VIEW(adw_toolbar_view_new());
  adw_toolbar_view_add_top_bar(d.icerik, baslik);
  adw_breakpoint_bin_set_child(ADW_BREAKPOINT_BIN(s), GTK_WIDGET(d.icerik));
  yukle(s);
  return s;
}

void yukle(PostaSayfasi* s) {
  Durum& d = *s->d;
  adw_toolbar_view_set_content(d.icerik, widgets::spinner(40));
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  auto a = d.api;
  const std::string klasor = d.klasor;
  api::run_async([a, klasor] { return a->mesajlar(klasor); },
                 [zayif](Json liste) {
                   auto p = zayif.al();
                   if (!p) return;
                   const std::size_t n = liste.is_array() ? liste.size() : 0;
                   durum_goster(p.get(), "mail-unread-symbolic", "Gelen kutusu",
                                n == 0 ? std::string("Gelen kutun boş.") : std::to_string(n) + " ileti");
                 },
                 [zayif](const api::Hata& h) {
                   auto p = zayif.al();
                   if (!p || _oturum(p.get(), h)) return;
                   durum_goster(p.get(), "dialog-error-symbolic", "Liste yüklenemedi", h.mesaj);
                   app::bildir(p->d->win, h.mesaj);
                 });
}

bool _oturum(PostaSayfasi* s, const api::Hata& h) {
  if (!h.oturum_bitti()) return false;
  app::oturum_bitti(s->d->win);
  return true;
}

std::shared_ptr<api::Api> api(PostaSayfasi* s) { return s->d->api; }

}  // namespace vardelin::posta
