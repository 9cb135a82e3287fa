#include "vardelin_masaustu/posta/ozgun_gorunum.hpp"

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/app/kayitli_kutu.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/posta/baglanti_sorusu.hpp"
#include "vardelin_masaustu/posta/ileti_resimleri.hpp"
#include "vardelin_masaustu/posta/muhurlu_gorunum.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/yazdirma.hpp"

namespace vardelin::posta {
namespace {

constexpr const char* ACILAMADI = "Özgün görünüm açılamadı: ileti metin olarak gösteriliyor.";

struct OzgunDurum {
  // Senders chosen, by hesap_anahtari of their address; read from the store
  // once, with the first message shown.
  std::optional<std::unordered_set<std::string>> hep;
  bool hep_isteniyor = false;
  // The message shown, and what shows it: the text view alone, or a stack
  // of the text view and (while asked for) the original.
  // The record the pane holds for the open message, shared rather than
  // copied (a newsletter's body is megabytes); a copy only for another.
  std::shared_ptr<const Json> kayit;
  const Json& mesaj() const {
    static const Json BOS = Json::object();
    return kayit ? *kayit : BOS;
  }
  std::string klasor;
  bool html = false;
  gobj::ZayifRef<GtkWidget> gosterilen;  // the pane's content for it
  GtkStack* yigin = nullptr;
  bool ozgun = false;
  // Held here too: the window lets go of them when the page leaves it.
  gobj::Ref<GSimpleAction> ozgun_eylemi, hep_eylemi, yazdir_eylemi;
};

OzgunDurum& oz(PostaSayfasi* s) {
  auto* d = static_cast<OzgunDurum*>(g_object_get_data(G_OBJECT(s), "vardelin-ozgun"));
  if (!d) {
    d = new OzgunDurum;
    g_object_set_data_full(G_OBJECT(s), "vardelin-ozgun", d, [](gpointer p) { delete static_cast<OzgunDurum*>(p); });
  }
  return *d;
}

// Whether the pane still shows what `ozgun_sar` last made.
bool gecerli(PostaSayfasi* s) {
  auto g = oz(s).gosterilen.al();
  return g && okuma_icerigi(s) == g.get();
}

std::string gonderen_anahtari(const Json& m) { return depo::hesap_anahtari(metin::adres(api::yazi(m, "from")).adres); }

bool html_var(const Json& m) {
  if (!m.is_object()) return false;
  const auto h = m.find("has_html");
  return h != m.end() && *h == true && !api::yazi(m, "body_html").empty();
}

void durum_yaz(GSimpleAction* e, bool deger) {
  if (e) g_simple_action_set_state(e, g_variant_new_boolean(deger));
}

void etkinlestir(PostaSayfasi* s) {
  OzgunDurum& o = oz(s);
  const bool var = gecerli(s);
  if (o.ozgun_eylemi) g_simple_action_set_enabled(o.ozgun_eylemi.get(), var && o.html);
  if (o.hep_eylemi)
    g_simple_action_set_enabled(o.hep_eylemi.get(), var && o.html && !gonderen_anahtari(o.mesaj()).empty());
  if (o.yazdir_eylemi) g_simple_action_set_enabled(o.yazdir_eylemi.get(), var);
  durum_yaz(o.ozgun_eylemi.get(), var && o.ozgun);
  const bool hep = var && o.hep && o.hep->contains(gonderen_anahtari(o.mesaj()));
  durum_yaz(o.hep_eylemi.get(), hep);
}

void goster(PostaSayfasi* s, bool ozgun);

// The original page: the header lines and attachments as the text view has
// them, above the web view, which scrolls by itself.
GtkWidget* ozgun_sayfasi(PostaSayfasi* s, OzgunDurum& o) {
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // The thumbnails and the page's cid: pictures share one cache, which
  // lives with this page.
  IletiResimleri* resimler = ozgun_resimleri(kutu, s, o.mesaj(), o.klasor);
  GtkWidget* ust = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_append(GTK_BOX(ust), _mektup_basi(o.mesaj(), ozgun_dugmeleri(s, o.mesaj())));
  GtkWidget* ekler = _mektup_ekleri(s, o.mesaj(), o.klasor, resimler);
  gtk_widget_set_margin_bottom(ekler, 0);
  gtk_box_append(GTK_BOX(ust), ekler);
  gtk_widget_set_margin_start(ust, 24);
  gtk_widget_set_margin_end(ust, 24);
  GtkWidget* kiskac = adw_clamp_new();
  adw_clamp_set_maximum_size(ADW_CLAMP(kiskac), 860);
  adw_clamp_set_child(ADW_CLAMP(kiskac), ust);
  gtk_box_append(GTK_BOX(kutu), kiskac);

  gobj::ZayifRef<PostaSayfasi> zayif(s);
  GtkWidget* yigin = GTK_WIDGET(o.yigin);
  gobj::ZayifRef<GtkWidget> zayif_yigin(yigin);
  gobj::ZayifRef<GtkWidget> zayif_kutu(kutu);
  GtkWidget* v = muhurlu_gorunum_yeni(
      api::yazi(o.mesaj(), "body_html"),
      [zayif_kutu](const std::string& cid, std::function<void(std::optional<Resim>)> ver) {
        auto k = zayif_kutu.al();
        mesaj_resmi(k ? ileti_resimleri(k.get()) : nullptr, cid, std::move(ver));
      },
      [](GtkWidget* g, const std::optional<std::string>& yazi, const std::string& hedef) {
        if (yazi)
          baglanti_ac(g, *yazi, hedef);
        else
          baglanti_sorarak_ac(g, hedef);
      },
      [zayif, zayif_yigin](bool tamam) {
        if (tamam) return;
        auto p = canli(zayif);
        auto y = zayif_yigin.al();
        if (!p || !y || !gecerli(p.get()) || GTK_WIDGET(oz(p.get()).yigin) != y.get()) return;
        goster(p.get(), false);
        app::bildir(sayfa_penceresi(p.get()), ACILAMADI);
      });
  gtk_widget_set_vexpand(GTK_WIDGET(v), TRUE);
  gtk_widget_set_hexpand(GTK_WIDGET(v), TRUE);
  // The page's document is named by its own title, or not at all: a group
  // around it gives screen readers the view's name.
  GtkWidget* grup = GTK_WIDGET(g_object_new(GTK_TYPE_BOX, "accessible-role", GTK_ACCESSIBLE_ROLE_GROUP, "orientation",
                                            GTK_ORIENTATION_VERTICAL, nullptr));
  gtk_accessible_update_property(GTK_ACCESSIBLE(grup), GTK_ACCESSIBLE_PROPERTY_LABEL, "İletinin özgün görünümü", -1);
  gtk_widget_set_margin_top(grup, 16);
  gtk_widget_set_vexpand(grup, TRUE);
  gtk_box_append(GTK_BOX(grup), GTK_WIDGET(v));
  gtk_box_append(GTK_BOX(kutu), grup);
  return kutu;
}

void goster(PostaSayfasi* s, bool ozgun) {
  OzgunDurum& o = oz(s);
  if (!gecerli(s) || !o.yigin) return;
  if (ozgun && !o.ozgun) {
    gtk_stack_add_named(o.yigin, ozgun_sayfasi(s, o), "ozgun");
    gtk_stack_set_visible_child_name(o.yigin, "ozgun");
  } else if (!ozgun && o.ozgun) {
    gtk_stack_set_visible_child_name(o.yigin, "metin");
    // The web page goes with the original: a message read in the text view
    // costs what it did before.
    if (GtkWidget* eski = gtk_stack_get_child_by_name(o.yigin, "ozgun")) gtk_stack_remove(o.yigin, eski);
  }
  o.ozgun = ozgun;
  etkinlestir(s);
}

// The chosen senders came from the store: the message shown may be one's.
void hep_geldi(PostaSayfasi* s, std::vector<std::string> adresler) {
  OzgunDurum& o = oz(s);
  o.hep = std::unordered_set<std::string>(adresler.begin(), adresler.end());
  if (gecerli(s) && o.html && o.hep->contains(gonderen_anahtari(o.mesaj()))) goster(s, true);
  etkinlestir(s);
}

void hep_iste(PostaSayfasi* s) {
  OzgunDurum& o = oz(s);
  if (o.hep || o.hep_isteniyor) return;
  auto k = sayfa_deposu(s);
  if (!k) {
    o.hep.emplace();
    return;
  }
  o.hep_isteniyor = true;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  k->is([](depo::Depo& d) { return d.ozgun_gonderenler(); },
        [zayif](std::vector<std::string> v) {
          if (auto p = canli(zayif)) hep_geldi(p.get(), std::move(v));
        },
        [zayif](const api::Hata&) {
          if (auto p = canli(zayif)) hep_geldi(p.get(), {});
        });
}

void hep_degisti(PostaSayfasi* s, bool hep) {
  OzgunDurum& o = oz(s);
  if (!gecerli(s) || !o.html) return;
  const std::string adres = gonderen_anahtari(o.mesaj());
  if (adres.empty()) return;
  if (!o.hep) o.hep.emplace();
  if (hep)
    o.hep->insert(adres);
  else
    o.hep->erase(adres);
  if (auto k = sayfa_deposu(s)) {
    gobj::ZayifRef<PostaSayfasi> zayif(s);
    k->is([adres, hep](depo::Depo& d) { d.ozgun_gonderen_yaz(adres, hep); }, {},
          [zayif](const api::Hata& h) {
            if (auto p = canli(zayif)) app::bildir(sayfa_penceresi(p.get()), h.mesaj);
          });
  }
  if (hep) goster(s, true);
  etkinlestir(s);
}

GSimpleAction* durumlu_eylem(PostaSayfasi* s, const char* ad, void (*f)(PostaSayfasi*, bool)) {
  GSimpleAction* e = g_simple_action_new_stateful(ad, nullptr, g_variant_new_boolean(FALSE));
  gobj::baglan(
      e, "change-state", [s, f](GSimpleAction*, GVariant* deger) { f(s, g_variant_get_boolean(deger)); }, s);
  g_action_map_add_action(G_ACTION_MAP(sayfa_penceresi(s)), G_ACTION(e));
  _eylem_tut(s, gobj::Ref<GAction>::al(G_ACTION(e)));
  return e;
}

}  // namespace

void ozgun_eylemleri(PostaSayfasi* s) {
  OzgunDurum& o = oz(s);
  o.ozgun_eylemi = gobj::Ref<GSimpleAction>::paylas(durumlu_eylem(s, "ozgun", goster));
  o.hep_eylemi = gobj::Ref<GSimpleAction>::paylas(durumlu_eylem(s, "ozgun-hep", hep_degisti));
  o.yazdir_eylemi = gobj::Ref<GSimpleAction>::paylas(gobj::eylem_ekle(
      G_ACTION_MAP(sayfa_penceresi(s)), "yazdir", [s] { yazdir(s); }, s));
  _eylem_tut(s, gobj::Ref<GAction>::paylas(G_ACTION(o.yazdir_eylemi.get())));
  etkinlestir(s);
}

GtkWidget* ozgun_dugmeleri(PostaSayfasi*, const Json& m) {
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  if (html_var(m)) {
    // Its tooltip is also its name for screen readers.
    GtkWidget* dugme = gtk_toggle_button_new();
    gtk_button_set_icon_name(GTK_BUTTON(dugme), "web-browser-symbolic");
    gtk_actionable_set_action_name(GTK_ACTIONABLE(dugme), "win.ozgun");
    gtk_widget_set_tooltip_text(dugme, "Özgün görünüm (Ctrl+U)");
    gtk_widget_add_css_class(dugme, "flat");
    gtk_box_append(GTK_BOX(kutu), dugme);
  }
  GMenu* menu = g_menu_new();
  g_menu_append(menu, "Yazdır", "win.yazdir");
  if (html_var(m)) g_menu_append(menu, "Bu göndericiden hep özgün göster", "win.ozgun-hep");
  GtkWidget* menu_dugmesi = gtk_menu_button_new();
  gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(menu_dugmesi), "view-more-symbolic");
  gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(menu_dugmesi), G_MENU_MODEL(menu));
  gtk_widget_set_tooltip_text(menu_dugmesi, "İleti menüsü");
  gtk_widget_add_css_class(menu_dugmesi, "flat");
  g_object_unref(menu);
  gtk_box_append(GTK_BOX(kutu), menu_dugmesi);
  return kutu;
}

GtkWidget* ozgun_sar(PostaSayfasi* s, const Json& m, const std::string& klasor, GtkWidget* metin_gorunumu) {
  OzgunDurum& o = oz(s);
  const Acik* acik = acik_ileti(s);
  o.kayit = acik && acik->kayit.get() == &m ? std::shared_ptr<const Json>(acik->kayit) : std::make_shared<Json>(m);
  o.klasor = klasor;
  o.html = html_var(m);
  o.ozgun = false;
  o.yigin = nullptr;
  o.gosterilen = gobj::ZayifRef<GtkWidget>(metin_gorunumu);
  hep_iste(s);
  // The pane showing it, or something else in its place (a spinner, an
  // error, the empty page: no original, nothing to print), moves it in or
  // out of the pane.
  gobj::baglan(
      metin_gorunumu, "notify::parent", [s](GtkWidget*, GParamSpec*) { etkinlestir(s); }, s);
  if (!o.html) return metin_gorunumu;
  GtkWidget* yigin = gtk_stack_new();
  gtk_stack_add_named(GTK_STACK(yigin), metin_gorunumu, "metin");
  o.yigin = GTK_STACK(yigin);
  o.gosterilen = gobj::ZayifRef<GtkWidget>(yigin);
  gobj::baglan(
      yigin, "notify::parent", [s](GtkWidget*, GParamSpec*) { etkinlestir(s); }, s);
  // The pane shows it from the caller on; the choice is applied then.
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  gobj::ZayifRef<GtkWidget> zayif_yigin(yigin);
  gobj::bir_kez_sonra(0, [zayif, zayif_yigin] {
    auto p = canli(zayif);
    auto y = zayif_yigin.al();
    if (!p || !y || oz(p.get()).gosterilen.al().get() != y.get() || !gecerli(p.get())) return;
    OzgunDurum& od = oz(p.get());
    if (od.hep && od.hep->contains(gonderen_anahtari(od.mesaj()))) goster(p.get(), true);
    etkinlestir(p.get());
  });
  return yigin;
}

const Json* gosterilen_mesaj(PostaSayfasi* s) { return gecerli(s) ? &oz(s).mesaj() : nullptr; }

std::string gosterilen_klasor(PostaSayfasi* s) { return oz(s).klasor; }

bool ozgun_gosteriliyor(PostaSayfasi* s) { return gecerli(s) && oz(s).ozgun; }

GtkWidget* ozgun_web_gorunumu(PostaSayfasi* s) {
  if (!ozgun_gosteriliyor(s)) return nullptr;
  GtkWidget* sayfa = gtk_stack_get_child_by_name(oz(s).yigin, "ozgun");
  GtkWidget* grup = sayfa ? gtk_widget_get_last_child(sayfa) : nullptr;
  GtkWidget* v = grup ? gtk_widget_get_first_child(grup) : nullptr;
  return v && muhurlu_gorunum_mu(v) ? v : nullptr;
}

}  // namespace vardelin::posta
