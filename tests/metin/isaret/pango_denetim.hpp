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

namespace vardelin::metin::denetim {

inline bool kelime_harfi(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

inline std::string linkleri_cikar(std::string_view s) {
  std::string h;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t p = s.find('<', i);
    if (p == std::string_view::npos) break;
    std::size_t a = p + 1;
    if (a < s.size() && s[a] == '/') ++a;
    std::size_t kapanis;
    if (a < s.size() && s[a] == 'a' && !(a + 1 < s.size() && kelime_harfi(s[a + 1])) &&
        (kapanis = s.find('>', a)) != std::string_view::npos) {
      h.append(s.substr(i, p - i));
      i = kapanis + 1;
    } else {
      h.append(s.substr(i, p + 1 - i));
      i = p + 1;
    }
  }
  h.append(s.substr(i));
  return h;
}

// Empty when the markup passes both checks, else the parser's message.
inline std::string pango_hatasi(std::string_view isaret) {
  std::string linksiz = linkleri_cikar(isaret);
  GError* hata = nullptr;
  if (!pango_parse_markup(linksiz.c_str(), static_cast<int>(linksiz.size()), 0, nullptr, nullptr,
                          nullptr, &hata)) {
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
