// The pieces the body's converters share (isaret.cpp, belge.cpp): their
// element tables, the escapes, the linking of web addresses and the final
// clean-up of line feeds and blanks.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin::isaret_ic {

using namespace std::string_view_literals;

// Tables of the HTML-to-markup converter.
inline constexpr std::string_view ATLA[] = {"head", "style", "title", "script"};
inline constexpr std::string_view BLOK[] = {"p", "br", "hr", "ol", "tr", "ul", "div", "table", "blockquote"};
struct EtiketKarsiligi {
  std::string_view html, isaret;
};
inline constexpr EtiketKarsiligi ETIKET[] = {{"b", "b"},         {"strong", "b"}, {"i", "i"},     {"em", "i"},
                                             {"u", "u"},         {"ins", "u"},    {"s", "s"},     {"strike", "s"},
                                             {"del", "s"},       {"code", "tt"},  {"tt", "tt"},   {"pre", "tt"},
                                             {"small", "small"}, {"big", "big"},  {"sub", "sub"}, {"sup", "sup"}};

// Every element name the markup can hold.
inline constexpr std::string_view ISARET_ADLARI[] = {"b", "i", "u", "s", "tt", "small", "big", "sub", "sup", "a"};

// Block elements of the plain-text converter: li and h1..h4 are blocks here,
// hr, h5 and h6 are not.
inline constexpr std::string_view DUZ_BLOK[] = {"p",  "br", "h1", "h2",  "h3",    "h4",        "li",
                                                "ol", "tr", "ul", "div", "table", "blockquote"};

template <std::size_t N>
inline bool icinde(const std::string_view (&tablo)[N], std::string_view ad) {
  return std::find(std::begin(tablo), std::end(tablo), ad) != std::end(tablo);
}

inline bool baslik(std::string_view ad) { return ad.size() == 2 && ad[0] == 'h' && ad[1] >= '1' && ad[1] <= '6'; }

inline bool hucre(std::string_view ad) { return ad == "td" || ad == "th"; }

// A table cell starts after a tab, so that the text of neighbouring cells
// does not run together ("Fiyat320 TL"); the blanks of the source before it
// go. A tab that starts a line is dropped at the end with the other white
// space next to line feeds, so rows stay lines.
inline void hucre_ayir(std::string& h) {
  while (!h.empty() && h.back() == ' ') h.pop_back();
  h.push_back('\t');
}

// The text without the blank that the source put right after a cell's tab.
inline std::string_view hucre_basi(const std::string& h, std::string_view s) {
  return (!h.empty() && h.back() == '\t' && s.starts_with(' ')) ? s.substr(1) : s;
}

inline std::optional<std::string_view> etiket_karsiligi(std::string_view ad) {
  for (const auto& e : ETIKET) {
    if (e.html == ad) return e.isaret;
  }
  return std::nullopt;
}

// Escapes for markup text; attribute values also need both quote marks.
// Runs without any of those characters, most of a text, are copied whole.
inline void kacis(std::string& h, std::string_view s, bool oznitelik) {
  std::size_t yaz = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '&' && c != '<' && c != '>' && c != '"' && c != '\'') continue;
    std::string_view yerine;
    switch (c) {
      case '&':
        yerine = "&amp;";
        break;
      case '<':
        yerine = "&lt;";
        break;
      case '>':
        yerine = "&gt;";
        break;
      case '"':
        yerine = oznitelik ? "&quot;" : "";
        break;
      default:
        yerine = oznitelik ? "&#x27;" : "";
        break;
    }
    if (yerine.empty()) continue;
    h.append(s.substr(yaz, i - yaz));
    h.append(yerine);
    yaz = i + 1;
  }
  h.append(s.substr(yaz));
}

inline void metin_kacis(std::string& h, std::string_view s) { kacis(h, s, false); }
inline void oznitelik_kacis(std::string& h, std::string_view s) { kacis(h, s, true); }

// The dim stand-in for an image that is not shown: its alt text in
// brackets; nothing for an image without one.
inline void resim_yer_tutucu(std::string& h, std::string_view alt) {
  if (alt.empty()) return;
  h.append("<span fgalpha=\"55%\">[");
  metin_kacis(h, alt);
  h.append("]</span>");
}

inline void link_yaz(std::string& h, std::string_view hedef) {
  h.append("<a href=\"");
  oznitelik_kacis(h, hedef);
  h.append("\">");
}

inline bool adres_harfi(char32_t c) {
  return !bosluk_mu(c) && c != '<' && c != '>' && c != '(' && c != ')' && c != '"' && c != '\'';
}

inline bool sondan_kesilir(char c) { return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?'; }

inline void isaretle_ekle(std::string& h, std::string_view s) {
  std::size_t yaz = 0;
  std::size_t ara = 0;
  for (std::size_t p; (p = s.find("http", ara)) != std::string_view::npos;) {
    std::string_view kalan = s.substr(p);
    std::size_t bas;
    if (kalan.starts_with("http://"))
      bas = p + 7;
    else if (kalan.starts_with("https://"))
      bas = p + 8;
    else {
      ara = p + 1;
      continue;
    }
    std::size_t son = bas;
    while (son < s.size()) {
      std::size_t r = son;
      if (!adres_harfi(utf8_oku(s, r))) break;
      son = r;
    }
    if (son == bas) {  // "http://" alone is no address
      ara = p + 1;
      continue;
    }
    std::size_t kes = son;
    while (kes > bas && sondan_kesilir(s[kes - 1])) --kes;
    std::string_view adres = s.substr(p, kes - p);
    metin_kacis(h, s.substr(yaz, p - yaz));
    link_yaz(h, adres);
    metin_kacis(h, adres);
    h.append("</a>");
    metin_kacis(h, s.substr(kes, son - kes));
    yaz = ara = son;
  }
  metin_kacis(h, s.substr(yaz));
}

// Each run of the given ASCII white space as one blank.
template <typename Bosluk>
inline void daralt(std::string& h, std::string_view s, Bosluk bosluk) {
  for (std::size_t i = 0; i < s.size();) {
    if (bosluk(s[i])) {
      h.push_back(' ');
      while (i < s.size() && bosluk(s[i])) ++i;
    } else {
      std::size_t j = i;
      while (j < s.size() && !bosluk(s[j])) ++j;
      h.append(s.substr(i, j - i));
      i = j;
    }
  }
}

// Blanks and tabs next to line feeds removed, three or more line feeds in a
// row made two, white space trimmed at both ends. Works in place: the text
// only shrinks, and a second copy of a large body would cost as much again.
inline void sonuclandir(std::string& s) {
  std::size_t y = 0;  // write position, never ahead of the read position
  for (std::size_t o = 0; o < s.size();) {
    std::size_t lf = s.find('\n', o);
    std::size_t son = lf == std::string::npos ? s.size() : lf;
    if (y != o) s.replace(y, son - o, s, o, son - o);
    y += son - o;
    if (lf == std::string::npos) break;
    while (y > 0 && (s[y - 1] == ' ' || s[y - 1] == '\t')) --y;
    if (!(y >= 2 && s[y - 1] == '\n' && s[y - 2] == '\n')) s[y++] = '\n';
    for (o = lf + 1; o < s.size() && (s[o] == ' ' || s[o] == '\t');) ++o;
  }
  s.resize(y);
  std::string_view kirpik = kirp_gorunum(s);
  std::size_t bas = static_cast<std::size_t>(kirpik.data() - s.data());
  s.resize(bas + kirpik.size());
  s.erase(0, bas);
}

inline bool http_ile_baslar_mi(std::string_view s) {
  // ASCII case-insensitive: "HTTPS://X" is as good a target as "https://x".
  for (std::string_view on : {"http:"sv, "https:"sv, "mailto:"sv}) {
    if (s.size() >= on.size() && std::equal(on.begin(), on.end(), s.begin(), [](char a, char b) {
          return a == ((b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : b);
        }))
      return true;
  }
  return false;
}

}  // namespace vardelin::metin::isaret_ic
