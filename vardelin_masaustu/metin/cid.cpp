/*
 * Resolves a cid: URL to the position of the attachment it names. cid_eki turns the URL into a
 * bare id with cid_kimligi, then goes through the records twice: first comparing ids, then
 * comparing file names for records that carry no id. Both sides of the id comparison pass through
 * kosesiz, so brackets and outer white space never decide a match.
 */
#include "vardelin_masaustu/metin/cid.hpp"

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {
namespace {

// One pair of enclosing angle brackets and the white space around them.
std::string_view kosesiz(std::string_view s) {
  s = kirp_gorunum(s);
  if (s.size() >= 2 && s.front() == '<' && s.back() == '>') s = kirp_gorunum(s.substr(1, s.size() - 2));
  return s;
}

// Two Content-IDs compared as addresses: the local part exactly, the domain
// in either ASCII case.
bool ayni_kimlik(std::string_view a, std::string_view b) {
  auto ka = a.rfind('@'), kb = b.rfind('@');
  if (ka == std::string_view::npos || kb == std::string_view::npos) return a == b;
  return a.substr(0, ka) == b.substr(0, kb) && ascii_kucuk(a.substr(ka + 1)) == ascii_kucuk(b.substr(kb + 1));
}

bool ada_uyar(std::string_view ad_kismi, const std::string& dosya) {
  if (dosya.empty()) return false;
  std::string aranan = kucuk(ad_kismi), tam = kucuk(dosya);
  if (aranan == tam) return true;
  // Only the last extension is dropped: "arsiv.tar" matches "arsiv.tar.gz", "arsiv" does not. A
  // name whose only dot comes first, such as ".png", has no stem to compare.
  auto nokta = tam.rfind('.');
  return nokta != std::string::npos && nokta > 0 && aranan == std::string_view(tam).substr(0, nokta);
}

}  // namespace

std::optional<std::string> cid_kimligi(std::string_view kaynak) {
  kaynak = kirp_gorunum(kaynak);
  if (kaynak.size() < 4 || ascii_kucuk(kaynak.substr(0, 4)) != "cid:") return std::nullopt;
  // Escapes are decoded before the brackets are dropped, so "cid:%3Clogo@x%3E" also yields
  // "logo@x".
  std::string cozulmus = yuzde_kodunu_coz(kaynak.substr(4));
  std::string kimlik(kosesiz(cozulmus));
  if (kimlik.empty()) return std::nullopt;
  return kimlik;
}

std::string ek_icerik_kimligi(const Json& ek) { return std::string(kosesiz(yazi(ek, "content_id"))); }

std::string ek_dosya_adi(const Json& ek) {
  std::string ad = yazi(ek, "filename");
  auto bolu = ad.find_last_of("/\\");
  return bolu == std::string::npos ? ad : ad.substr(bolu + 1);
}

std::optional<std::size_t> cid_eki(std::string_view kaynak, const Json& ekler) {
  auto kimlik = cid_kimligi(kaynak);
  if (!kimlik || !ekler.is_array()) return std::nullopt;
  // Ids get a complete pass of their own, so an id match late in the list beats a file name match
  // earlier in it.
  for (std::size_t i = 0; i < ekler.size(); ++i) {
    std::string ekin = ek_icerik_kimligi(ekler[i]);
    if (!ekin.empty() && ayni_kimlik(*kimlik, ekin)) return i;
  }
  // Without "@", find gives npos and substr keeps the whole id.
  std::string_view ad_kismi = std::string_view(*kimlik).substr(0, kimlik->find('@'));
  if (ad_kismi.empty()) return std::nullopt;
  for (std::size_t i = 0; i < ekler.size(); ++i) {
    if (!ek_icerik_kimligi(ekler[i]).empty()) continue;
    if (ada_uyar(ad_kismi, ek_dosya_adi(ekler[i]))) return i;
  }
  return std::nullopt;
}

}  // namespace vardelin::metin
