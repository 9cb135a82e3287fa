#include "vardelin_masaustu/api/kayit.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/satir.hpp"

namespace vardelin::api {
namespace {

const Json* uye_bul(const Json& kayit, std::string_view uye) {
  if (!kayit.is_object()) return nullptr;
  auto it = kayit.find(uye);
  return it == kayit.end() ? nullptr : &*it;
}

}  // namespace

std::string yazi(const Json& kayit, std::string_view uye) {
  const Json* d = uye_bul(kayit, uye);
  return d && d->is_string() ? d->get<std::string>() : std::string();
}

bool okunmamis(const Json& ozet) {
  const Json* d = uye_bul(ozet, "seen");
  return d && d->is_boolean() && !d->get<bool>();
}

bool yildizli(const Json& ozet) {
  const Json* d = uye_bul(ozet, "flagged");
  return d && d->is_boolean() && d->get<bool>();
}

long long sayi(const Json& kayit, std::string_view uye) {
  const Json* d = uye_bul(kayit, uye);
  if (!d) return 0;
  if (d->is_number_unsigned()) {
    auto v = d->get<unsigned long long>();
    return v > static_cast<unsigned long long>(LLONG_MAX) ? 0 : static_cast<long long>(v);
  }
  if (d->is_number_integer()) return std::max(0LL, d->get<long long>());
  if (d->is_number_float()) {
    double v = d->get<double>();
    return std::isfinite(v) && v > 0 && v < 9e18 ? static_cast<long long>(v) : 0;
  }
  if (d->is_string()) {
    const std::string& s = d->get_ref<const std::string&>();
    long long v = 0;
    auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), v);
    return hata == std::errc() && son == s.data() + s.size() && v > 0 ? v : 0;
  }
  return 0;
}

double ondalik(const Json& kayit, std::string_view uye) {
  const Json* d = uye_bul(kayit, uye);
  if (!d) return 0;
  double v = 0;
  if (d->is_number()) {
    v = d->get<double>();
  } else if (d->is_string()) {
    const std::string& s = d->get_ref<const std::string&>();
    auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (hata != std::errc() || son != s.data() + s.size()) v = 0;
  }
  return std::isfinite(v) ? v : 0;
}

std::string kimlik_anahtari(const Json& kayit) {
  const Json* d = uye_bul(kayit, "id");
  return d ? d->dump() : "null";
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
                   metin::adres(yazi(*ilk, "from")).ad + ": " + metin::konu_yazisi(yazi(*ilk, "subject")), adet};
}

}  // namespace vardelin::api
