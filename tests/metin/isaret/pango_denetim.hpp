// How the reading pane checks markup before showing it: link elements are
// taken out (the pattern </?a\b[^>]*>) and the rest must parse as Pango
// markup. GtkLabel also reads the links themselves with GMarkup, so the whole
// text must be well-formed markup as well. Shared by the tests and the fuzz
// target.
#pragma once

#include <glib.h>
#include <pango/pango.h>

#include <string>
#include <string_view>

#include "vardelin_masaustu/metin/isaret.hpp"

namespace vardelin::metin::denetim {

using metin::linkleri_cikar;

// Empty when the markup passes both checks, else the parser's message.
inline std::string pango_hatasi(std::string_view isaret) {
  std::string linksiz = linkleri_cikar(isaret);
  GError* hata = nullptr;
  if (!pango_parse_markup(linksiz.c_str(), static_cast<int>(linksiz.size()), 0, nullptr, nullptr, nullptr, &hata)) {
    std::string m = std::string("pango: ") + hata->message;
    g_error_free(hata);
    return m;
  }
  std::string sarili = "<isaret>" + std::string(isaret) + "</isaret>";
  GMarkupParser bos{};
  GMarkupParseContext* bg = g_markup_parse_context_new(&bos, GMarkupParseFlags(0), nullptr, nullptr);
  bool iyi = g_markup_parse_context_parse(bg, sarili.data(), static_cast<gssize>(sarili.size()), &hata) &&
             g_markup_parse_context_end_parse(bg, &hata);
  g_markup_parse_context_free(bg);
  if (!iyi) {
    std::string m = std::string("gmarkup: ") + hata->message;
    g_error_free(hata);
    return m;
  }
  return {};
}

}  // namespace vardelin::metin::denetim
