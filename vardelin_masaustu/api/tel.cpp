/*
 * Builds the text of requests: JSON bodies and query strings. deger_yaz walks a value recursively
 * and appends to one shared string, passing names and texts to metin_yaz. sorgu_ekle puts each
 * value through sorgu_degeri and then form_kodla, so an object or array in a query is written as
 * JSON first and percent-encoded after.
 */
#include "vardelin_masaustu/api/tel.hpp"

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::api {
namespace {

constexpr char HEX_KUCUK[] = "0123456789abcdef";
constexpr char HEX_BUYUK[] = "0123456789ABCDEF";

void kacis_ekle(std::string& d, unsigned kod) {
  d += "\\u";
  for (int kaydir = 12; kaydir >= 0; kaydir -= 4) d += HEX_KUCUK[(kod >> kaydir) & 0xF];
}

// Written by hand: nlohmann's dump has no ", "/": " separators without line
// breaks. Bytes that are not valid UTF-8 (a file name, say) become U+FFFD
// instead of failing the whole request.
void metin_yaz(std::string& d, std::string_view s) {
  d += '"';
  for (std::size_t i = 0; i < s.size();) {
    // utf8_oku moves i past the bytes it read, which is why the loop header has no increment.
    const char32_t c = metin::utf8_oku(s, i);
    switch (c) {
      case '"': d += "\\\""; continue;
      case '\\': d += "\\\\"; continue;
      case '\b': d += "\\b"; continue;
      case '\f': d += "\\f"; continue;
      case '\n': d += "\\n"; continue;
      case '\r': d += "\\r"; continue;
      case '\t': d += "\\t"; continue;
      default: break;
    }
    if (c >= 0x20 && c < 0x7F) {
      d += static_cast<char>(c);
    } else if (c < 0x10000) {
      kacis_ekle(d, static_cast<unsigned>(c));
    } else {
      // U+1F600 leaves v = 0xF600; its upper ten bits give D83D and its lower ten DE00.
      const unsigned v = static_cast<unsigned>(c) - 0x10000;
      kacis_ekle(d, 0xD800 + (v >> 10));
      kacis_ekle(d, 0xDC00 + (v & 0x3FF));
    }
  }
  d += '"';
}

void deger_yaz(std::string& d, const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: {
      d += '{';
      bool ilk = true;
      for (const auto& [ad, alt] : j.items()) {
        if (!ilk) d += ", ";
        ilk = false;
        metin_yaz(d, ad);
        d += ": ";
        deger_yaz(d, alt);
      }
      d += '}';
      return;
    }
    case Json::value_t::array: {
      d += '[';
      bool ilk = true;
      for (const auto& alt : j) {
        if (!ilk) d += ", ";
        ilk = false;
        deger_yaz(d, alt);
      }
      d += ']';
      return;
    }
    case Json::value_t::string:
      metin_yaz(d, j.get_ref<const std::string&>());
      return;
    // JSON has no binary type, so the bytes go out as an array of decimal numbers, such as [1,
    // 255].
    case Json::value_t::binary: {
      d += '[';
      bool ilk = true;
      for (auto b : j.get_binary()) {
        if (!ilk) d += ", ";
        ilk = false;
        d += std::to_string(b);
      }
      d += ']';
      return;
    }
    default:  // null, boolean, numbers: the library's text is already exact
      d += j.dump();
      return;
  }
}

}  // namespace

std::string json_yaz(const Json& deger) {
  std::string d;
  deger_yaz(d, deger);
  return d;
}

std::string form_kodla(std::string_view metin) {
  std::string d;
  d.reserve(metin.size());
  // The unsigned type matters: a negative char would shift to a negative index into HEX_BUYUK.
  // Byte 0xC3 gives %C3.
  for (unsigned char c : metin) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '.' || c == '-' || c == '~') {
      d += static_cast<char>(c);
    } else if (c == ' ') {
      d += '+';
    } else {
      d += '%';
      d += HEX_BUYUK[c >> 4];
      d += HEX_BUYUK[c & 0xF];
    }
  }
  return d;
}

std::string sorgu_degeri(const Json& deger) {
  if (deger.is_string()) return deger.get<std::string>();
  // Without this case a null would be sent as the word null instead of an empty value.
  if (deger.is_null()) return {};
  return json_yaz(deger);
}

std::string sorgu_ekle(std::string path, const Parametreler& parametreler, bool bos_birakma) {
  bool ilk = true;
  for (const auto& [ad, deger] : parametreler) {
    // Skipping happens before ilk is cleared, so the first pair really written gets the "?". With
    // a = null and b = "x y" the result ends in ?b=x+y, or in ?a=&b=x+y when bos_birakma is set.
    // The path must not already hold a query.
    if (deger.is_null() && !bos_birakma) continue;
    path += ilk ? '?' : '&';
    ilk = false;
    path += form_kodla(ad);
    path += '=';
    path += form_kodla(sorgu_degeri(deger));
  }
  return path;
}

}  // namespace vardelin::api
