/*
 * Turns an element's attributes and inline style declarations into one small set of presentation
 * facts, and judges whether a text colour can be read on a background. Attributes are read first
 * and the style after them, so a readable alignment or colour in the style replaces the
 * attribute's. Values are trimmed and compared without regard to ASCII case, mostly as views into
 * the caller's text. What cannot be read yields nothing, which leaves an earlier value standing.
 * Colours travel as 0xRRGGBB numbers, from the parser to the contrast functions alike. No state is
 * kept between calls.
 */
#include "vardelin_masaustu/metin/stil.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

namespace {

// ASCII only, whatever the locale; bytes of UTF-8 sequences pass unchanged.
char kucuk_harf(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool esit(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return kucuk_harf(x) == kucuk_harf(y); });
}

// Whether `s` holds `parca` (lower case), in any case.
bool icerir(std::string_view s, std::string_view parca) {
  // Written as a sum because `s.size() - parca.size()` would wrap round when `parca` is the longer
  // one.
  for (std::size_t i = 0; i + parca.size() <= s.size(); ++i)
    if (esit(s.substr(i, parca.size()), parca)) return true;
  return false;
}

// The result points into the caller's text and lives no longer than that.
std::string_view ascii_kirp(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A length of zero in any unit ("0", "0px", "0.0EM", "0%").
bool sifir_mi(std::string_view v) {
  // At least one "0" is required, so that "", "." and "px" are not taken for zero.
  bool rakam = false;
  std::size_t i = 0;
  for (; i < v.size() && (v[i] == '0' || v[i] == '.'); ++i) rakam = rakam || v[i] == '0';
  if (!rakam) return false;
  // After the zeros only a unit may follow: "0.5px" stops at the "5" and fails.
  for (; i < v.size(); ++i)
    if (!((kucuk_harf(v[i]) >= 'a' && kucuk_harf(v[i]) <= 'z') || v[i] == '%')) return false;
  return true;
}

// Justified text counts as aligned to the start; an unknown word gives nothing, so the caller
// keeps what it had.
std::optional<Hiza> hiza_coz(std::string_view v) {
  if (esit(v, "center") || esit(v, "middle") || esit(v, "-webkit-center")) return Hiza::orta;
  if (esit(v, "right") || esit(v, "end")) return Hiza::son;
  if (esit(v, "left") || esit(v, "start") || esit(v, "justify")) return Hiza::bas;
  return std::nullopt;
}

// A border that shows: not none, hidden or of width zero.
bool cizgi_var(std::string_view v) {
  // The search is case-sensitive: callers must pass the value in lower case.
  if (v.find("none") != std::string_view::npos || v.find("hidden") != std::string_view::npos) return false;
  std::size_t i = 0;
  while (i < v.size()) {
    std::size_t j = v.find(' ', i);
    if (j == std::string_view::npos) j = v.size();
    // One zero piece is enough: "0px solid #ccc" draws nothing, while "1px solid #000" shows,
    // since "#000" does not begin with a zero.
    if (sifir_mi(v.substr(i, j - i))) return false;
    i = j + 1;
  }
  return !v.empty();
}

struct Ad {
  std::string_view ad;
  long renk;
};
constexpr Ad RENK_ADLARI[] = {
    {"black", 0x000000},     {"white", 0xFFFFFF},      {"red", 0xFF0000},       {"green", 0x008000},
    {"blue", 0x0000FF},      {"gray", 0x808080},       {"grey", 0x808080},      {"silver", 0xC0C0C0},
    {"maroon", 0x800000},    {"purple", 0x800080},     {"navy", 0x000080},      {"teal", 0x008080},
    {"olive", 0x808000},     {"lime", 0x00FF00},       {"aqua", 0x00FFFF},      {"fuchsia", 0xFF00FF},
    {"yellow", 0xFFFF00},    {"orange", 0xFFA500},     {"darkgray", 0xA9A9A9},  {"darkgrey", 0xA9A9A9},
    {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3},  {"darkblue", 0x00008B},  {"darkred", 0x8B0000},
    {"darkgreen", 0x006400}, {"dimgray", 0x696969},    {"dimgrey", 0x696969},   {"crimson", 0xDC143C},
    {"firebrick", 0xB22222}, {"royalblue", 0x4169E1},  {"steelblue", 0x4682B4}, {"slategray", 0x708090},
    {"slategrey", 0x708090}, {"brown", 0xA52A2A},      {"gold", 0xFFD700},      {"whitesmoke", 0xF5F5F5},
    {"gainsboro", 0xDCDCDC}, {"darkorange", 0xFF8C00}, {"tomato", 0xFF6347},
};

int onaltilik(char c) {
  c = kucuk_harf(c);
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes the sRGB gamma of one channel (0 to 255), giving linear light from 0 to 1; the luminance
// weights hold only for linear values.
double kanal(long deger) {
  const double c = static_cast<double>(deger) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1.
double parlaklik(long renk) {
  return 0.2126 * kanal((renk >> 16) & 0xFF) + 0.7152 * kanal((renk >> 8) & 0xFF) + 0.0722 * kanal(renk & 0xFF);
}

}  // namespace

std::optional<long> renk_coz(std::string_view d) {
  d = ascii_kirp(d);
  if (d.size() > 10 && esit(d.substr(d.size() - 10), "!important")) d = ascii_kirp(d.substr(0, d.size() - 10));
  if (d.empty()) return std::nullopt;
  if (d[0] == '#') {
    d.remove_prefix(1);
    // Only #rgb and #rrggbb: a longer run of digits would overflow the sum.
    if (d.size() != 3 && d.size() != 6) return std::nullopt;
    long n = 0;
    for (char c : d) {
      const int h = onaltilik(c);
      if (h < 0) return std::nullopt;
      n = n * 16 + h;
    }
    if (d.size() == 6) return n;
    // Each digit is doubled: "#1af" is read as 0x1AF and becomes 0x110000 + 0xAA00 + 0xFF =
    // 0x11AAFF.
    if (d.size() == 3) return ((n >> 8) & 0xF) * 0x110000 + ((n >> 4) & 0xF) * 0x1100 + (n & 0xF) * 0x11;
    return std::nullopt;
  }
  // Reads three channels and stops there: an alpha value or the closing parenthesis is not looked
  // at.
  if (d.size() > 4 && (esit(d.substr(0, 4), "rgb(") || (d.size() > 5 && esit(d.substr(0, 5), "rgba(")))) {
    d.remove_prefix(d.find('(') + 1);
    long n = 0;
    for (int k = 0; k < 3; ++k) {
      d = ascii_kirp(d);
      long v = 0;
      bool rakam = false;
      while (!d.empty() && d[0] >= '0' && d[0] <= '9') {
        // Capped at every digit, so that a long run of digits cannot overflow.
        v = std::min<long>(v * 10 + (d[0] - '0'), 255);
        rakam = true;
        d.remove_prefix(1);
      }
      while (!d.empty() && d[0] == '.') d.remove_prefix(1);  // the fraction of 12.5 is dropped
      while (!d.empty() && d[0] >= '0' && d[0] <= '9') d.remove_prefix(1);
      if (!rakam) return std::nullopt;
      if (!d.empty() && d[0] == '%') {
        // Capped at 100 before scaling, which keeps the channel within 255: "50%" gives 50 * 255 /
        // 100 = 127.
        v = std::min<long>(v, 100) * 255 / 100;
        d.remove_prefix(1);
      }
      n = n * 256 + v;
      d = ascii_kirp(d);
      if (k < 2) {
        if (d.empty() || (d[0] != ',' && d[0] != ' ')) return std::nullopt;
        d.remove_prefix(1);
      }
    }
    return n;
  }
  for (const Ad& a : RENK_ADLARI)
    if (esit(d, a.ad)) return a.renk;
  return std::nullopt;
}

// The order of the arguments does not matter. The 0.05 keeps the divisor above zero: white on
// black gives 1.05 / 0.05 = 21.
double karsitlik(long a, long b) {
  double la = parlaklik(a), lb = parlaklik(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// The limit is strict: 0x777777 on white comes to about 4.48 and fails.
bool okunur(long renk, long zemin) { return karsitlik(renk, zemin) >= 4.5; }

ElemanStili eleman_stili(const HtmlEtiket& e) {
  ElemanStili s;
  for (const HtmlOznitelik& o : e.oznitelikler) {
    // Tested before the check for a value, because `hidden` counts even when it stands alone.
    if (o.ad == "hidden") s.gizli = true;
    if (!o.deger) continue;
    const std::string_view v = ascii_kirp(*o.deger);
    if (o.ad == "align") {
      if (auto h = hiza_coz(v)) s.hiza = h;
    } else if (o.ad == "color" && !s.renk) {
      s.renk = renk_coz(v);
    } else if (o.ad == "class") {
      // The preheader: the summary line that mail programs show in a list
      // and the template hides from the body.
      if (icerir(v, "preheader") || icerir(v, "preview-text")) s.gizli = true;
    }
  }
  // Outranks an align attribute, but a text-align in the style can still replace it.
  if (e.ad == "center") s.hiza = Hiza::orta;
  const auto stil = e.oznitelik("style");
  if (!stil) return s;
  bool tasma_gizli = false, yukseklik_sifir = false;
  // Read in place, without copies: a template styles every element.
  std::string_view kalan = *stil;
  while (!kalan.empty()) {
    const std::size_t son = kalan.find(';');
    const std::string_view bildirim = kalan.substr(0, son);
    kalan = son == std::string_view::npos ? std::string_view() : kalan.substr(son + 1);
    const std::size_t iki = bildirim.find(':');
    if (iki == std::string_view::npos) continue;
    const std::string_view ad = ascii_kirp(bildirim.substr(0, iki));
    std::string_view d = ascii_kirp(bildirim.substr(iki + 1));
    if (d.size() >= 10 && esit(d.substr(d.size() - 10), "!important")) d = ascii_kirp(d.substr(0, d.size() - 10));
    // `gizli` is only ever switched on here; no later declaration clears it.
    if ((esit(ad, "display") && esit(d, "none")) || (esit(ad, "visibility") && esit(d, "hidden")) ||
        (esit(ad, "mso-hide") && esit(d, "all")) || (esit(ad, "font-size") && sifir_mi(d)) ||
        (esit(ad, "opacity") && sifir_mi(d)))
      s.gizli = true;
    else if (esit(ad, "overflow") && esit(d, "hidden"))
      tasma_gizli = true;
    else if ((esit(ad, "max-height") || esit(ad, "height")) && sifir_mi(d))
      yukseklik_sifir = true;
    else if (esit(ad, "text-align")) {
      if (auto h = hiza_coz(d)) s.hiza = h;
    } else if (esit(ad, "color")) {
      // An unreadable colour leaves the one found before, perhaps from the attribute; of several
      // readable ones the last wins.
      if (auto r = renk_coz(d)) s.renk = r;
    } else if (esit(ad, "border-bottom") || esit(ad, "border-bottom-style")) {
      s.cizgi_alt = cizgi_var(ascii_kucuk(d));
    } else if (esit(ad, "border-top") || esit(ad, "border-top-style")) {
      s.cizgi_ust = cizgi_var(ascii_kucuk(d));
    }
  }
  // Decided after the loop because the two declarations may come in either order. Zero height
  // alone does not hide: without overflow:hidden the content still shows outside the box.
  if (tasma_gizli && yukseklik_sifir) s.gizli = true;
  return s;
}

}  // namespace vardelin::metin
