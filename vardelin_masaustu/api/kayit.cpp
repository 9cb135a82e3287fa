#include "vardelin_masaustu/api/kayit.hpp"

#include <string>

#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/metin/yanit.hpp"

namespace vardelin::api {

std::optional<std::string> hesap_adresi(const Json& ben) {
  const Json* e = uye(ben, "email");
  if (!e || !e->is_string() || !metin::ADRES(e->get_ref<const std::string&>())) return std::nullopt;
  return e->get<std::string>();
}

bool kullanilir_ozet(const Json& ozet) {
  const Json* k = uye(ozet, "id");
  return k && (k->is_string() || k->is_number());
}

bool okunmamis(const Json& ozet) {
  const Json* d = uye(ozet, "seen");
  return d && d->is_boolean() && !d->get<bool>();
}

bool yildizli(const Json& ozet) {
  const Json* d = uye(ozet, "flagged");
  return d && d->is_boolean() && d->get<bool>();
}

std::optional<YeniPosta> yeni_posta(const std::vector<const Json*>& liste,
                                    const std::unordered_set<std::string>& bilinen) {
  const Json* ilk = nullptr;
  std::size_t adet = 0;
  for (const Json* m : liste) {
    if (bilinen.count(kimlik_anahtari(*m)) || !okunmamis(*m)) continue;
    if (!ilk) ilk = m;
    ++adet;
  }
  if (!ilk) return std::nullopt;
  return YeniPosta{metin::yeni_posta_basligi(adet),
                   metin::adres(yazi(*ilk, "from")).ad + ": " + metin::konu_yazisi(yazi(*ilk, "subject")), adet,
                   kimlik_anahtari(*ilk)};
}

}  // namespace vardelin::api
