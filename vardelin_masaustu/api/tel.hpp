// The exact text the service receives: JSON bodies and query strings.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {

// Query parameters in the order they are sent; a null value is left out.
using Parametreler = std::vector<std::pair<std::string, Json>>;

// JSON text with ", " between items and ": " after names, members in their
// stored order, and everything outside ASCII as lower-case \uXXXX escapes
// (surrogate pairs beyond U+FFFF), so the body is pure ASCII.
std::string json_yaz(const Json& deger);

// Form encoding of one name or value: UTF-8 bytes, blank as "+", letters,
// digits and "_.-~" kept, every other byte as %XX in upper-case hex.
std::string form_kodla(std::string_view metin);

// The text of a query value: a text as it is, a number in decimal, anything
// else as its JSON text.
std::string sorgu_degeri(const Json& deger);

// path + "?" + name=value pairs joined by "&". Null values are left out
// unless `bos_birakma` is set, in which case they are sent as empty values.
std::string sorgu_ekle(std::string path, const Parametreler& parametreler, bool bos_birakma = false);

}  // namespace vardelin::api
