#include "vardelin_masaustu/metin/ozgun_html.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vardelin::metin {
namespace {

char kucuk(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool harf(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether `s` at `i` starts with `ad` (lower case), without regard to case.
bool basliyor(std::string_view s, std::size_t i, std::string_view ad) {
  if (s.size() - i < ad.size()) return false;
  for (std::size_t k = 0; k < ad.size(); ++k)
    if (kucuk(s[i + k]) != ad[k]) return false;
  return true;
}

// The end of a tag whose "<" stands at `i`: one past its ">", or the end of
// the text. Quotes count only around an attribute's value, as the tokenizer
// reads them.
std::size_t etiket_sonu(std::string_view s, std::size_t i) {
  std::size_t k = i + 1;
  while (k < s.size()) {
    const char c = s[k];
    if (c == '>') return k + 1;
    if (c == '=') {
      ++k;
      while (k < s.size() && bosluk(s[k])) ++k;
      if (k < s.size() && (s[k] == '"' || s[k] == '\'')) {
        const std::size_t kapanis = s.find(s[k], k + 1);
        if (kapanis == std::string_view::npos) return s.size();
        k = kapanis + 1;
      }
      continue;
    }
    ++k;
  }
  return s.size();
}

// The name of a tag starting at `i` ("<" or "</" before it), lower case.
std::string etiket_adi(std::string_view s, std::size_t i) {
  std::string ad;
  while (i < s.size() && !bosluk(s[i]) && s[i] != '/' && s[i] != '>') ad += kucuk(s[i++]);
  return ad;
}

constexpr std::array<std::string_view, 8> HAM = {"script", "style",  "textarea", "title",
                                                 "xmp",    "iframe", "noembed",  "noframes"};

}  // namespace

const char* const ICERIK_POLITIKASI =
    "default-src 'none'; img-src cid: data:; style-src 'unsafe-inline' data:; font-src data:;"
    " script-src 'none'; object-src 'none'; media-src 'none'; frame-src 'none'; child-src 'none';"
    " worker-src 'none'; connect-src 'none'; form-action 'none'; base-uri 'none'; manifest-src 'none'";

std::string muhurlu_html(std::string_view s) {
  std::string sonuc;
  sonuc.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t lt = s.find('<', i);
    if (lt == std::string_view::npos) break;
    sonuc.append(s, i, lt - i);
    if (basliyor(s, lt, "<!--")) {
      const std::size_t son = s.find("-->", lt + 4);
      const std::size_t bitis = son == std::string_view::npos ? s.size() : son + 3;
      sonuc.append(s, lt, bitis - lt);
      i = bitis;
      continue;
    }
    if (lt + 1 >= s.size() || !harf(s[lt + 1])) {
      sonuc += '<';
      i = lt + 1;
      continue;
    }
    const std::string ad = etiket_adi(s, lt + 1);
    const std::size_t son = etiket_sonu(s, lt);
    if (ad == "link" || ad == "meta") {
      i = son;
      continue;
    }
    sonuc.append(s, lt, son - lt);
    i = son;
    if (std::find(HAM.begin(), HAM.end(), ad) != HAM.end()) {
      // Raw text up to the element's end tag: a "<link" in it is no tag.
      std::size_t k = i;
      while (true) {
        k = s.find("</", k);
        if (k == std::string_view::npos) {
          k = s.size();
          break;
        }
        if (basliyor(s, k + 2, ad)) {
          const std::size_t sonra = k + 2 + ad.size();
          if (sonra >= s.size() || bosluk(s[sonra]) || s[sonra] == '/' || s[sonra] == '>') break;
        }
        k += 2;
      }
      sonuc.append(s, i, k - i);
      i = k;
    }
  }
  if (i < s.size()) sonuc.append(s, i, std::string_view::npos);
  return sonuc;
}

namespace {

std::string kacis(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      case '\'':
        r += "&#x27;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

void satir(std::string& h, std::string_view etiket, const std::string& deger) {
  if (deger.empty()) return;
  h += "<tr><th>";
  h += etiket;
  h += "</th><td>" + kacis(deger) + "</td></tr>";
}

}  // namespace

std::string yazdirma_sayfasi(const YazdirmaBasligi& b, std::string_view govde, bool ozgun) {
  std::string h =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
      "#vardelin-baslik{font-family:sans-serif;font-size:10pt;margin:0 0 12pt 0;padding-bottom:8pt;"
      "border-bottom:1px solid #888;color:#000;background:#fff}"
      "#vardelin-baslik h1{font-size:14pt;margin:0 0 6pt 0}"
      "#vardelin-baslik th{text-align:left;padding-right:8pt;vertical-align:top;font-weight:bold}"
      "#vardelin-metin{font-family:sans-serif;font-size:11pt;white-space:pre-wrap;overflow-wrap:anywhere}"
      "</style></head><body><div id=\"vardelin-baslik\"><h1>" +
      kacis(b.konu) + "</h1><table>";
  satir(h, "Kimden:", b.kimden);
  satir(h, "Kime:", b.kime);
  satir(h, "Bilgi:", b.bilgi);
  satir(h, "Tarih:", b.tarih);
  h += "</table></div>";
  if (ozgun) {
    // The message's own document follows as the body's content: its head
    // and body tags are dropped by the parser, its styles and text stay.
    h += muhurlu_html(govde);
  } else {
    h += "<div id=\"vardelin-metin\">";
    h += govde;
    h += "</div>";
  }
  h += "</body></html>";
  return h;
}

}  // namespace vardelin::metin
