// Helpers shared by the fuzz targets.
#pragma once

#include "vardelin_masaustu/metin/harf.hpp"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vardelin::metin::fuzz {

// Whether the markup check applies: the reading pane's parser reads text up
// to a NUL byte and refuses bytes that are not UTF-8, and both come through
// the converters unchanged. (Pango and GMarkup accept the other control
// characters.)
inline bool denetlenir(std::string_view s) {
  return s.find('\0') == std::string_view::npos && utf8_gecerli(s);
}

[[noreturn]] inline void hata(const char* ne, std::string_view girdi, std::string_view cikti,
                              const std::string& neden) {
  std::fprintf(stderr, "%s: %s\ninput:  %.*s\noutput: %.*s\n", ne, neden.c_str(),
               static_cast<int>(girdi.size()), girdi.data(), static_cast<int>(cikti.size()),
               cikti.data());
  std::abort();
}

}  // namespace vardelin::metin::fuzz
