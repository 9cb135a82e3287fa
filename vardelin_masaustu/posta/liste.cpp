// The message list: drawing it, loading and searching a folder, and the
// automatic refresh.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/ilk_kare.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/giden_kutusu.hpp"
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/posta_satiri.hpp"

namespace vardelin::posta {

namespace {

constexpr std::string_view LISTE_OKUNAMADI = "Sunucudan gelen liste okunamadı. Biraz sonra tekrar dene.";

}  // namespace

std::vector<Kayit> ozet_kayitlari(const Json& liste) {
  // Not a list is a failed listing, never an empty folder.
  if (!liste.is_array()) throw std::runtime_error(std::string(LISTE_OKUNAMADI));
  std::vector<Kayit> v;
  v.reserve(liste.size());
  // A summary whose id could not go back as it came is never shown, so
  // nothing is done to it.
  for (const Json& m : liste)
    if (api::kullanilir_ozet(m)) v.push_back(std::make_shared<Json>(m));
  return v;
}

namespace {

// The status page's title when a listing failed with nothing to show.
constexpr std::string_view LISTE_ALINAMADI = "Liste alınamadı";

}  // namespace

Json _liste_al(api::Api& a, const std::string& klasor, std::int64_t limit) {
  Json liste = a.mesajlar(klasor, limit);
  // Not a list is a failed listing, never an empty folder (ozet_kayitlari says so).
  if (!liste.is_array()) ozet_kayitlari(liste);
  // Summaries that cannot be acted on are dropped before they are kept
  // anywhere; a listing of nothing else is a bad answer, not an empty folder.
  Json kullanilir = Json::array();
  for (Json& m : liste)
    if (api::kullanilir_ozet(m)) kullanilir.push_back(std::move(m));
  if (!liste.empty() && kullanilir.empty()) throw api::BozukYanit(std::string(LISTE_OKUNAMADI), false);
  return kullanilir;
}

// A folder's listing has come: it is kept (with the older mail paged in
// below it), and the list shows it unless the user has left the folder or
// changed it meanwhile.
void _liste_geldi(PostaSayfasi* s, const std::string& klasor, std::uint64_t baslangic, const Json& liste,
                  std::int64_t limit) {
  PostaDurum& d = durum(s);
  const Json birlesik = _liste_sakla(s, klasor, liste, limit, baslangic);
  _hizmet_yanitladi(s);
  if (liste_klasoru(s) != klasor) return;
  std::vector<Kayit> yeni = ozet_kayitlari(birlesik);
  if (!d.tazelik.liste_geldi(klasor, baslangic, yeni)) return;
  if (klasor == "INBOX") _yeni_bildir(s, yeni);
  app::iz("list arrived");
  liste_ciz(s, std::move(yeni));
  if (klasor == "INBOX") _acilacak_geldi(s);
}

void yukle(PostaSayfasi* s, bool sessiz, std::function<void()> sonra) {
  PostaDurum& d = durum(s);
  // The outbox is the client's own: the service has no listing of it.
  if (liste_klasoru(s) == GIDEN_KUTUSU) return;
  if (liste_ozetleri(s).empty()) gtk_stack_set_visible_child_name(liste_paneli(s).liste_yigin, "yukleniyor");
  const std::string klasor = liste_klasoru(s);
  const std::uint64_t baslangic = d.tazelik.basla();
  auto a = d.api;
  // The newest messages; older ones paged in stay below them (eski_posta.cpp).
  const std::int64_t limit = 100;
  // Asked for before the page was built and already in: the page's first
  // frame shows it.
  if (std::optional<Json> hazir = a->onden_gelen(klasor); hazir && hazir->is_array()) {
    _liste_geldi(s, klasor, baslangic, *hazir, limit);
    if (sonra) sonra();
    return;
  }
  ++liste_paneli(s).yuklenen;
  gtk_widget_set_sensitive(GTK_WIDGET(liste_paneli(s).yenile_dugme), FALSE);
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  auto bitti = [](PostaSayfasi* p) {
    ListePaneli& lp = liste_paneli(p);
    if (--lp.yuklenen == 0) gtk_widget_set_sensitive(GTK_WIDGET(lp.yenile_dugme), TRUE);
  };
  api::run_async([a, klasor, limit] { return _liste_al(*a, klasor, limit); },
                 [zayif, klasor, baslangic, bitti, limit, sonra](Json liste) {
                   auto p = canli(zayif);
                   if (!p) return;
                   bitti(p.get());
                   _liste_geldi(p.get(), klasor, baslangic, liste, limit);
                   if (sonra) sonra();
                 },
                 [zayif, klasor, sessiz, bitti, sonra](const api::Hata& h) {
                   auto p = canli(zayif);
                   if (!p) return;
                   bitti(p.get());
                   if (_oturum(p.get(), h)) return;
                   if (sonra) sonra();
                   // The service no longer answers: the kept listing stays, under the banner.
                   const bool cevrimdisi_oldu = h.cevap_yok() && cevrimdisi_ol(p.get(), h);
                   // A failure of a folder the user has left says nothing of the one shown.
                   if (liste_klasoru(p.get()) != klasor) return;
                   if (!sessiz) app::bildir(sayfa_penceresi(p.get()), h.mesaj);
                   // What the list shows stays; with nothing to show, no
                   // "empty folder" either.
                   liste_ciz(p.get(), std::nullopt,
                             std::string(cevrimdisi_oldu ? std::string_view("Bu klasör bu bilgisayarda kayıtlı değil")
                                                         : LISTE_ALINAMADI));
                 });
}

void _ara(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  if (!hizmet_klasoru(s)) return;
  const std::string sorgu = depo::arama_kesiti(metin::kirp(gtk_editable_get_text(GTK_EDITABLE(liste_paneli(s).arama))));
  if (sorgu.empty()) {
    yukle(s);
    return;
  }
  // The kept matches of this very text, found as it was typed, stay until
  // the service answers.
  if (!_servise_soruldu(s, sorgu)) gtk_stack_set_visible_child_name(liste_paneli(s).liste_yigin, "yukleniyor");
  // The starred folder is a view of the inbox's flags; the service searches real folders.
  const std::string aranan = liste_klasoru(s) == "STARRED" ? "INBOX" : liste_klasoru(s);
  const std::string klasor = liste_klasoru(s);
  const std::uint64_t baslangic = d.tazelik.basla();
  auto a = d.api;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  api::run_async([a, aranan, sorgu] { return ozet_kayitlari(a->ara(aranan, sorgu)); },
                 [zayif, klasor, sorgu, baslangic](std::vector<Kayit> sonuc) {
                   auto p = canli(zayif);
                   if (!p) return;
                   _hizmet_yanitladi(p.get());
                   if (liste_klasoru(p.get()) != klasor) return;
                   // Results are a listing of the folder like any other.
                   if (!durum(p.get()).tazelik.liste_geldi(klasor, baslangic, sonuc)) return;
                   liste_ciz(p.get(), std::move(sonuc), "\u201c" + sorgu + "\u201d için sonuç yok");
                 },
                 [zayif, klasor](const api::Hata& h) {
                   auto p = canli(zayif, h);
                   if (!p) return;
                   if (liste_klasoru(p.get()) != klasor) return;
                   app::bildir(sayfa_penceresi(p.get()), h.mesaj);
                   // The folder as it was before the search (the kept matches
                   // shown while typing were not the service's answer).
                   if (!_kayitli_ciz(p.get(), klasor)) liste_ciz(p.get(), std::nullopt, std::string(LISTE_ALINAMADI));
                 });
}

bool liste_gorunuyor(PostaSayfasi* s) {
  const char* ad = gtk_stack_get_visible_child_name(liste_paneli(s).liste_yigin);
  return ad && std::string_view(ad) == "liste";
}

bool _otomatik(PostaSayfasi* s) {
  if (!gtk_widget_get_root(GTK_WIDGET(s))) return false;
  if (!gtk_search_bar_get_search_mode(liste_paneli(s).arama_cubugu)) yukle(s, true);
  yan_bilgi(s);
  return true;
}

}  // namespace vardelin::posta
