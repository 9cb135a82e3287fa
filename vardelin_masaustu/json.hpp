// The JSON value used across modules, and reading the members of a record
// with their defaults in one place: members may be absent, null, of another
// type or empty, and a malformed record never throws. Below every module, so
// that the service client and the text helpers both read records without
// depending on each other.
//
// Member order is kept as it arrived or as an operation lists it, since the
// wire form and the settings file depend on it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vardelin {

using Json = nlohmann::ordered_json;

// The member, or null when the record is not an object or has no such member.
const Json* uye(const Json& kayit, std::string_view ad);

// The member as text; "" when the record is not an object or the member is
// absent, null or not text.
std::string yazi(const Json& kayit, std::string_view ad);

// A count: a whole number, or a text of decimal digits; 0 when absent, null,
// empty, negative or of any other type.
long long sayi(const Json& kayit, std::string_view ad);

// A floating-point value (a number, or a text that reads wholly as one); 0
// otherwise.
double ondalik(const Json& kayit, std::string_view ad);

// The `id` member as it would be sent back, for comparing ids by value and
// JSON type: 7 and "7" differ. A record without id gives "null".
std::string kimlik_anahtari(const Json& kayit);

}  // namespace vardelin
