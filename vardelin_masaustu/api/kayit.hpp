// Reading the service's records: what a summary's flags mean and the new-mail
// notification of an inbox listing. The member readers with their defaults
// (json.hpp) apply each screen's default in one place, so a malformed record
// from the service never throws on the interface thread.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {

// The screens read records through the api; the readers themselves live
// below every module (json.hpp).
using vardelin::kimlik_anahtari;
using vardelin::ondalik;
using vardelin::sayi;
using vardelin::yazi;

// Whether a summary is unread: only when `seen` is exactly false.
bool okunmamis(const Json& ozet);

// Whether a summary is starred: only when `flagged` is exactly true.
bool yildizli(const Json& ozet);

// The account an answer of /me names: `email` as text that is one address
// (metin::ADRES). Nothing otherwise: such an answer names no account, and
// is a bad answer rather than another account's.
std::optional<std::string> hesap_adresi(const Json& ben);

// Whether a summary can be acted on: an object whose `id` is text or a
// number, the only ids that go back to the service as they came.
bool kullanilir_ozet(const Json& ozet);

// The desktop notification for new mail in an inbox listing.
struct YeniPosta {
  std::string baslik;
  std::string govde;
  std::size_t adet = 0;
  std::string kimlik;  // kimlik_anahtari of the newest new message, which the notification opens
};

// Compares an inbox listing with the ids of the previous one (kimlik_anahtari):
// the new messages are those not seen before and unread, in listing order.
// Nothing when there is none.
std::optional<YeniPosta> yeni_posta(const std::vector<const Json*>& liste,
                                    const std::unordered_set<std::string>& bilinen);

}  // namespace vardelin::api
