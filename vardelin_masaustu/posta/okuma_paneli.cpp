// The reading pane's frame: its toolbar of seven message actions and the
// empty state shown while no message is open.
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {
namespace {

struct Dugme {
  const char* simge;
  const char* eylem;
  const char* ipucu;
};

constexpr Dugme BASTAKILER[] = {
    {"mail-reply-sender-symbolic", "win.yanitla", "Yanıtla (Ctrl+E)"},
    {"mail-reply-all-symbolic", "win.tumunu-yanitla", "Tümünü yanıtla"},
    {"mail-forward-symbolic", "win.ilet", "İlet"},
};
// Packed from the end in this order: the trash button stands outermost.
constexpr Dugme SONDAKILER[] = {
    {"user-trash-symbolic", "win.sil", "Sil (Delete)"},
    {"folder-symbolic", "win.arsivle", "Arşivle"},
    {"mail-unread-symbolic", "win.okunmadi", "Okunmadı olarak işaretle"},
    {"starred-symbolic", "win.yildiz", "Yıldızla / yıldızı kaldır"},
};

GtkWidget* dugme(const Dugme& d) {
  GtkWidget* b = gtk_button_new_from_icon_name(d.simge);
  gtk_actionable_set_action_name(GTK_ACTIONABLE(b), d.eylem);
  gtk_widget_set_tooltip_text(b, d.ipucu);
  return b;
}

}  // namespace

GtkWidget* _okuma_bari(PostaSayfasi* s) {
  GtkWidget* bar = adw_header_bar_new();
  adw_header_bar_set_show_title(ADW_HEADER_BAR(bar), FALSE);
  for (const Dugme& d : BASTAKILER) adw_header_bar_pack_start(ADW_HEADER_BAR(bar), dugme(d));
  for (const Dugme& d : SONDAKILER) {
    GtkWidget* b = dugme(d);
    durum(s).okuma_son_dugmeleri.push_back(b);
    adw_header_bar_pack_end(ADW_HEADER_BAR(bar), b);
  }
  return bar;
}

// In one column the reading page's header also carries the back button, and
// seven buttons beside it no longer fit 360 px: the four message actions
// move to a bar at the bottom there (the narrow breakpoint swaps them).
GtkWidget* _okuma_alt_bari(PostaSayfasi*) {
  GtkWidget* bar = gtk_action_bar_new();
  for (const Dugme& d : SONDAKILER) gtk_action_bar_pack_end(GTK_ACTION_BAR(bar), dugme(d));
  return bar;
}

void _bos_okuma(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  d.acik.reset();
  _okuma_eylemleri(s, false);
  GtkWidget* bos = adw_status_page_new();
  adw_status_page_set_icon_name(ADW_STATUS_PAGE(bos), "mail-read-symbolic");
  adw_status_page_set_title(ADW_STATUS_PAGE(bos), "Bir ileti seç");
  adw_status_page_set_description(ADW_STATUS_PAGE(bos), "Okumak için listeden bir iletiye tıkla.");
  adw_toolbar_view_set_content(d.okuma, bos);
}

}  // namespace vardelin::posta
