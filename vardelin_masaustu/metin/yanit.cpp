#include "vardelin_masaustu/metin/yanit.hpp"

#include <algorithm>
#include <initializer_list>

#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/satir.hpp"

namespace vardelin::metin {

namespace {

// One letter of a prefix word, given in lower-case ASCII. Case is ignored
// letter by letter rather than by lower-casing the subject, since "i" must
// also take the Turkish İ and ı, which no case mapping turns into "i".
bool _harf_uyar(char32_t c, char32_t harf) {
  if (harf == U'i' && (c == U'I' || c == 0x130 || c == 0x131)) return true;
  if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
  return c == harf;
}

// Whether the subject begins, at its first character, with one of the words
// directly followed by ":".
bool _onekli(std::string_view konu, std::initializer_list<std::u32string_view> sozcukler) {
  for (const auto sozcuk : sozcukler) {
    std::size_t i = 0;
    bool uydu = true;
    for (const char32_t harf : sozcuk) {
      if (i >= konu.size() || !_harf_uyar(utf8_oku(konu, i), harf)) {
        uydu = false;
        break;
      }
    }
    if (uydu && i < konu.size() && konu[i] == ':') return true;
  }
  return false;
}

// Line ends of the quotation: "\r\n" and each of these alone.
bool _satir_sonu(char32_t c) {
  switch (c) {
    case U'\n':
    case U'\r':
    case 0x0B:
    case 0x0C:
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x85:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

bool _adres_harfi(char32_t c) { return c != U'@' && c != U',' && c != U';' && !bosluk_mu(c) && !gorunmez_mi(c); }

// A character that would make the piece read otherwise than it is sent: an
// invisible one in the address, a direction control anywhere (in the name
// it reorders the address shown after it).
bool _yaniltici(std::string_view parca, std::string_view adres) {
  for (std::size_t i = 0; i < adres.size();)
    if (gorunmez_mi(utf8_oku(adres, i))) return true;
  for (std::size_t i = 0; i < parca.size();)
    if (yon_isareti(utf8_oku(parca, i))) return true;
  return false;
}

}  // namespace

std::string tek_satir_konu(std::string_view konu) {
  std::string s;
  s.reserve(konu.size());
  bool denetimde = false;
  for (std::size_t i = 0; i < konu.size();) {
    const std::size_t bas = i;
    const char32_t c = utf8_oku(konu, i);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
      if (!denetimde) s += ' ';
      denetimde = true;
      continue;
    }
    denetimde = false;
    s.append(konu.substr(bas, i - bas));
  }
  return s;
}

std::string yanit_konusu(std::string_view konu_ham) {
  const std::string konu = tek_satir_konu(konu_ham);
  if (_onekli(konu, {U"ynt", U"re"})) return konu;
  return std::string(YANIT_ONEKI).append(konu);
}

std::string ilet_konusu(std::string_view konu_ham) {
  const std::string konu = tek_satir_konu(konu_ham);
  if (_onekli(konu, {U"ilt", U"fw", U"fwd", U"i\u0307lt"})) return konu;
  return std::string(ILET_ONEKI).append(konu);
}

std::string alinti(std::string_view govde) {
  const std::string_view metin = kirp_gorunum(govde);
  if (metin.empty()) return {};
  std::string s = "> ";
  for (std::size_t i = 0; i < metin.size();) {
    const std::size_t bas = i;
    const char32_t c = utf8_oku(metin, i);
    if (!_satir_sonu(c)) {
      s.append(metin.substr(bas, i - bas));
      continue;
    }
    if (c == U'\r' && i < metin.size() && metin[i] == '\n') ++i;
    s += "\n> ";
  }
  return s;
}

std::string yanit_alicisi(const Json& kayit) {
  const std::string yanit_adresi = yazi(kayit, "reply_to");
  // A blank reply_to counts as absent: it would leave the reply without a
  // recipient.
  if (!kirp_gorunum(yanit_adresi).empty()) return adres(yanit_adresi).adres;
  return adres(yazi(kayit, "from")).adres;
}

std::string tumune_cc(const Json& kayit, std::string_view alici, std::string_view ben) {
  const std::string ben_kucuk = kucuk(ben);
  const std::string alici_kucuk = kucuk(alici);
  std::vector<std::string> adresler;
  // The commas inside quoted names do not split: a name written "Surname,
  // Name" would otherwise give a piece that is no address at all.
  for (const auto& parca : adres_listesi(yazi(kayit, "to") + "," + yazi(kayit, "cc"))) {
    std::string a = adres(parca).adres;
    if (a.empty()) continue;
    const std::string k = kucuk(a);
    if (k == ben_kucuk || k == alici_kucuk) continue;
    if (std::find(adresler.begin(), adresler.end(), a) == adresler.end()) adresler.push_back(std::move(a));
  }
  std::string s;
  for (const auto& a : adresler) {
    if (!s.empty()) s += ", ";
    s += a;
  }
  return s;
}

Taslak yanit_taslagi(const Json& kayit, YanitTuru tur, std::string_view ben, GTimeZone* yerel) {
  const std::string konu = yazi(kayit, "subject");
  const std::string govde = yazi(kayit, "body");
  const std::string gun = tarih(yazi(kayit, "date"), true, std::nullopt, yerel);
  const std::string kimden = yazi(kayit, "from");
  Taslak t;
  if (tur == YanitTuru::ilet) {
    t.konu = ilet_konusu(konu);
    t.govde = "\n\n";
    t.govde.append(ILETILEN_CIZGISI);
    t.govde +=
        "\nKimden: " + kimden + "\nTarih: " + gun + "\nKonu: " + konu + "\nKime: " + yazi(kayit, "to") + "\n\n" + govde;
    return t;
  }
  t.konu = yanit_konusu(konu);
  t.kime = yanit_alicisi(kayit);
  if (tur == YanitTuru::tumu) t.cc = tumune_cc(kayit, t.kime, ben);
  t.govde = "\n\n" + gun + " tarihinde " + adres(kimden).ad + " şunu yazdı:\n" + alinti(govde);
  t.yanit_kimligi = yazi(kayit, "message_id");
  return t;
}

// Matched by hand: the white space of this pattern is the fixed set of
// bosluk_mu, which no regular expression library's \s reproduces exactly.
bool AdresKalibi::operator()(std::string_view metin) const {
  const std::size_t at = metin.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  bool nokta = false;
  const std::string_view alan = metin.substr(at + 1);
  for (std::size_t i = 0; i < metin.size();) {
    const std::size_t bas = i;
    if (!_adres_harfi(utf8_oku(metin, i)) && bas != at) return false;
  }
  // A "." with a character on each side: neither the domain's first nor its
  // last byte (every other character is at least one byte).
  for (std::size_t i = 1; i + 1 < alan.size(); ++i) nokta = nokta || alan[i] == '.';
  return nokta;
}

AdresDenetimi adresler_gecerli(std::string_view metin) {
  AdresDenetimi d;
  std::size_t bas = 0;
  while (bas <= metin.size()) {
    const std::size_t son = std::min(metin.find_first_of(",;", bas), metin.size());
    const std::string_view parca = kirp_gorunum(metin.substr(bas, son - bas));
    bas = son + 1;
    if (parca.empty()) continue;
    d.parcalar.emplace_back(parca);
    std::string_view denenen = parca;
    if (parca.back() == '>' && parca.size() >= 3) {
      // The last "<" that leaves at least one character before the final ">".
      const std::size_t ac = parca.rfind('<', parca.size() - 3);
      if (ac != std::string_view::npos) denenen = parca.substr(ac + 1, parca.size() - ac - 2);
    }
    if (_yaniltici(parca, denenen)) d.gorunmez = true;
    if (!ADRES(denenen) || d.gorunmez) d.gecerli = false;
  }
  return d;
}

}  // namespace vardelin::metin
