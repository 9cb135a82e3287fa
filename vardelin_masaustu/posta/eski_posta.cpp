// Older mail: the service pages only by the listing's limit, so reaching the
// end of the list asks for the folder again with a limit a step larger, up
// to a bound. The answer is kept like any listing; the periodic refresh asks
// for the newest messages only and lays them over what was paged in.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {

struct EskiPosta {
  bool isteniyor = false;                     // a larger listing is under way
  std::map<std::string, std::int64_t> sinir;  // per folder, the limit last asked for
  std::set<std::string> sonu;                 // folders whose answer was shorter than asked: no older mail
};

namespace {

void daha_fazla(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  EskiPosta& e = *d.eski;
  if (e.isteniyor || gtk_search_bar_get_search_mode(liste_paneli(s).arama_cubugu) || cevrimdisi(s) ||
      !liste_gorunuyor(s))
    return;
  const auto gosterilen = static_cast<std::int64_t>(liste_ozetleri(s).size());
  const std::string klasor = liste_klasoru(s);
  // A folder shorter than the newest step has no older mail; nor has one
  // whose larger listing came back shorter than asked.
  if (gosterilen < ESKI_POSTA_ADIMI || e.sonu.contains(klasor)) return;
  const std::int64_t limit = std::min(std::max(e.sinir[klasor], gosterilen) + ESKI_POSTA_ADIMI, ESKI_POSTA_SINIRI);
  if (limit <= e.sinir[klasor]) return;
  const std::uint64_t baslangic = d.tazelik.basla();
  e.isteniyor = true;
  auto a = d.api;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  api::run_async([a, klasor, limit] { return _liste_al(*a, klasor, limit); },
                 [zayif, klasor, baslangic, limit](Json liste) {
                   auto p = canli(zayif);
                   if (!p) return;
                   durum(p.get()).eski->isteniyor = false;
                   _liste_geldi(p.get(), klasor, baslangic, liste, limit);
                 },
                 [zayif](const api::Hata& h) {
                   auto p = canli(zayif);
                   if (!p) return;
                   durum(p.get()).eski->isteniyor = false;
                   if (_oturum(p.get(), h)) return;
                   if (!(h.cevap_yok() && cevrimdisi_ol(p.get(), h))) app::bildir(sayfa_penceresi(p.get()), h.mesaj);
                 });
}

}  // namespace

std::shared_ptr<EskiPosta> eski_posta_yeni() { return std::make_shared<EskiPosta>(); }

void _eski_posta_kur(PostaSayfasi* s) {
  GtkWidget* kaydirma = gtk_widget_get_ancestor(GTK_WIDGET(liste_paneli(s).liste), GTK_TYPE_SCROLLED_WINDOW);
  if (!kaydirma) return;
  // Within a screen of the end the next step is asked for, so that reading
  // down a long folder seldom meets its end before the rows are there.
  gobj::baglan(
      gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(kaydirma)), "value-changed",
      [s](GtkAdjustment* a) {
        const double sayfa = gtk_adjustment_get_page_size(a);
        if (sayfa > 0 && gtk_adjustment_get_value(a) + 2 * sayfa >= gtk_adjustment_get_upper(a)) daha_fazla(s);
      },
      s);
}

}  // namespace vardelin::posta
