/*
 * Adds the differences of the actions made since to the last statistics shown, and redraws when
 * either changes. Both sit in one record attached to the page.
 */
#include "vardelin_masaustu/posta/sayac_farki.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::posta {
namespace {

constexpr const char* ANAHTAR = "vardelin-sayac-farki";

struct SayacDurumu {
  std::optional<std::pair<long long, long long>> taban;  // the statistics last shown
  std::map<std::uint64_t, api::SayacFarki> farklar;      // per action made since
};

SayacDurumu& sd(PostaSayfasi* s) { return gobj::nesne_verisi<SayacDurumu>(s, ANAHTAR); }

void ciz(PostaSayfasi* s) {
  const SayacDurumu& d = sd(s);
  if (!d.taban) return;  // nothing known to add to
  long long okunmamis = d.taban->first, yildizli = d.taban->second;
  for (const auto& [_, f] : d.farklar) {
    okunmamis += f.okunmamis;
    yildizli += f.yildizli;
  }
  // Only the drawn value stops at zero: a base of 1 with two differences of -1 draws 0, and taking
  // one of them back still draws 0.
  _sayaclari_ciz(s, std::max(0LL, okunmamis), std::max(0LL, yildizli));
}

}  // namespace

void sayac_tabani(PostaSayfasi* s, long long okunmamis, long long yildizli) {
  SayacDurumu& d = sd(s);
  d.taban = {okunmamis, yildizli};
  d.farklar.clear();
  ciz(s);
}

void sayac_farki_ekle(PostaSayfasi* s, std::uint64_t sira, api::SayacFarki fark) {
  if (fark == api::SayacFarki{}) return;
  sd(s).farklar[sira] = fark;
  ciz(s);
}

void sayac_farki_kaldir(PostaSayfasi* s, std::uint64_t sira) {
  // A `sira` that holds no difference, such as one dropped by newer statistics, causes no redraw.
  if (sd(s).farklar.erase(sira)) ciz(s);
}

}  // namespace vardelin::posta
