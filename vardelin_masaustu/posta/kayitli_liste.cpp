// What each folder showed last, as the store keeps it: drawn in the same
// frame as a switch to the folder, before the service has answered, and
// brought up to date with each listing answer.
#include <map>
#include <string>
#include <unordered_set>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {

struct KayitliListeler {
  struct Liste {
    Json ozetler = Json::array();
    std::uint64_t baslangic = 0;  // the tick its answer started at (0: from the store)
  };
  std::map<std::string, Liste> klasorler;
};

namespace {

KayitliListeler& kl(PostaSayfasi* s) { return *durum(s).kayitli; }

}  // namespace

std::shared_ptr<KayitliListeler> kayitli_listeler_yeni() { return std::make_shared<KayitliListeler>(); }

void _kayitli_listeler(PostaSayfasi* s, const std::map<std::string, Json>& listeler) {
  for (const auto& [klasor, liste] : listeler)
    if (liste.is_array()) kl(s).klasorler[klasor] = {liste, 0};
}

bool _kayitli_ciz(PostaSayfasi* s, const std::string& klasor) {
  PostaDurum& d = durum(s);
  const auto it = kl(s).klasorler.find(klasor);
  if (it == kl(s).klasorler.end()) return false;
  std::vector<Kayit> liste = ozet_kayitlari(it->second.ozetler);
  // As the answer it came from: the user's changes made since are laid over
  // it. It was the newest shown when it came, so no answer it could hide is
  // newer; answers still under way are judged against it as before.
  d.tazelik.uzerine_koy(klasor, it->second.baslangic, liste);
  liste_ciz(s, std::move(liste));
  return true;
}

std::vector<Kayit> _kayitli_ozetler(PostaSayfasi* s, const std::string& klasor) {
  const auto it = kl(s).klasorler.find(klasor);
  return it == kl(s).klasorler.end() ? std::vector<Kayit>() : ozet_kayitlari(it->second.ozetler);
}

std::vector<Kayit> _kayitli_suz(PostaSayfasi* s, const std::string& klasor,
                                const std::unordered_set<std::string>& anahtarlar) {
  const auto it = kl(s).klasorler.find(klasor);
  if (it == kl(s).klasorler.end() || !it->second.ozetler.is_array()) return {};
  Json secilen = Json::array();
  for (const Json& m : it->second.ozetler)
    if (anahtarlar.contains(api::kimlik_anahtari(m))) secilen.push_back(m);
  return ozet_kayitlari(secilen);
}

Json _liste_sakla(PostaSayfasi* s, const std::string& klasor, const Json& liste, std::int64_t limit,
                  std::uint64_t baslangic) {
  if (!liste.is_array()) return liste;
  KayitliListeler::Liste& k = kl(s).klasorler[klasor];
  // An older answer than the one kept changes nothing kept.
  if (baslangic < k.baslangic) return liste;
  Json birlesik = depo::liste_birlestir(k.ozetler, liste, static_cast<std::size_t>(limit));
  k = {birlesik, baslangic};
  app::liste_sakla(sayfa_deposu(s), klasor, birlesik);
  return birlesik;
}

}  // namespace vardelin::posta
