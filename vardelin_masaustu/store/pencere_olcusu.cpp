/*
 * Turns the "pencere" member of the settings into a usable window size and back. A kept size
 * passes three steps in order: type and range checks, the screen limit, then the least size.
 * Unusable values fall back to the struct's defaults.
 */
#include "vardelin_masaustu/store/pencere_olcusu.hpp"

#include <algorithm>

namespace vardelin::store {
namespace {

std::optional<int> tam_sayi(const Json& nesne, const char* ad) {
  if (!nesne.is_object()) return std::nullopt;
  auto it = nesne.find(ad);
  if (it == nesne.end() || !it->is_number_integer()) return std::nullopt;
  const auto n = it->get<long long>();
  // The range is checked as long long, so the cast to int below cannot overflow.
  if (n <= 0 || n > 100000) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

PencereOlcusu pencere_olcusu(const Json& ayarlar, std::optional<std::pair<int, int>> ekran) {
  PencereOlcusu o;
  const Json bos = Json::object();
  const Json& kayit = ayarlar.is_object() && ayarlar.contains("pencere") ? ayarlar["pencere"] : bos;
  const auto en = tam_sayi(kayit, "genislik"), boy = tam_sayi(kayit, "yukseklik");
  // A width without its height (or the reverse) is not a size the window had.
  if (en && boy) {
    o.genislik = *en;
    o.yukseklik = *boy;
  }
  if (kayit.is_object() && kayit.contains("buyutulmus") && kayit["buyutulmus"].is_boolean())
    o.buyutulmus = kayit["buyutulmus"].get<bool>();
  if (ekran && ekran->first > 0 && ekran->second > 0) {
    o.genislik = std::min(o.genislik, ekran->first);
    o.yukseklik = std::min(o.yukseklik, ekran->second);
  }
  // Runs after the screen limit so that the least size wins: a 300 × 500 screen still gives 360 ×
  // 560.
  o.genislik = std::max(o.genislik, EN_AZ_GENISLIK);
  o.yukseklik = std::max(o.yukseklik, EN_AZ_YUKSEKLIK);
  return o;
}

Json pencere_kaydi(const PencereOlcusu& o) {
  return {{"pencere", {{"genislik", o.genislik}, {"yukseklik", o.yukseklik}, {"buyutulmus", o.buyutulmus}}}};
}

}  // namespace vardelin::store
