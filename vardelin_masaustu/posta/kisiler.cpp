// The people the compose dialog completes addresses from: the local store's
// known people when the window has one, else those of the listing shown.
// They are gathered and ranked off the interface thread (on the store's
// own thread) and handed to the dialog when ready; until then (and for a
// dialog closed meanwhile) nothing is offered. A send tells the store whom
// the user wrote to.
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/katla.hpp"
#include "vardelin_masaustu/metin/kisi.hpp"
#include "vardelin_masaustu/metin/tamamlama.hpp"
#include "vardelin_masaustu/metin/yanit.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::posta {
namespace {

std::int64_t simdi() { return static_cast<std::int64_t>(std::time(nullptr)); }

void dizini_ver(const gobj::ZayifRef<YazPenceresi>& zayif, std::shared_ptr<const metin::KisiDizini> dizin) {
  if (auto gp = zayif.al(); gp && !yaz::kapali(gp.get())) yaz::kisiler_ver(gp.get(), std::move(dizin));
}

// The people of the listing the page shows: senders, or in the folders the
// user writes from, recipients (counted as written to).
std::vector<metin::Kisi> gosterilenlerden(const std::vector<Json>& ozetler, bool giden) {
  std::map<std::string, metin::Kisi> kisiler;
  for (const Json& o : ozetler) {
    const std::string alan = api::yazi(o, giden ? "to" : "from");
    for (const std::string& parca : metin::adresler_gecerli(alan).parcalar) {
      const metin::Adres a = metin::adres(parca);
      if (a.adres.empty()) continue;
      metin::Kisi& k = kisiler[metin::katla(a.adres)];
      if (k.adres.empty()) k = {a.ad, a.adres};
      ++(giden ? k.yazilan : k.gelen);
    }
  }
  std::vector<metin::Kisi> sonuc;
  for (auto& [_, k] : kisiler) sonuc.push_back(std::move(k));
  return sonuc;
}

}  // namespace

void kisileri_ver(PostaSayfasi* s, YazPenceresi* p) {
  gobj::ZayifRef<YazPenceresi> zayif(p);
  if (auto depo = sayfa_deposu(s)) {
    depo->is([](depo::Depo& d) { return std::make_shared<const metin::KisiDizini>(d.kisiler(), simdi()); },
             [zayif](std::shared_ptr<const metin::KisiDizini> dizin) { dizini_ver(zayif, std::move(dizin)); },
             [](const api::Hata&) {});
    yaz::gonderilince(p, [depo](const Json& ileti) {
      depo->is([ileti](depo::Depo& d) { return d.gonderildi(ileti); }, [](bool) {}, [](const api::Hata&) {});
    });
    return;
  }
  std::vector<Json> ozetler;
  for (const Kayit& k : liste_ozetleri(s))
    if (k) ozetler.push_back(*k);
  const bool giden = liste_klasoru(s) == "Sent" || liste_klasoru(s) == "Drafts";
  api::run_async(
      [ozetler = std::move(ozetler), giden] {
        return std::make_shared<const metin::KisiDizini>(gosterilenlerden(ozetler, giden), simdi());
      },
      [zayif](std::shared_ptr<const metin::KisiDizini> dizin) { dizini_ver(zayif, std::move(dizin)); },
      [](const api::Hata&) {});
}

}  // namespace vardelin::posta
