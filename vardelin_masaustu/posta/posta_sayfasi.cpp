// The page object: construction, the window actions, folder switches, the
// refresh timer and the session check. The panes are built in their own files.
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

#include <array>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/giden_kutusu.hpp"
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"
#include "vardelin_masaustu/posta/ozgun_gorunum.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

struct _PostaSayfasi {
  AdwBreakpointBin parent_instance;
  vardelin::posta::PostaDurum* d;
};

G_DEFINE_FINAL_TYPE(PostaSayfasi, posta_sayfasi, ADW_TYPE_BREAKPOINT_BIN)

namespace vardelin::posta {
namespace {

// Whether the widget with the focus takes typed text.
bool yazi_alani(GtkWidget* w) {
  if (GTK_IS_EDITABLE(w)) return gtk_editable_get_editable(GTK_EDITABLE(w));
  if (GTK_IS_TEXT_VIEW(w)) return gtk_text_view_get_editable(GTK_TEXT_VIEW(w));
  return false;
}

// The page's own keys without a modifier: Delete deletes the open message,
// F and B open the next and the previous one (as in Thunderbird). None of
// them acts while a text field has the focus or no message is open.
const char* tus_eylemi(guint tus) {
  switch (tus) {
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
      return "sil";
    case GDK_KEY_f:
    case GDK_KEY_F:
      return "sonraki";
    case GDK_KEY_b:
    case GDK_KEY_B:
      return "onceki";
    default:
      return nullptr;
  }
}

gboolean sayfa_tusu(PostaSayfasi* s, const char* eylem) {
  GtkRoot* kok = gtk_widget_get_root(GTK_WIDGET(s));
  if (!kok || yazi_alani(gtk_root_get_focus(kok))) return FALSE;
  GActionGroup* eylemler = G_ACTION_GROUP(sayfa_penceresi(s));
  if (!g_action_group_get_action_enabled(eylemler, eylem)) return FALSE;
  g_action_group_activate_action(eylemler, eylem, nullptr);
  return TRUE;
}

constexpr std::array<const char*, 10> OKUMA_EYLEMLERI = {"yanitla", "tumunu-yanitla", "ilet",   "sil",     "arsivle",
                                                         "okundu",  "okunmadi",       "yildiz", "sonraki", "onceki"};

// The desktop's window-button layout ("icon:minimize,maximize,close") without
// its minimize and maximize buttons, for a header bar of `w`.
std::string dar_pencere_dugmeleri(AdwHeaderBar* w) {
  gchar* duzen = nullptr;
  g_object_get(gtk_widget_get_settings(GTK_WIDGET(w)), "gtk-decoration-layout", &duzen, nullptr);
  const std::string tam = duzen ? duzen : "";
  g_free(duzen);
  std::string h, ad;
  bool ilk = true;  // no name yet on this side
  auto bitir = [&] {
    if (ad != "minimize" && ad != "maximize" && !ad.empty()) {
      if (!ilk) h += ',';
      h += ad;
      ilk = false;
    }
    ad.clear();
  };
  for (char c : tam) {
    if (c == ',' || c == ':') {
      bitir();
      if (c == ':') {
        h += ':';
        ilk = true;
      }
    } else {
      ad += c;
    }
  }
  bitir();
  return h;
}

// The name the list's title gives the folder `kimlik`.
std::string klasor_etiketi(const std::string& kimlik) {
  if (kimlik == GIDEN_KUTUSU) return GIDEN_ETIKETI;
  for (const auto& k : api::KLASORLER)
    if (k.kimlik == kimlik) return std::string(k.etiket);
  return kimlik;
}

void zamanlayici_kaldir(PostaDurum& d) {
  if (d.zamanlayici) g_source_remove(d.zamanlayici);
  d.zamanlayici = 0;
}

// Leaving the window: the timer stops, and the actions that are still this
// page's are taken away, so that the sign-in page's shortcuts reach nothing.
// A newer page that already replaced them keeps its own.
// What the page still holds goes to the service now, on a worker; the
// program's end waits for it.
void islemleri_gonder(PostaSayfasi* s) {
  if (auto is = islemleri_devret(s, true)) api::run_async([is] { is(); });
}

void pencereden_cik(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  zamanlayici_kaldir(d);
  islemleri_gonder(s);
  for (auto& e : d.eylemler) {
    const char* ad = g_action_get_name(e.get());
    if (g_action_map_lookup_action(G_ACTION_MAP(sayfa_penceresi(s)), ad) == e.get())
      g_action_map_remove_action(G_ACTION_MAP(sayfa_penceresi(s)), ad);
  }
  d.eylemler.clear();
  GApplication* uyg = G_APPLICATION(gtk_window_get_application(GTK_WINDOW(sayfa_penceresi(s))));
  if (klasor_paneli(s).web && uyg && g_action_map_lookup_action(G_ACTION_MAP(uyg), "web") == klasor_paneli(s).web.get())
    g_action_map_remove_action(G_ACTION_MAP(uyg), "web");
  klasor_paneli(s).web = nullptr;
}

void zamanlayici_kur(PostaSayfasi* s) {
  auto* zayif = new gobj::ZayifRef<PostaSayfasi>(s);
  durum(s).zamanlayici = g_timeout_add_seconds_full(
      G_PRIORITY_DEFAULT, YENILEME_SN,
      [](gpointer veri) -> gboolean {
        try {
          auto p = static_cast<gobj::ZayifRef<PostaSayfasi>*>(veri)->al();
          if (!p) return G_SOURCE_REMOVE;
          if (_otomatik(p.get())) return G_SOURCE_CONTINUE;
          durum(p.get()).zamanlayici = 0;  // the source ends with this answer
          return G_SOURCE_REMOVE;
        } catch (...) {
          gobj::kacan_hata();
          return G_SOURCE_CONTINUE;
        }
      },
      zayif, [](gpointer veri) { delete static_cast<gobj::ZayifRef<PostaSayfasi>*>(veri); });
}

}  // namespace
}  // namespace vardelin::posta

static void posta_sayfasi_dispose(GObject* o) {
  vardelin::posta::zamanlayici_kaldir(*VARDELIN_POSTA_SAYFASI(o)->d);
  G_OBJECT_CLASS(posta_sayfasi_parent_class)->dispose(o);
}

static void posta_sayfasi_finalize(GObject* o) {
  delete VARDELIN_POSTA_SAYFASI(o)->d;
  G_OBJECT_CLASS(posta_sayfasi_parent_class)->finalize(o);
}

static void posta_sayfasi_class_init(PostaSayfasiClass* k) {
  G_OBJECT_CLASS(k)->dispose = posta_sayfasi_dispose;
  G_OBJECT_CLASS(k)->finalize = posta_sayfasi_finalize;
}

static void posta_sayfasi_init(PostaSayfasi* s) { s->d = new vardelin::posta::PostaDurum; }

namespace vardelin::posta {

PostaDurum& durum(PostaSayfasi* s) { return *s->d; }

// The window holds the page while it shows it; a page asked for its window
// after that has been dropped by it, and the window may be gone.
AnaPencere* sayfa_penceresi(PostaSayfasi* s) { return s->d->pencere.al().get(); }

const app::DepoRef& sayfa_deposu(PostaSayfasi* s) { return s->d->depo; }

gobj::Ref<PostaSayfasi> canli(const gobj::ZayifRef<PostaSayfasi>& zayif) {
  auto p = zayif.al();
  if (!p) return {};
  auto w = durum(p.get()).pencere.al();
  if (!w || !app::gosteriyor(w.get(), GTK_WIDGET(p.get()))) return {};
  return p;
}

gobj::Ref<PostaSayfasi> canli(const gobj::ZayifRef<PostaSayfasi>& zayif, const api::Hata& h) {
  auto p = canli(zayif);
  if (!p || _oturum(p.get(), h)) return {};
  return p;
}

void _ayarlari_al(PostaSayfasi* s) {
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  auto a = durum(s).api;
  api::run_async([a] { return a->ayarlar(); },
                 [zayif](Json ayarlar) {
                   auto p = canli(zayif);
                   if (!p) return;
                   durum(p.get()).gonderen_adi = api::yazi(ayarlar, "display_name");
                   app::kayit_sakla(sayfa_deposu(p.get()), "ayarlar", ayarlar);
                 },
                 [](const api::Hata&) {});
}

PostaSayfasi* posta_sayfasi_yeni(AnaPencere* win, SayfaOturumu oturum) {
  return _posta_sayfasi(win, std::move(oturum), true);
}

PostaSayfasi* posta_sayfasi_kayittan(AnaPencere* win, SayfaOturumu oturum, const app::KayitliKutu& kutu) {
  PostaSayfasi* s = _posta_sayfasi(win, std::move(oturum), false);
  oturum_beklenir(s);
  _kayitli_listeler(s, kutu.listeler);
  _kayitli_ciz(s, liste_klasoru(s));
  _yan_bilgi_kayittan(s, kutu.istatistik, kutu.kota);
  if (kutu.ayarlar) durum(s).gonderen_adi = api::yazi(*kutu.ayarlar, "display_name");
  return s;
}

PostaSayfasi* _posta_sayfasi(AnaPencere* win, SayfaOturumu oturum, bool yukle_baslat) {
  auto* s = static_cast<PostaSayfasi*>(g_object_new(VARDELIN_TYPE_POSTA_SAYFASI, nullptr));
  PostaDurum& d = durum(s);
  // The window's least width (360) is the whole window's, frame included;
  // a page that asked for 360 itself would make a framed window 370 wide.
  // The one-column layout needs less than what the window leaves it, and a
  // breakpoint bin must be given a least width of its own: this one is
  // below that of the window less any frame.
  gtk_widget_set_size_request(GTK_WIDGET(s), SAYFA_EN_AZ_GENISLIK, 500);
  d.pencere = gobj::ZayifRef<AnaPencere>(win);
  d.api = std::move(oturum.api);
  d.depo = std::move(oturum.depo);
  d.coklu_secim = std::make_shared<CokluSecim>();
  d.islem_kuyrugu = std::make_shared<IslemKuyrugu>();
  d.cevrimdisi = cevrimdisi_durumu_yeni();
  d.kayitli = kayitli_listeler_yeni();
  d.eski = eski_posta_yeni();
  d.yazarken_arama = yazarken_arama_yeni();
  d.giden = std::make_shared<GidenKutusu>();
  d.klasor_paneli = std::make_shared<KlasorPaneli>();
  d.liste_paneli = std::make_shared<ListePaneli>();

  d.dis = ADW_OVERLAY_SPLIT_VIEW(adw_overlay_split_view_new());
  adw_overlay_split_view_set_min_sidebar_width(d.dis, 220);
  adw_overlay_split_view_set_max_sidebar_width(d.dis, 260);
  adw_overlay_split_view_set_sidebar_width_fraction(d.dis, 0.2);
  adw_overlay_split_view_set_sidebar(d.dis, _klasor_paneli(s));

  d.ic = ADW_NAVIGATION_SPLIT_VIEW(adw_navigation_split_view_new());
  adw_navigation_split_view_set_min_sidebar_width(d.ic, 340);
  adw_navigation_split_view_set_max_sidebar_width(d.ic, 460);
  adw_navigation_split_view_set_sidebar_width_fraction(d.ic, 0.42);
  GtkWidget* liste_bolmesi = _liste_paneli(s);
  // The offline banner speaks of the stored messages: it stands under the
  // list's header bar, over the rows, which it leaves where they are.
  _cevrimdisi_bandini_koy(s, ADW_TOOLBAR_VIEW(liste_bolmesi));
  d.liste_sayfasi = adw_navigation_page_new(liste_bolmesi, "Gelen kutusu");
  d.liste_modeli = liste_modeli_yeni(s, liste_paneli(s).liste);
  adw_navigation_split_view_set_sidebar(d.ic, d.liste_sayfasi);

  d.okuma = okuma_paneli_yeni(s);
  okuma_goster(s, OkumaHali::bos());

  adw_navigation_split_view_set_content(d.ic, adw_navigation_page_new(GTK_WIDGET(d.okuma), "Mektup"));
  adw_overlay_split_view_set_content(d.dis, GTK_WIDGET(d.ic));
  adw_breakpoint_bin_set_child(ADW_BREAKPOINT_BIN(s), GTK_WIDGET(d.dis));

  GValue dogru = G_VALUE_INIT;
  g_value_init(&dogru, G_TYPE_BOOLEAN);
  g_value_set_boolean(&dogru, TRUE);
  AdwBreakpoint* genis = adw_breakpoint_new(adw_breakpoint_condition_parse("max-width: 1000sp"));
  adw_breakpoint_add_setter(genis, G_OBJECT(d.dis), "collapsed", &dogru);
  adw_breakpoint_bin_add_breakpoint(ADW_BREAKPOINT_BIN(s), genis);
  // Between the two folds the reading pane's toolbar (seven buttons and the
  // window's close button, about 406 px) no longer fits beside a list of at
  // least 340: up to 745 sp the list may narrow to 230 so that nothing is cut
  // off. It is added between the two, since the last matching one applies.
  AdwBreakpoint* orta = adw_breakpoint_new(adw_breakpoint_condition_parse("max-width: 745sp"));
  adw_breakpoint_add_setter(orta, G_OBJECT(d.dis), "collapsed", &dogru);
  GValue en_az = G_VALUE_INIT, oran = G_VALUE_INIT;
  g_value_init(&en_az, G_TYPE_DOUBLE);
  g_value_set_double(&en_az, 230);
  g_value_init(&oran, G_TYPE_DOUBLE);
  g_value_set_double(&oran, 0.36);
  adw_breakpoint_add_setter(orta, G_OBJECT(d.ic), "min-sidebar-width", &en_az);
  adw_breakpoint_add_setter(orta, G_OBJECT(d.ic), "sidebar-width-fraction", &oran);
  // There the list's title opens its menu without the arrow beside it, which
  // would take the room of the folder's name.
  GObject* baslik_menusu =
      G_OBJECT(gtk_widget_get_ancestor(GTK_WIDGET(liste_paneli(s).liste_baslik), GTK_TYPE_MENU_BUTTON));
  GValue yanlis = G_VALUE_INIT;
  g_value_init(&yanlis, G_TYPE_BOOLEAN);
  adw_breakpoint_add_setter(orta, baslik_menusu, "always-show-arrow", &yanlis);
  adw_breakpoint_bin_add_breakpoint(ADW_BREAKPOINT_BIN(s), orta);
  AdwBreakpoint* dar = adw_breakpoint_new(adw_breakpoint_condition_parse("max-width: 640sp"));
  adw_breakpoint_add_setter(dar, G_OBJECT(d.dis), "collapsed", &dogru);
  adw_breakpoint_add_setter(dar, G_OBJECT(d.ic), "collapsed", &dogru);
  okuma_daralinca(s, dar);
  adw_breakpoint_add_setter(dar, baslik_menusu, "always-show-arrow", &yanlis);
  g_value_unset(&yanlis);
  // One column: the window's minimize and maximize buttons would leave the
  // list's title (the folder's name) no room beside its own buttons.
  GValue duzen = G_VALUE_INIT;
  g_value_init(&duzen, G_TYPE_STRING);
  g_value_take_string(&duzen, g_strdup(dar_pencere_dugmeleri(liste_paneli(s).liste_cubugu).c_str()));
  adw_breakpoint_add_setter(dar, G_OBJECT(liste_paneli(s).liste_cubugu), "decoration-layout", &duzen);
  g_value_unset(&duzen);
  adw_breakpoint_bin_add_breakpoint(ADW_BREAKPOINT_BIN(s), dar);
  g_value_unset(&dogru);
  g_value_unset(&en_az);
  g_value_unset(&oran);

  _eylemler(s);
  secim_baglan(s);
  geri_al_baglan(s);
  islemleri_geri_yukle(s);
  giden_kutusu_kur(s);
  // Quitting need not take the window down first.
  if (GApplication* uyg = G_APPLICATION(gtk_window_get_application(GTK_WINDOW(win))))
    gobj::baglan(
        uyg, "shutdown", [s](GApplication*) { islemleri_gonder(s); }, s);
  _eski_posta_kur(s);
  _yazarken_arama_kur(s);
  if (yukle_baslat) {
    yukle(s);
    yan_bilgi(s);
    _ayarlari_al(s);
  }
  zamanlayici_kur(s);
  gobj::baglan(s, "unrealize", [](GtkWidget* w) { pencereden_cik(VARDELIN_POSTA_SAYFASI(w)); });
  return s;
}

void _eylemler(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  GActionMap* harita = G_ACTION_MAP(sayfa_penceresi(s));
  struct Tanim {
    const char* ad;
    void (*calistir)(PostaSayfasi*);
  };
  static constexpr Tanim TANIMLAR[] = {
      {"yaz", [](PostaSayfasi* p) { yaz(p); }},
      // A refresh the user asks for brings the counters, the title and the
      // quota up to date with the list, not only at the timer's next tick:
      // after the listing, so that they count what it shows.
      {"yenile",
       [](PostaSayfasi* p) {
         gobj::ZayifRef<PostaSayfasi> zayif(p);
         yukle(p, false, [zayif] {
           if (auto sayfa = canli(zayif)) yan_bilgi(sayfa.get());
         });
       }},
      {"ara", [](PostaSayfasi* p) { _arama_ac(p); }},
      {"yanitla", [](PostaSayfasi* p) { _yanit(p, metin::YanitTuru::yanitla); }},
      {"tumunu-yanitla", [](PostaSayfasi* p) { _yanit(p, metin::YanitTuru::tumu); }},
      {"ilet", [](PostaSayfasi* p) { _yanit(p, metin::YanitTuru::ilet); }},
      {"sil", [](PostaSayfasi* p) { _islem(p, api::IslemTuru::sil); }},
      {"arsivle", [](PostaSayfasi* p) { _islem(p, api::IslemTuru::arsivle); }},
      {"okundu", [](PostaSayfasi* p) { _islem(p, api::IslemTuru::okundu); }},
      {"okunmadi", [](PostaSayfasi* p) { _islem(p, api::IslemTuru::okunmadi); }},
      {"yildiz", [](PostaSayfasi* p) { _yildiz(p); }},
      {"klasoru-okundu", [](PostaSayfasi* p) { _klasoru_okundu(p); }},
      {"sonraki", [](PostaSayfasi* p) { _komsu_ac(p, 1); }},
      {"onceki", [](PostaSayfasi* p) { _komsu_ac(p, -1); }},
  };
  d.eylemler.clear();
  for (const Tanim& t : TANIMLAR) {
    GSimpleAction* e = gobj::eylem_ekle(
        harita, t.ad, [s, f = t.calistir] { f(s); }, s);
    d.eylemler.push_back(gobj::Ref<GAction>::paylas(G_ACTION(e)));
  }
  ozgun_eylemleri(s);
  _okuma_eylemleri(s, false);

  // Delete, F and B act on the open message, but never while the focus is
  // in a field that takes text. As application accelerators they would run
  // before the focused entry, so a Delete typed in the search would throw
  // the open message away and an "f" would never reach it. The capture
  // phase keeps them working over the read-only message text, which would
  // otherwise swallow the keys; the compose dialog is not inside the page.
  GtkEventController* tuslar = gtk_event_controller_key_new();
  gtk_event_controller_set_name(tuslar, "posta-tuslari");
  gtk_event_controller_set_propagation_phase(tuslar, GTK_PHASE_CAPTURE);
  gobj::baglan(
      tuslar, "key-pressed",
      [s](GtkEventControllerKey*, guint tus, guint, GdkModifierType kip) -> gboolean {
        const char* eylem = tus_eylemi(tus);
        if (!eylem || (kip & gtk_accelerator_get_default_mod_mask())) return FALSE;
        return sayfa_tusu(s, eylem);
      },
      s);
  gtk_widget_add_controller(GTK_WIDGET(s), tuslar);
}

void _eylem_tut(PostaSayfasi* s, gobj::Ref<GAction> eylem) { durum(s).eylemler.push_back(std::move(eylem)); }

void _okuma_eylemleri(PostaSayfasi* s, bool acik) {
  GActionMap* harita = G_ACTION_MAP(sayfa_penceresi(s));
  for (const char* ad : OKUMA_EYLEMLERI)
    if (GAction* e = g_action_map_lookup_action(harita, ad)) g_simple_action_set_enabled(G_SIMPLE_ACTION(e), acik);
}

void _klasor_sec(PostaSayfasi* s, const std::string& kimlik) {
  PostaDurum& d = durum(s);
  islemleri_birak(s);
  secimi_birak(s);
  klasore_gec(s, kimlik);
  const std::string etiket = klasor_etiketi(kimlik);
  adw_navigation_page_set_title(d.liste_sayfasi, etiket.c_str());
  adw_window_title_set_title(liste_paneli(s).liste_baslik, etiket.c_str());
  gtk_editable_set_text(GTK_EDITABLE(liste_paneli(s).arama), "");
  gtk_search_bar_set_search_mode(liste_paneli(s).arama_cubugu, FALSE);
  okuma_goster(s, OkumaHali::bos());
  if (adw_overlay_split_view_get_collapsed(d.dis)) adw_overlay_split_view_set_show_sidebar(d.dis, FALSE);
  // The outbox has nothing to search: neither the store nor the service
  // holds it as a folder.
  if (GAction* ara = g_action_map_lookup_action(G_ACTION_MAP(sayfa_penceresi(s)), "ara"))
    g_simple_action_set_enabled(G_SIMPLE_ACTION(ara), hizmet_klasoru(s));
  gtk_widget_set_sensitive(GTK_WIDGET(liste_paneli(s).arama_dugme), hizmet_klasoru(s));
  if (!hizmet_klasoru(s)) {
    gtk_stack_set_visible_child_name(liste_paneli(s).liste_yigin, kimlik.c_str());
    // In one column the list is the page to see.
    adw_navigation_split_view_set_show_content(d.ic, FALSE);
    return;
  }
  // What the folder showed last, in this same frame; the refresh follows.
  _kayitli_ciz(s, kimlik);
  yukle(s);
}

void _hizmet_yanitladi(PostaSayfasi* s) {
  // The banner goes (or a page from the store checks its session first).
  if (cevrimdisi(s)) _cevap_geldi(s);
  _hizmete_gonder(s);
}

void _hizmete_gonder(PostaSayfasi* s) {
  // Both queues hear it from here; neither restarts the other.
  islemleri_surdur(s);
  gidenleri_gonder(s);
}

void _geri_al(PostaSayfasi* s) {
  const GeriAlinan g = geri_al(s);
  if (g.satirlar.empty()) return;
  // The rows come back as they were: selected, or the open message open.
  if (g.satirlar.size() == 1 && g.acikti) {
    ac(s, g.satirlar.front());
  } else {
    std::vector<std::string> anahtarlar;
    for (const Kayit& k : g.satirlar) anahtarlar.push_back(api::kimlik_anahtari(*k));
    secimi_ata(s, anahtarlar);
  }
  satira_odaklan(s, g.ilk_yer);
}

void _arama_ac(PostaSayfasi* s) {
  gtk_search_bar_set_search_mode(liste_paneli(s).arama_cubugu, TRUE);
  gtk_widget_grab_focus(GTK_WIDGET(liste_paneli(s).arama));
}

bool _oturum(PostaSayfasi* s, const api::Hata& h) {
  if (!h.oturum_bitti()) return false;
  app::oturum_bitti(sayfa_penceresi(s));
  return true;
}

std::shared_ptr<api::Api> oturum_api(PostaSayfasi* s) { return durum(s).api; }

}  // namespace vardelin::posta
