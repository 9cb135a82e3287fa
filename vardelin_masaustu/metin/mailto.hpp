// A mailto: address (RFC 6068) as a new message's fields, for the program
// as the desktop's mail application.
#pragma once

#include <optional>
#include <string_view>

#include "vardelin_masaustu/metin/yanit.hpp"

namespace vardelin::metin {

// The recipients (the address part and every "to" field), copies ("cc"),
// blind copies ("bcc"), subject and body of `adres`; nothing when it is not
// a mailto: address. Percent-encoded bytes are UTF-8; "+" stays a plus.
// Several addresses are joined by ", ". Line ends of the body become "\n";
// in the other fields every line end or control character becomes a blank,
// so that no field can carry a header of its own; the recipients' fields
// also lose every direction control and other invisible character
// (`gorunmez_mi`), so that they read as they are sent. Any other field
// ("attach", "in-reply-to", ...) is ignored: a link never attaches a file.
// Bytes that are not UTF-8 become U+FFFD.
std::optional<Taslak> mailto_coz(std::string_view adres);

}  // namespace vardelin::metin
