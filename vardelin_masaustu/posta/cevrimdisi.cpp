// The mailbox from the store while the service does not answer: the banner,
// the retrying and the return to the service.
#include "vardelin_masaustu/posta/cevrimdisi.hpp"

#include <algorithm>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/api/yeniden_deneme.hpp"
#include "vardelin_masaustu/app/ilk_kare.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/widgets/yerinde_tutucu.hpp"

namespace vardelin::posta {

struct CevrimdisiDurum {
  AdwBanner* bant = nullptr;  // owned by the page
  bool bant_gorunur = false;  // the banner is up
  bool deneniyor = false;     // an attempt is under way
  bool bekliyor = false;      // built from the store; the session has not answered yet
  guint zamanlayici = 0;
  guint bekleme_sn = 0;
};

namespace {

constexpr const char* TEKRAR_DENE = "Tekrar dene";
constexpr const char* DENENIYOR = "Bağlanılıyor…";

CevrimdisiDurum& cd(PostaSayfasi* s) { return *durum(s).cevrimdisi; }

void zamanlayici_kaldir(CevrimdisiDurum& c) {
  if (c.zamanlayici) g_source_remove(c.zamanlayici);
  c.zamanlayici = 0;
}

void sonrakini_kur(PostaSayfasi* s) {
  CevrimdisiDurum& c = cd(s);
  zamanlayici_kaldir(c);
  c.bekleme_sn = api::sonraki_bekleme_sn(c.bekleme_sn);
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  c.zamanlayici = gobj::bir_kez_sonra(c.bekleme_sn * 1000, [zayif] {
    auto p = zayif.al();
    if (!p) return;
    cd(p.get()).zamanlayici = 0;
    if (canli(zayif)) baglanmayi_dene(p.get());
  });
}

void bandi_kapat(PostaSayfasi* s) {
  CevrimdisiDurum& c = cd(s);
  c.bant_gorunur = false;
  c.bekleme_sn = 0;
  zamanlayici_kaldir(c);
  adw_banner_set_revealed(c.bant, FALSE);
}

}  // namespace

AdwBanner* _cevrimdisi_bandi(PostaSayfasi* s) {
  CevrimdisiDurum& c = cd(s);
  if (c.bant) return c.bant;
  c.bant = ADW_BANNER(adw_banner_new(""));
  // The error's text comes from outside: shown as it is, never as markup.
  adw_banner_set_use_markup(c.bant, FALSE);
  adw_banner_set_button_label(c.bant, TEKRAR_DENE);
  gobj::baglan(
      c.bant, "button-clicked", [s](AdwBanner*) { baglanmayi_dene(s); }, s);
  // Each report of a usable network tries at once.
  gobj::baglan(
      g_network_monitor_get_default(), "network-changed",
      [s](GNetworkMonitor*, gboolean var) {
        if (!var) return;
        if (cd(s).bant_gorunur)
          baglanmayi_dene(s);
        else if (!cd(s).bekliyor)
          _hizmete_gonder(s);  // a send that found no connection waits in the outbox
      },
      s);
  gobj::baglan(s, "unrealize", [](GtkWidget* w) { zamanlayici_kaldir(cd(VARDELIN_POSTA_SAYFASI(w))); });
  return c.bant;
}

void _cevrimdisi_bandini_koy(PostaSayfasi* s, AdwToolbarView* panel) {
  adw_toolbar_view_add_top_bar(panel, GTK_WIDGET(_cevrimdisi_bandi(s)));
  GtkWidget* kaydirma = gtk_widget_get_ancestor(GTK_WIDGET(liste_paneli(s).liste), GTK_TYPE_SCROLLED_WINDOW);
  GtkWidget* icerik = adw_toolbar_view_get_content(panel);
  if (!kaydirma || !icerik) return;
  // The rows stay where they are on screen as the banner comes and goes.
  g_object_ref(icerik);
  adw_toolbar_view_set_content(panel, nullptr);
  adw_toolbar_view_set_content(panel,
                               widgets::yerinde_tutucu_yeni(icerik, GTK_SCROLLED_WINDOW(kaydirma), GTK_WIDGET(panel)));
  g_object_unref(icerik);
}

std::shared_ptr<CevrimdisiDurum> cevrimdisi_durumu_yeni() { return std::make_shared<CevrimdisiDurum>(); }

void oturum_beklenir(PostaSayfasi* s) { cd(s).bekliyor = true; }

void surduruldu(const gobj::ZayifRef<PostaSayfasi>& sayfa, Json ben, bool ilk) {
  auto p = canli(sayfa);
  if (!p) return;
  PostaSayfasi* s = p.get();
  CevrimdisiDurum& c = cd(s);
  c.deneniyor = false;
  adw_banner_set_button_label(c.bant, TEKRAR_DENE);
  const std::string hesap = api::yazi(ben, "email");
  if (depo::hesap_anahtari(hesap) != depo::hesap_anahtari(api::yazi(app::ben(sayfa_penceresi(s)), "email"))) {
    // The kept session is another account's than the store shown: the
    // mailbox starts again with that account's own.
    return app::baska_hesap(sayfa_penceresi(s), std::move(ben));
  }
  app::ben_ata(sayfa_penceresi(s), std::move(ben));
  const bool ilk_kez = ilk || c.bekliyor;
  c.bekliyor = false;
  bandi_kapat(s);
  _hizmete_gonder(s);
  app::iz("session answered");
  // As the periodic refresh does: the rows that did not change stay, with
  // the scroll position and the focus.
  if (!gtk_search_bar_get_search_mode(liste_paneli(s).arama_cubugu)) yukle(s, true);
  yan_bilgi(s);
  if (ilk_kez) _ayarlari_al(s);
  // A message that could not be opened offline opens now.
  if (Kayit k = kayitli_olmayan(s)) ac(s, k);
}

void surdurulemedi(const gobj::ZayifRef<PostaSayfasi>& sayfa, const api::Hata& h) {
  auto p = canli(sayfa);
  if (!p) return;
  PostaSayfasi* s = p.get();
  CevrimdisiDurum& c = cd(s);
  c.deneniyor = false;
  if (h.reddedildi()) return app::surdurme_reddedildi(sayfa_penceresi(s));
  if (!cevrimdisi_ol(s, h)) app::bildir(sayfa_penceresi(s), h.mesaj);
}

void baglanmayi_dene(PostaSayfasi* s) {
  CevrimdisiDurum& c = cd(s);
  if (c.deneniyor) return;
  zamanlayici_kaldir(c);
  c.deneniyor = true;
  adw_banner_set_button_label(c.bant, DENENIYOR);
  auto a = durum(s).api;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  api::run_async([a] { return a->ben(); }, [zayif](Json ben) { surduruldu(zayif, std::move(ben), false); },
                 [zayif](const api::Hata& h) { surdurulemedi(zayif, h); });
}

bool cevrimdisi_ol(PostaSayfasi* s, const api::Hata& h) {
  if (!sayfa_deposu(s)) return false;
  CevrimdisiDurum& c = cd(s);
  const bool baglanti_yok = h.api_hatasi && h.status == 0;
  adw_banner_set_title(c.bant, baglanti_yok ? CEVRIMDISI_YAZISI : h.mesaj.c_str());
  adw_banner_set_revealed(c.bant, TRUE);
  c.bant_gorunur = true;
  if (!c.deneniyor) {
    adw_banner_set_button_label(c.bant, TEKRAR_DENE);
    if (c.bekliyor && !c.zamanlayici) sonrakini_kur(s);
  }
  return true;
}

void _cevap_geldi(PostaSayfasi* s) {
  CevrimdisiDurum& c = cd(s);
  if (c.bekliyor) return baglanmayi_dene(s);
  if (!c.bant_gorunur) return;
  bandi_kapat(s);
  yan_bilgi(s);
  if (Kayit k = kayitli_olmayan(s)) ac(s, k);
}

bool cevrimdisi(PostaSayfasi* s) { return cd(s).bant_gorunur || cd(s).bekliyor; }

bool hizmet_gerekli(PostaSayfasi* s) {
  if (!cd(s).bant_gorunur) return false;
  app::bildir(sayfa_penceresi(s), HIZMET_GEREKLI_YAZISI);
  return true;
}

}  // namespace vardelin::posta
