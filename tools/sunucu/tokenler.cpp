/*
 * Issues, renews and revokes token pairs kept in two maps, one per token kind, tied together by a
 * session number. oturum_ac takes a fresh number, yenile carries the old one into the new pair,
 * and cikis uses it to drop the session's entries from both maps.
 */
#include "tools/sunucu/tokenler.hpp"

#include <iterator>

#include "tools/sunucu/yardimci.hpp"

namespace vardelin::sunucu {

Tokenler::Cift Tokenler::_cift(const std::string& eposta, std::uint64_t oturum) {
  // Access tokens expired long ago are forgotten so the table stays small;
  // until then an expired one is told apart from an unknown one.
  const auto simdi = Saat::now();
  for (auto it = erisim_.begin(); it != erisim_.end();)
    it = simdi - it->second.bitis > std::chrono::hours(1) ? erisim_.erase(it) : std::next(it);
  Cift c{"e." + rastgele_hex(24), "y." + rastgele_hex(24)};
  erisim_[c.erisim] = {eposta, oturum, simdi + std::chrono::seconds(omur_)};
  yenileme_[c.yenileme] = {eposta, oturum};
  return c;
}

Tokenler::Cift Tokenler::oturum_ac(const std::string& eposta) { return _cift(eposta, sonraki_oturum_++); }

std::optional<Tokenler::Cift> Tokenler::yenile(const std::string& yenileme) {
  auto it = yenileme_.find(yenileme);
  if (it == yenileme_.end()) return std::nullopt;
  // Copied out because erase destroys the entry, while _cift still needs its account and session.
  Yenileme y = it->second;
  yenileme_.erase(it);  // rotation: the old refresh token is refused from now on
  return _cift(y.eposta, y.oturum);
}

// eposta is written just for gecerli; otherwise the caller's string stays as it was.
Tokenler::Durum Tokenler::erisim(const std::string& token, std::string& eposta) const {
  auto it = erisim_.find(token);
  if (it == erisim_.end()) return Durum::bilinmiyor;
  if (Saat::now() >= it->second.bitis) return Durum::suresi_dolmus;
  eposta = it->second.eposta;
  return Durum::gecerli;
}

bool Tokenler::cikis(const std::string& token) {
  std::optional<std::uint64_t> oturum;
  if (auto y = yenileme_.find(token); y != yenileme_.end()) oturum = y->second.oturum;
  if (auto e = erisim_.find(token); e != erisim_.end()) oturum = e->second.oturum;
  if (!oturum) return false;
  std::erase_if(yenileme_, [&](const auto& p) { return p.second.oturum == *oturum; });
  std::erase_if(erisim_, [&](const auto& p) { return p.second.oturum == *oturum; });
  return true;
}

void Tokenler::erisimleri_bitir() {
  const auto simdi = Saat::now();
  // Entries stay in the map, so erisim reports suresi_dolmus rather than bilinmiyor; its >= test
  // makes an expiry of exactly now count as expired.
  for (auto& [t, e] : erisim_)
    if (e.bitis > simdi) e.bitis = simdi;
}

}  // namespace vardelin::sunucu
