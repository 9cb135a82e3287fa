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

// A web address as a browser reads one of its special schemes (http,
// https): C0 controls and blanks at the ends dropped, tabs and line breaks
// dropped anywhere, and a backslash taken as a slash. GUri alone would read
// "https://kotu.example\@banka.example/" as a user "kotu.example\" on
// banka.example, where a browser goes to kotu.example.
struct WebAdresi {
  std::string host;
  bool supheli = false;  // held a backslash or user information
};

std::string tarayici_bicimi(std::string_view adres, bool& ters_bolu) {
  while (!adres.empty() && static_cast<unsigned char>(adres.front()) <= 0x20) adres.remove_prefix(1);
  while (!adres.empty() && static_cast<unsigned char>(adres.back()) <= 0x20) adres.remove_suffix(1);
  std::string s;
  s.reserve(adres.size());
  for (char c : adres) {
    if (c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '\\') {
      ters_bolu = true;
      c = '/';
    }
    s += c;
  }
  return s;
}

// The host of an absolute web address, or nothing when it does not parse.
std::optional<WebAdresi> web_adresi(std::string_view adres) {
  WebAdresi w;
  const std::string bicim = tarayici_bicimi(adres, w.supheli);
  GUri* u = g_uri_parse(bicim.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!u) return std::nullopt;
  const char* h = g_uri_get_host(u);
  w.host = ascii_host(h ? h : "");
  if (g_uri_get_userinfo(u)) w.supheli = true;
  g_uri_unref(u);
  return w;
}

std::optional<std::string> web_host(std::string_view adres) {
  auto w = web_adresi(adres);
  if (!w) return std::nullopt;
  return w->host;
}

// local@domain with the domain in its compared form.
std::string mail_adresi(std::string_view adres) {
  const std::size_t et = adres.rfind('@');
  std::string yerel(adres.substr(0, et));
  ascii_kucult(yerel);
  return yerel + "@" + ascii_host(adres.substr(et + 1));
}

std::string yuzde_coz(std::string_view s) {
  std::string parca(s);
  if (gchar* c = g_uri_unescape_string(parca.c_str(), nullptr)) {
    parca = c;
    g_free(c);
  }
  return parca;
}

// The comma-separated addresses of one piece of a mailto: target.
void adresleri_ekle(std::string_view liste, std::vector<std::string>& v) {
  const std::string cozulmus = yuzde_coz(liste);
  std::string_view kalan = cozulmus;
  while (!kalan.empty()) {
    const std::size_t virgul = kalan.find(',');
    std::string_view p = kirp_gorunum(kalan.substr(0, virgul));
    if (p.find('@') != std::string_view::npos) v.push_back(mail_adresi(p));
    if (virgul == std::string_view::npos) break;
    kalan.remove_prefix(virgul + 1);
  }
}

// What a mailto: target asks of the mail program: its recipients (the
// address part, "to", "cc" and "bcc") and whether it sets anything beyond
// them, the subject and the body (another header, an attachment).
struct MailHedefi {
  std::vector<std::string> adresler;
  bool fazlasi = false;
  bool kopyali = false;  // "cc" or "bcc" names someone
};

// Members that only fill in the message the user then reads before sending.
bool zararsiz_uye(std::string_view ad) { return ad == "subject" || ad == "body"; }
bool alici_uyesi(std::string_view ad) { return ad == "to" || ad == "cc" || ad == "bcc"; }

// The query members of a mailto: target, each as (lower-case name, value).
std::vector<std::pair<std::string, std::string_view>> mailto_uyeleri(std::string_view hedef) {
  std::vector<std::pair<std::string, std::string_view>> uyeler;
  const std::size_t soru = hedef.find('?');
  if (soru == std::string_view::npos) return uyeler;
  std::string_view sorgu = hedef.substr(soru + 1);
  sorgu = sorgu.substr(0, sorgu.find('#'));
  while (!sorgu.empty()) {
    const std::size_t ve = sorgu.find('&');
    const std::string_view uye = sorgu.substr(0, ve);
    const std::size_t esit = uye.find('=');
    std::string ad = yuzde_coz(uye.substr(0, esit));
    ascii_kucult(ad);
    if (!uye.empty())
      uyeler.emplace_back(ad, esit == std::string_view::npos ? std::string_view() : uye.substr(esit + 1));
    if (ve == std::string_view::npos) break;
    sorgu.remove_prefix(ve + 1);
  }
  return uyeler;
}

MailHedefi mail_hedefi(std::string_view hedef) {
  MailHedefi m;
  std::string_view govde = hedef.substr(7);
  adresleri_ekle(govde.substr(0, govde.find_first_of("?#")), m.adresler);
  for (const auto& [ad, deger] : mailto_uyeleri(hedef)) {
    if (alici_uyesi(ad)) {
      const std::size_t once = m.adresler.size();
      adresleri_ekle(deger, m.adresler);
      if (ad != "to" && m.adresler.size() > once) m.kopyali = true;
    } else if (!zararsiz_uye(ad))
      m.fazlasi = true;
  }
  return m;
}

// Explicit direction controls: embeddings, overrides and isolates, which
// can show a text in another order than it is read.
bool yon_denetimi(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// The link text as the user sees it: format characters (zero-width ones,
// the soft hyphen, direction marks and controls, the byte-order mark) take
// no room and go. `yonlu` tells whether explicit direction controls were
// among them.
std::string gorunen_yazi(std::string_view yazi, bool& yonlu) {
  std::string s;
  s.reserve(yazi.size());
  for (std::size_t i = 0; i < yazi.size();) {
    const std::size_t bas = i;
    const char32_t c = utf8_oku(yazi, i);
    if (yon_denetimi(c)) yonlu = true;
    if (c != GECERSIZ && g_unichar_type(static_cast<gunichar>(c)) == G_UNICODE_FORMAT) continue;
    s.append(yazi.substr(bas, i - bas));
  }
  return s;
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

std::optional<std::string> aldatici_hedef(std::string_view yazi_ham, std::string_view hedef) {
  hedef = kirp_gorunum(hedef);
  const bool mailto = onekli(hedef, "mailto:");
  std::optional<std::string> host;
  std::vector<std::string> adresler;
  // Whatever the text says, these targets ask: one that sets more than
  // the recipients it shows, or one read differently by a browser and by
  // a host check (backslashes, user information).
  bool farkli = false;
  bool birden_cok = false;  // more than one recipient, or copies
  if (mailto) {
    MailHedefi m = mail_hedefi(hedef);
    birden_cok = m.kopyali || m.adresler.size() > 1;
    adresler = std::move(m.adresler);
    farkli = m.fazlasi;
  } else if (auto w = web_adresi(hedef)) {
    host = w->host;
    farkli = w->supheli;
  }

  bool yonlu = false;
  const std::string gorunen = gorunen_yazi(yazi_ham, yonlu);
  const std::string_view yazi = gorunen;
  // Reordered text shows what it does not hold.
  if (yonlu && (mailto ? !adresler.empty() : host.has_value())) farkli = true;

  std::vector<std::string> gosterilen;  // the addresses the text names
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
    if (d->mail) {
      farkli = std::find(adresler.begin(), adresler.end(), d->deger) == adresler.end();
      gosterilen.push_back(d->deger);
    } else {
      farkli = !host || wwwsuz(*host) != wwwsuz(d->deger);
    }
  }
  // A text that names a recipient names them all: another address in the
  // target would get the message unseen. Words ("Bize yaz") stand for one.
  if (!farkli && !gosterilen.empty())
    for (const std::string& a : adresler)
      if (std::find(gosterilen.begin(), gosterilen.end(), a) == gosterilen.end()) farkli = true;
  if (!farkli && gosterilen.empty() && birden_cok) farkli = true;
  if (!farkli) return std::nullopt;

  std::string ad;
  for (const std::string& a : adresler) ad += (ad.empty() ? "" : ", ") + a;
  if (host && !host->empty()) ad = *host;
  if (ad.empty()) ad = std::string(hedef);
  return ad;
}

std::string acilacak_hedef(std::string_view hedef) {
  const std::string_view k = kirp_gorunum(hedef);
  if (!onekli(k, "mailto:")) return std::string(hedef);
  const std::size_t soru = k.find('?');
  if (soru == std::string_view::npos) return std::string(k);
  std::string s(k.substr(0, soru));
  const std::size_t diyez = k.find('#', soru);
  std::string_view sorgu =
      k.substr(soru + 1, diyez == std::string_view::npos ? std::string_view::npos : diyez - soru - 1);
  char ayrac = '?';
  while (!sorgu.empty()) {
    const std::size_t ve = sorgu.find('&');
    const std::string_view uye = sorgu.substr(0, ve);
    std::string ad = yuzde_coz(uye.substr(0, uye.find('=')));
    ascii_kucult(ad);
    if (!uye.empty() && !ad.starts_with("attach")) {
      s += ayrac;
      s.append(uye);
      ayrac = '&';
    }
    if (ve == std::string_view::npos) break;
    sorgu.remove_prefix(ve + 1);
  }
  if (diyez != std::string_view::npos) s.append(k.substr(diyez));
  return s;
}

}  // namespace vardelin::metin
