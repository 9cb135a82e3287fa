// The reading pane: its toolbar of seven message actions, the strip of save
// bars, and every page it shows, each made from the state it is given.
#include "vardelin_masaustu/posta/okuma_paneli.hpp"

#include <vector>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/widgets/spinner.hpp"

namespace {

struct Durum {
  PostaSayfasi* sayfa = nullptr;  // the page the pane stands in: it outlives the pane
  AdwToolbarView* gorunum = nullptr;
  std::vector<GtkWidget*> son_dugmeler;  // the header's four message actions
  GtkBox* kayit_cubuklari = nullptr;     // one bar per attachment being saved
  vardelin::posta::OkumaHali::Tur tur = vardelin::posta::OkumaHali::Tur::bos;
  std::optional<vardelin::posta::Acik> acik;
};

}  // namespace

struct _OkumaPaneli {
  AdwBin parent_instance;
  Durum* d;
};

G_DEFINE_FINAL_TYPE(OkumaPaneli, okuma_paneli, ADW_TYPE_BIN)

static void okuma_paneli_finalize(GObject* o) {
  delete VARDELIN_OKUMA_PANELI(o)->d;
  G_OBJECT_CLASS(okuma_paneli_parent_class)->finalize(o);
}

static void okuma_paneli_class_init(OkumaPaneliClass* k) { G_OBJECT_CLASS(k)->finalize = okuma_paneli_finalize; }

static void okuma_paneli_init(OkumaPaneli* p) { p->d = new Durum; }

namespace vardelin::posta {
namespace {

Durum& od(PostaSayfasi* s) { return *durum(s).okuma->d; }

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

GtkWidget* ust_bar(Durum& d) {
  GtkWidget* bar = adw_header_bar_new();
  adw_header_bar_set_show_title(ADW_HEADER_BAR(bar), FALSE);
  for (const Dugme& b : BASTAKILER) adw_header_bar_pack_start(ADW_HEADER_BAR(bar), dugme(b));
  for (const Dugme& b : SONDAKILER) {
    GtkWidget* w = dugme(b);
    d.son_dugmeler.push_back(w);
    adw_header_bar_pack_end(ADW_HEADER_BAR(bar), w);
  }
  return bar;
}

// In one column the reading page's header also carries the back button, and
// seven buttons beside it no longer fit 360 px: the four message actions
// move to a bar at the bottom there (the narrow breakpoint swaps them).
GtkWidget* alt_bar() {
  GtkWidget* bar = gtk_action_bar_new();
  for (const Dugme& b : SONDAKILER) gtk_action_bar_pack_end(GTK_ACTION_BAR(bar), dugme(b));
  return bar;
}

GtkWidget* durum_sayfasi(const char* simge, const char* baslik, const char* aciklama) {
  GtkWidget* sayfa = adw_status_page_new();
  adw_status_page_set_icon_name(ADW_STATUS_PAGE(sayfa), simge);
  adw_status_page_set_title(ADW_STATUS_PAGE(sayfa), baslik);
  if (aciklama) adw_status_page_set_description(ADW_STATUS_PAGE(sayfa), aciklama);
  return sayfa;
}

GtkWidget* hata_sayfasi(const std::string& mesaj) {
  // The description is always markup, links included: the service's text
  // goes in escaped.
  gchar* kacisli = g_markup_escape_text(mesaj.c_str(), -1);
  GtkWidget* sayfa = durum_sayfasi("dialog-error-symbolic", "İleti açılamadı", kacisli);
  g_free(kacisli);
  return sayfa;
}

GtkWidget* coklu_sayfa(std::size_t n, bool yildizli) {
  GtkWidget* sayfa = durum_sayfasi("edit-select-all-symbolic", coklu_secim_yazisi(n).c_str(), nullptr);
  // Two rows of their own, the marks and then the moves, rather than a flow
  // that leaves its last button alone on a line; the labels are verbs, as
  // the reading pane's tooltips are ("Okundu" alone reads as a state).
  struct CokluDugme {
    const char* yazi;
    const char* eylem;
  };
  const std::vector<std::vector<CokluDugme>> SIRALAR = {{{"Okundu yap", "win.okundu"},
                                                         {"Okunmadı yap", "win.okunmadi"},
                                                         {yildizli ? "Yıldızı kaldır" : "Yıldızla", "win.yildiz"}},
                                                        {{"Arşivle", "win.arsivle"}, {"Sil", "win.sil"}}};
  GtkWidget* dugmeler = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_widget_set_halign(dugmeler, GTK_ALIGN_CENTER);
  for (const auto& sira : SIRALAR) {
    GtkWidget* satir = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_widget_set_halign(satir, GTK_ALIGN_CENTER);
    for (const auto& b : sira) {
      GtkWidget* d = gtk_button_new_with_label(b.yazi);
      gtk_widget_add_css_class(d, "pill");
      gtk_actionable_set_action_name(GTK_ACTIONABLE(d), b.eylem);
      gtk_box_append(GTK_BOX(satir), d);
    }
    gtk_box_append(GTK_BOX(dugmeler), satir);
  }
  adw_status_page_set_child(ADW_STATUS_PAGE(sayfa), dugmeler);
  return sayfa;
}

// The window's message actions as the state allows them: all of them on an
// open message, those that act on a selection for several, none otherwise.
void eylemleri_ayarla(PostaSayfasi* s, OkumaHali::Tur tur) {
  const bool coklu = tur == OkumaHali::Tur::coklu;
  _okuma_eylemleri(s, tur != OkumaHali::Tur::bos && !coklu);
  if (!coklu) return;
  GActionMap* harita = G_ACTION_MAP(sayfa_penceresi(s));
  for (const char* ad : {"sil", "arsivle", "okundu", "okunmadi", "yildiz"})
    if (GAction* e = g_action_map_lookup_action(harita, ad)) g_simple_action_set_enabled(G_SIMPLE_ACTION(e), TRUE);
}

}  // namespace

OkumaPaneli* okuma_paneli_yeni(PostaSayfasi* s) {
  auto* p = static_cast<OkumaPaneli*>(g_object_new(VARDELIN_TYPE_OKUMA_PANELI, nullptr));
  Durum& d = *p->d;
  d.sayfa = s;
  d.gorunum = ADW_TOOLBAR_VIEW(adw_toolbar_view_new());
  adw_toolbar_view_add_top_bar(d.gorunum, ust_bar(d));
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_widget_set_visible(kutu, FALSE);
  d.kayit_cubuklari = GTK_BOX(kutu);
  adw_toolbar_view_add_top_bar(d.gorunum, kutu);
  adw_toolbar_view_add_bottom_bar(d.gorunum, alt_bar());
  adw_toolbar_view_set_reveal_bottom_bars(d.gorunum, FALSE);
  adw_bin_set_child(ADW_BIN(p), GTK_WIDGET(d.gorunum));
  return p;
}

void okuma_goster(PostaSayfasi* s, OkumaHali hal) {
  Durum& d = od(s);
  using T = OkumaHali::Tur;
  GtkWidget* icerik = nullptr;
  switch (hal.tur) {
    case T::bos:
    case T::coklu:
      d.acik.reset();
      icerik = hal.tur == T::bos
                   ? durum_sayfasi("mail-read-symbolic", "Bir ileti seç", "Okumak için listeden bir iletiye tıkla.")
                   : coklu_sayfa(hal.adet, hal.hepsi_yildizli);
      eylemleri_ayarla(s, hal.tur);
      break;
    case T::yukleniyor:
    case T::ileti:
      if (!hal.acik) return;
      d.acik = std::move(hal.acik);
      if (hal.tur == T::yukleniyor)
        icerik = widgets::spinner(40);
      else if (hal.belge)
        icerik = _mektup(s, *d.acik->kayit, d.acik->klasor, std::move(*hal.belge));
      // The actions follow the pane's change from nothing or several to one.
      if (hal.tur == T::yukleniyor || d.tur == T::bos || d.tur == T::coklu) eylemleri_ayarla(s, hal.tur);
      break;
    case T::hata:
      icerik = hata_sayfasi(hal.mesaj);
      break;
    case T::kayitli_degil:
      icerik = durum_sayfasi("network-offline-symbolic", YOK_BASLIGI, YOK_ACIKLAMASI);
      break;
  }
  if (!icerik) return;
  d.tur = hal.tur;
  adw_toolbar_view_set_content(d.gorunum, icerik);
}

const Acik* acik_ileti(PostaSayfasi* s) {
  const Durum& d = od(s);
  return d.acik ? &*d.acik : nullptr;
}

bool acik_mi(PostaSayfasi* s, const std::string& anahtar) {
  const Acik* a = acik_ileti(s);
  return a && api::kimlik_anahtari(*a->kayit) == anahtar;
}

OkumaHali::Tur okuma_turu(PostaSayfasi* s) { return od(s).tur; }

Kayit kayitli_olmayan(PostaSayfasi* s) {
  const Durum& d = od(s);
  return d.tur == OkumaHali::Tur::kayitli_degil && d.acik ? d.acik->kayit : nullptr;
}

GtkWidget* okuma_paneli(PostaSayfasi* s) { return GTK_WIDGET(durum(s).okuma); }

GtkWidget* okuma_icerigi(PostaSayfasi* s) { return adw_toolbar_view_get_content(od(s).gorunum); }

GtkBox* okuma_kayit_cubuklari(PostaSayfasi* s) { return od(s).kayit_cubuklari; }

void kayit_cubugu_ekle(PostaSayfasi* s, GtkWidget* cubuk) {
  Durum& d = od(s);
  gtk_box_append(d.kayit_cubuklari, cubuk);
  gtk_widget_set_visible(GTK_WIDGET(d.kayit_cubuklari), TRUE);
}

void kayit_cubugu_kaldir(PostaSayfasi* s, GtkWidget* cubuk) {
  Durum& d = od(s);
  if (gtk_widget_get_parent(cubuk) != GTK_WIDGET(d.kayit_cubuklari)) return;
  gtk_box_remove(d.kayit_cubuklari, cubuk);
  if (!gtk_widget_get_first_child(GTK_WIDGET(d.kayit_cubuklari)))
    gtk_widget_set_visible(GTK_WIDGET(d.kayit_cubuklari), FALSE);
}

void okuma_daralinca(PostaSayfasi* s, AdwBreakpoint* dar) {
  Durum& d = od(s);
  GValue dogru = G_VALUE_INIT, yanlis = G_VALUE_INIT;
  g_value_init(&dogru, G_TYPE_BOOLEAN);
  g_value_set_boolean(&dogru, TRUE);
  g_value_init(&yanlis, G_TYPE_BOOLEAN);
  adw_breakpoint_add_setter(dar, G_OBJECT(d.gorunum), "reveal-bottom-bars", &dogru);
  for (GtkWidget* b : d.son_dugmeler) adw_breakpoint_add_setter(dar, G_OBJECT(b), "visible", &yanlis);
  g_value_unset(&dogru);
  g_value_unset(&yanlis);
}

}  // namespace vardelin::posta
