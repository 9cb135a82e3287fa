// Reading the service's records. Members may be absent, null, of another type
// or empty; these helpers apply each screen's default in one place, so a
// malformed record from the service never throws on the interface thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "vardelin_masaustu/api/json.hpp"

namespace vardelin::api {

// The member as text; "" when the record is not an object or the member is
// absent, null or not text.
std::string yazi(const Json& kayit, std::string_view uye);

// Whether a summary is unread: only when `seen` is exactly false.
bool okunmamis(const Json& ozet);

// Whether a summary is starred: only when `flagged` is exactly true.
bool yildizli(const Json& ozet);

// A count: a whole number, or a text of decimal digits; 0 when absent, null,
// empty, negative or of any other type.
long long sayi(const Json& kayit, std::string_view uye);

// A floating-point value (a number, or a text that reads wholly as one); 0
// otherwise.
double ondalik(const Json& kayit, std::string_view uye);

// The `id` member as it would be sent back, for comparing ids by value and
// JSON type: 7 and "7" differ. A record without id gives "null".
std::string kimlik_anahtari(const Json& kayit);

// The desktop notification for new mail in an inbox listing.
struct YeniPosta {
  std::string baslik;
  std::string govde;
  std::size_t adet = 0;
};

// Compares an inbox listing with the ids of the previous one (kimlik_anahtari):
// the new messages are those not seen before and unread, in listing order.
// Nothing when there is none.
std::optional<YeniPosta> yeni_posta(const std::vector<const Json*>& liste,
                                    const std::unordered_set<std::string>& bilinen);

}  // namespace vardelin::api
