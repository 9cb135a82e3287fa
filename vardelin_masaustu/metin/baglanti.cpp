// What a link's text claims against where its target leads. Hosts are parsed
// by GLib's GUri (user info, ports, percent escapes) and brought to their
// ASCII form by g_hostname_to_ascii, so that "bücher.example" in the text and
// "xn--bcher-kva.example" in the target are the same host and a Cyrillic "а"
// is not an "a".
#include "vardelin_masaustu/metin/baglanti.hpp"

#include <glib.h>

#include <algorithm>
#include <vector>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {
namespace {

void ascii_kucult(std::string& s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}

bool onekli(std::string_view s, std::string_view on) {
  return s.size() >= on.size() && std::equal(on.begin(), on.end(), s.begin(), [](char a, char b) {
           return a == ((b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : b);
         });
}

// A host in the form compared and shown: ASCII, lower case, no final dot.
// A name that has no ASCII form is kept as written, lower-cased.
std::string ascii_host(std::string_view host) {
  std::string s(host);
  if (gchar* a = g_hostname_to_ascii(s.c_str())) {
    s = a;
    g_free(a);
  }
  ascii_kucult(s);
  while (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string_view wwwsuz(std::string_view host) { return onekli(host, "www.") ? host.substr(4) : host; }

// The host of an absolute web address, or nothing when it does not parse.
std::optional<std::string> web_host(std::string_view adres) {
  GUri* u = g_uri_parse(std::string(adres).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!u) return std::nullopt;
  const char* h = g_uri_get_host(u);
  std::optional<std::string> sonuc = ascii_host(h ? h : "");
  g_uri_unref(u);
  return sonuc;
}

// local@domain with the domain in its compared form.
std::string mail_adresi(std::string_view adres) {
  const std::size_t et = adres.rfind('@');
  std::string yerel(adres.substr(0, et));
  ascii_kucult(yerel);
  return yerel + "@" + ascii_host(adres.substr(et + 1));
}

// The addresses of a mailto: target, percent escapes resolved.
std::vector<std::string> mailto_adresleri(std::string_view hedef) {
  std::string_view govde = hedef.substr(7);
  govde = govde.substr(0, govde.find_first_of("?#"));
  std::vector<std::string> v;
  while (!govde.empty()) {
    const std::size_t virgul = govde.find(',');
    std::string parca(govde.substr(0, virgul));
    if (gchar* c = g_uri_unescape_string(parca.c_str(), nullptr)) {
      parca = c;
      g_free(c);
    }
    std::string_view p = kirp_gorunum(parca);
    if (p.find('@') != std::string_view::npos) v.push_back(mail_adresi(p));
    if (virgul == std::string_view::npos) break;
    govde.remove_prefix(virgul + 1);
  }
  return v;
}

// Whether s reads as a host name: two or more dot-separated labels of
// letters, digits and hyphens, the last one at least two letters (or an
// ASCII-form "xn--" label); or four numbers, an IPv4 address.
bool host_gibi(std::string_view s) {
  std::vector<std::string_view> etiketler;
  for (std::size_t bas = 0;;) {
    const std::size_t nokta = s.find('.', bas);
    etiketler.push_back(s.substr(bas, nokta == std::string_view::npos ? std::string_view::npos : nokta - bas));
    if (nokta == std::string_view::npos) break;
    bas = nokta + 1;
  }
  if (etiketler.size() < 2) return false;
  bool sayilar = true;
  for (std::string_view e : etiketler) {
    if (e.empty()) return false;
    for (std::size_t i = 0; i < e.size();) {
      const char32_t c = utf8_oku(e, i);
      if (c != '-' && !g_unichar_isalnum(static_cast<gunichar>(c))) return false;
      if (c < '0' || c > '9') sayilar = false;
    }
  }
  if (sayilar) return etiketler.size() == 4;
  const std::string_view son = etiketler.back();
  if (onekli(son, "xn--")) return son.size() > 4;
  std::size_t harf = 0;
  for (std::size_t i = 0; i < son.size(); ++harf) {
    if (!g_unichar_isalpha(static_cast<gunichar>(utf8_oku(son, i)))) return false;
  }
  return harf >= 2;
}

// What one word of the link text claims: a web host or a mail address.
struct Iddia {
  bool mail = false;
  std::string deger;
};

std::optional<Iddia> iddia(std::string_view k) {
  if (onekli(k, "http://") || onekli(k, "https://")) {
    if (auto h = web_host(k)) return Iddia{false, *h};
    std::string_view host = k.substr(k.find("//") + 2);
    host = host.substr(0, host.find_first_of("/?#"));
    return Iddia{false, ascii_host(host.substr(host.rfind('@') == std::string_view::npos ? 0 : host.rfind('@') + 1))};
  }
  if (onekli(k, "mailto:")) k.remove_prefix(7);
  if (k.find("://") != std::string_view::npos) return std::nullopt;
  // Turkish suffixes follow a name after an apostrophe: "ornek.com'dan".
  for (std::string_view kesme : {"'", "\u2019"})
    if (std::size_t p = k.find(kesme); p != std::string_view::npos) k = k.substr(0, p);
  if (const std::size_t et = k.rfind('@'); et != std::string_view::npos) {
    if (et == 0 || !host_gibi(k.substr(et + 1))) return std::nullopt;
    return Iddia{true, mail_adresi(k)};
  }
  const std::string_view host = k.substr(0, k.find_first_of("/?#:"));
  if (!host_gibi(host)) return std::nullopt;
  return Iddia{false, ascii_host(host)};
}

// Punctuation that wraps or ends a word without being part of an address.
bool sarmalayan(char32_t c, bool sonda) {
  const std::u32string_view bas = U"([{<\"'\u00ab\u2039\u201c\u2018";
  const std::u32string_view son = U")]}>\"'\u00bb\u203a\u201d\u2019.,;:!?";
  return (sonda ? son : bas).find(c) != std::u32string_view::npos;
}

std::string_view ayikla(std::string_view k) {
  for (;;) {
    std::size_t i = 0;
    if (k.empty() || !sarmalayan(utf8_oku(k, i), false)) break;
    k.remove_prefix(i);
  }
  while (!k.empty()) {
    std::size_t bas = k.size() - 1;
    while (bas > 0 && (static_cast<unsigned char>(k[bas]) & 0xC0) == 0x80) --bas;
    std::size_t i = bas;
    if (!sarmalayan(utf8_oku(k, i), true)) break;
    k.remove_suffix(k.size() - bas);
  }
  return k;
}

}  // namespace

std::optional<std::string> aldatici_hedef(std::string_view yazi, std::string_view hedef) {
  hedef = kirp_gorunum(hedef);
  const bool mailto = onekli(hedef, "mailto:");
  std::optional<std::string> host;
  std::vector<std::string> adresler;
  if (mailto)
    adresler = mailto_adresleri(hedef);
  else
    host = web_host(hedef);

  bool farkli = false;
  for (std::size_t i = 0; i < yazi.size() && !farkli;) {
    while (i < yazi.size()) {
      std::size_t j = i;
      if (!bosluk_mu(utf8_oku(yazi, j))) break;
      i = j;
    }
    std::size_t son = i;
    while (son < yazi.size()) {
      std::size_t j = son;
      if (bosluk_mu(utf8_oku(yazi, j))) break;
      son = j;
    }
    const auto d = iddia(ayikla(yazi.substr(i, son - i)));
    i = son;
    if (!d) continue;
    if (d->mail)
      farkli = std::find(adresler.begin(), adresler.end(), d->deger) == adresler.end();
    else
      farkli = !host || wwwsuz(*host) != wwwsuz(d->deger);
  }
  if (!farkli) return std::nullopt;

  std::string ad;
  for (const std::string& a : adresler) ad += (ad.empty() ? "" : ", ") + a;
  if (host && !host->empty()) ad = *host;
  if (ad.empty()) ad = std::string(hedef);
  return ad;
}

}  // namespace vardelin::metin
