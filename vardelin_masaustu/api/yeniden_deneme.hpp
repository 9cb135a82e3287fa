// How long the mailbox waits before it tries the service again while a
// resumed session has not answered yet: soon at first, then twice as long
// each time, up to once a minute.
#pragma once

namespace vardelin::api {

inline constexpr unsigned ILK_BEKLEME_SN = 2;
inline constexpr unsigned EN_UZUN_BEKLEME_SN = 60;

// The pause after one of `onceki` seconds; 0: none yet.
constexpr unsigned sonraki_bekleme_sn(unsigned onceki) {
  if (onceki == 0) return ILK_BEKLEME_SN;
  return onceki >= EN_UZUN_BEKLEME_SN / 2 ? EN_UZUN_BEKLEME_SN : onceki * 2;
}

}  // namespace vardelin::api
