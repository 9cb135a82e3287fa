/*
 * Picks the failure text; a stop by the user is tested first, whatever was sent.
 */
#include "vardelin_masaustu/yaz/gonderim.hpp"

namespace vardelin::yaz {

std::string gonderim_hatasi(const api::Hata& h) {
  if (h.durduruldu) return std::string(GONDERIM_DURDURULDU);
  if (h.istek_gitti) return h.mesaj + " " + std::string(GITMIS_OLABILIR);
  return h.mesaj;
}

}  // namespace vardelin::yaz
