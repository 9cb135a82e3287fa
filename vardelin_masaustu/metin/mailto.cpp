#include "vardelin_masaustu/metin/mailto.hpp"

#include <glib.h>

#include <string>
#include <vector>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {
namespace {

// Percent-decoding; a "%" not followed by two hex digits stays as it is.
std::string coz(std::string_view s) {
  const std::string c = yuzde_kodunu_coz(s);
  gchar* gecerli = g_utf8_make_valid(c.data(), static_cast<gssize>(c.size()));
  std::string sonuc = gecerli;
  g_free(gecerli);
  return sonuc;
}

// A header field's value on one line: control characters (line ends
// included) become blanks, then the value is trimmed.
std::string tek_satir(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return kirp(s);
}

// The body's line ends (CRLF, as RFC 6068 writes them, or a lone CR or LF) as "\n".
std::string govde_satirlari(const std::string& s) {
  std::string g;
  g.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      g += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      g += s[i];
    }
  }
  return g;
}

void adres_ekle(std::string& alan, const std::string& ham) {
  // One field may already hold several addresses: each is kept, trimmed.
  // Invisible characters go before anything else: a direction control in a
  // recipient would show the field in another order than it is sent.
  std::size_t bas = 0;
  const std::string deger = kirp(gorunmezsiz(tek_satir(ham)));
  while (bas <= deger.size()) {
    std::size_t son = deger.find(',', bas);
    if (son == std::string::npos) son = deger.size();
    const std::string tek = kirp(std::string_view(deger).substr(bas, son - bas));
    if (!tek.empty()) {
      if (!alan.empty()) alan += ", ";
      alan += tek;
    }
    bas = son + 1;
  }
}

}  // namespace

std::optional<Taslak> mailto_coz(std::string_view adres) {
  constexpr std::string_view SEMA = "mailto:";
  if (adres.size() < SEMA.size() || kucuk(adres.substr(0, SEMA.size())) != SEMA) return std::nullopt;
  adres.remove_prefix(SEMA.size());
  Taslak t;
  const std::size_t soru = adres.find('?');
  adres_ekle(t.kime, coz(adres.substr(0, soru)));
  if (soru == std::string_view::npos) return t;
  bool konu_var = false, govde_var = false;
  std::string_view alanlar = adres.substr(soru + 1);
  while (!alanlar.empty()) {
    const std::size_t ve = alanlar.find('&');
    const std::string_view alan = alanlar.substr(0, ve);
    alanlar = ve == std::string_view::npos ? std::string_view{} : alanlar.substr(ve + 1);
    const std::size_t esit = alan.find('=');
    if (esit == std::string_view::npos) continue;
    const std::string ad = kucuk(coz(alan.substr(0, esit)));
    const std::string deger = coz(alan.substr(esit + 1));
    if (ad == "to") {
      adres_ekle(t.kime, deger);
    } else if (ad == "cc") {
      adres_ekle(t.cc, deger);
    } else if (ad == "bcc") {
      adres_ekle(t.bcc, deger);
    } else if (ad == "subject" && !konu_var) {
      t.konu = tek_satir(deger);
      konu_var = true;
    } else if (ad == "body" && !govde_var) {
      t.govde = govde_satirlari(deger);
      govde_var = true;
    }
  }
  return t;
}

}  // namespace vardelin::metin
