/*
 * Reads single members of JSON records leniently. uye looks the member up, and the typed readers
 * built on it answer with an empty text or zero where it is absent or unsuitable, so callers need
 * no type checks.
 */
#include "vardelin_masaustu/json.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace vardelin {

const Json* uye(const Json& kayit, std::string_view ad) {
  if (!kayit.is_object()) return nullptr;
  auto it = kayit.find(ad);
  return it == kayit.end() ? nullptr : &*it;
}

std::string yazi(const Json& kayit, std::string_view ad) {
  const Json* d = uye(kayit, ad);
  return d && d->is_string() ? d->get<std::string>() : std::string();
}

long long sayi(const Json& kayit, std::string_view ad) {
  const Json* d = uye(kayit, ad);
  if (!d) return 0;
  // An unsigned value also counts as an integer, so this test comes first; a value above LLONG_MAX
  // gives 0.
  if (d->is_number_unsigned()) {
    auto v = d->get<unsigned long long>();
    return v > static_cast<unsigned long long>(LLONG_MAX) ? 0 : static_cast<long long>(v);
  }
  if (d->is_number_integer()) return std::max(0LL, d->get<long long>());
  if (d->is_number_float()) {
    double v = d->get<double>();
    // Below 9e18 the cast fits into long long: 3.9 gives 3, while -2.5 gives 0.
    return std::isfinite(v) && v > 0 && v < 9e18 ? static_cast<long long>(v) : 0;
  }
  if (d->is_string()) {
    const std::string& s = d->get_ref<const std::string&>();
    long long v = 0;
    auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number: "12" gives 12, "12a" gives 0.
    return hata == std::errc() && son == s.data() + s.size() && v > 0 ? v : 0;
  }
  return 0;
}

double ondalik(const Json& kayit, std::string_view ad) {
  const Json* d = uye(kayit, ad);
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

// Dumping keeps types apart: the number 5 and the text "5" give different keys, the latter with
// its quotes. A missing id and a null one share "null".
std::string kimlik_anahtari(const Json& kayit) {
  const Json* d = uye(kayit, "id");
  return d ? d->dump() : "null";
}

}  // namespace vardelin
