// One mailbox out of a header value. The parser is written here because the
// rule is stricter than what mail libraries accept: exactly one mailbox (a
// group with one member counts), unbalanced parentheses and domain literals
// refused, comments as the name when there is no phrase. Non-ASCII text is
// taken as atom text, as internationalised mail allows.
#include <glib.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

namespace {

struct Kutu {
  std::string ifade;  // the phrase, words joined as they stood
  bool ifade_var = false;
  std::string adres;
  std::vector<std::string> yorumlar;
};

class Ayristirici {
 public:
  explicit Ayristirici(std::string_view s) : s_(s) {}

  // The one mailbox of an address list, or nothing.
  std::optional<Kutu> tek_kutu() {
    std::vector<Kutu> kutular;
    for (;;) {
      if (!adres_ogesi(kutular)) return std::nullopt;
      if (!cfws()) return std::nullopt;
      if (bitti()) break;
      if (s_[i_] != ',') return std::nullopt;
      ++i_;
    }
    if (kutular.size() != 1) return std::nullopt;
    return std::move(kutular[0]);
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
  std::vector<std::string>* yorum_hedefi_ = nullptr;
  bool bosluk_oldu_ = false;  // CFWS was skipped by the last cfws()

  bool bitti() const { return i_ >= s_.size(); }

  static bool atom_harfi_mi(unsigned char c) {
    if (c >= 0x80) return true;
    if (c <= 0x20 || c == 0x7F) return false;
    return std::string_view("()<>[]:;@\\,.\"").find(static_cast<char>(c)) == std::string_view::npos;
  }

  static bool fws_mi(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // A quoted pair: the backslash and one whole character after it.
  bool kacis(std::string& hedef) {
    ++i_;
    if (bitti()) return false;
    std::size_t bas = i_;
    utf8_oku(s_, i_);
    hedef.append(s_.substr(bas, i_ - bas));
    return true;
  }

  bool yorum(std::string& metin) {
    ++i_;  // "("
    int derinlik = 1;
    while (!bitti()) {
      char c = s_[i_];
      if (c == '\\') {
        if (!kacis(metin)) return false;
        continue;
      }
      if (c == '(') {
        ++derinlik;
      } else if (c == ')' && --derinlik == 0) {
        ++i_;
        return true;
      }
      metin += c;
      ++i_;
    }
    return false;  // unbalanced
  }

  // Skips folding white space and comments; false on an unclosed comment.
  bool cfws() {
    bosluk_oldu_ = false;
    while (!bitti()) {
      if (fws_mi(s_[i_])) {
        ++i_;
      } else if (s_[i_] == '(') {
        std::string metin;
        if (!yorum(metin)) return false;
        if (yorum_hedefi_) yorum_hedefi_->push_back(std::move(metin));
      } else {
        break;
      }
      bosluk_oldu_ = true;
    }
    return true;
  }

  std::optional<std::string> atom() {
    std::size_t bas = i_;
    while (!bitti() && atom_harfi_mi(static_cast<unsigned char>(s_[i_]))) ++i_;
    if (i_ == bas) return std::nullopt;
    return std::string(s_.substr(bas, i_ - bas));
  }

  // A quoted string; `ham` keeps its quotes and escapes (for a local part).
  std::optional<std::string> tirnakli(bool ham) {
    std::size_t bas = i_;
    ++i_;
    std::string metin;
    while (!bitti()) {
      char c = s_[i_];
      if (c == '"') {
        ++i_;
        if (ham) return std::string(s_.substr(bas, i_ - bas));
        return metin;
      }
      if (c == '\\') {
        if (!kacis(metin)) return std::nullopt;
        continue;
      }
      if (c == '\r' || c == '\n') {  // folding inside the quotes
        ++i_;
        continue;
      }
      metin += c;
      ++i_;
    }
    return std::nullopt;
  }

  // A phrase: words and (as old mail writes "John Q. Public") dots.
  bool ifade(Kutu& k) {
    bool ilk = true;
    for (;;) {
      std::size_t geri = i_;
      bool bosluk = bosluk_oldu_;
      std::optional<std::string> soz;
      if (!bitti() && s_[i_] == '"') {
        soz = tirnakli(false);
        if (!soz) return false;
      } else if (!bitti() && s_[i_] == '.' && !ilk) {
        ++i_;
        soz = ".";
      } else {
        soz = atom();
      }
      if (!soz) {
        i_ = geri;
        return !ilk;
      }
      if (!ilk && bosluk) k.ifade += ' ';
      k.ifade += *soz;
      ilk = false;
      if (!cfws()) return false;
    }
  }

  // local-part ["@" domain]; a single word without "@" is an address too.
  std::optional<std::string> adres_ozu() {
    std::string adres;
    if (!bitti() && s_[i_] == '"') {
      auto t = tirnakli(true);
      if (!t) return std::nullopt;
      adres = *t;
    } else {
      auto a = nokta_atom();
      if (!a) return std::nullopt;
      adres = *a;
    }
    if (!cfws()) return std::nullopt;
    if (bitti() || s_[i_] != '@') return adres;
    ++i_;
    if (!cfws()) return std::nullopt;
    if (!bitti() && s_[i_] == '[') return std::nullopt;  // domain literal
    auto alan = nokta_atom();
    if (!alan) return std::nullopt;
    if (!cfws()) return std::nullopt;
    return adres + "@" + *alan;
  }

  std::optional<std::string> nokta_atom() {
    auto a = atom();
    if (!a) return std::nullopt;
    std::string sonuc = *a;
    while (!bitti() && s_[i_] == '.') {
      ++i_;
      auto b = atom();
      if (!b) return std::nullopt;
      sonuc += "." + *b;
    }
    return sonuc;
  }

  bool acili_adres(Kutu& k) {
    ++i_;  // "<"
    if (!cfws()) return false;
    auto a = adres_ozu();
    if (!a || bitti() || s_[i_] != '>') return false;
    ++i_;
    k.adres = std::move(*a);
    return true;
  }

  // One mailbox from the current position, with the white space before it.
  // Comments met on the way are collected: without a phrase they are the name.
  std::optional<Kutu> kutu() {
    Kutu k;
    struct Hedef {
      std::vector<std::string>*& p;
      ~Hedef() { p = nullptr; }
    } hedef{yorum_hedefi_};
    yorum_hedefi_ = &k.yorumlar;
    if (!cfws()) return std::nullopt;
    std::size_t bas = i_;
    std::size_t yorum_sayisi = k.yorumlar.size();
    if (ifade(k) && !bitti() && s_[i_] == '<') {
      k.ifade_var = true;
    } else {  // no phrase: read again as an address
      i_ = bas;
      k.ifade.clear();
      k.yorumlar.resize(yorum_sayisi);
    }
    if (!bitti() && s_[i_] == '<') {
      if (!acili_adres(k)) return std::nullopt;
    } else {
      auto a = adres_ozu();
      if (!a) return std::nullopt;
      k.adres = std::move(*a);
    }
    if (!cfws()) return std::nullopt;
    return k;
  }

  // A mailbox or a group; mailboxes found are added to `kutular`.
  bool adres_ogesi(std::vector<Kutu>& kutular) {
    std::size_t bas = i_;
    if (!cfws()) return false;
    Kutu etiket;
    if (ifade(etiket) && !bitti() && s_[i_] == ':') {
      ++i_;
      std::size_t onceki = kutular.size();
      for (;;) {
        std::size_t uye = i_;
        if (!cfws() || bitti()) return false;
        if (s_[i_] == ';') break;
        i_ = uye;
        auto k = kutu();
        if (!k) return false;
        kutular.push_back(std::move(*k));
        if (!bitti() && s_[i_] == ',') {
          ++i_;
        } else if (bitti() || s_[i_] != ';') {
          return false;
        }
      }
      ++i_;  // ";"
      return kutular.size() > onceki;  // a group without members holds no mailbox
    }
    i_ = bas;
    auto k = kutu();
    if (!k) return false;
    kutular.push_back(std::move(*k));
    return true;
  }
};

std::string_view kirp_tirnak(std::string_view s) {
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  return s;
}

}  // namespace

Adres adres(std::string_view deger) {
  std::string cozulmus = _coz(deger);
  Ayristirici a(cozulmus);
  std::string ad;
  std::string adr;
  if (auto k = a.tek_kutu(); k && k->adres.find('[') == std::string::npos) {
    adr = std::move(k->adres);
    if (k->ifade_var) {
      ad = std::move(k->ifade);
    } else {
      for (const auto& y : k->yorumlar) {
        if (!ad.empty()) ad += ' ';
        ad += y;
      }
    }
  }
  if (adr.empty()) adr = kirp(deger);
  ad = std::string(kirp_tirnak(kirp_gorunum(ad)));
  if (ad.empty()) ad = adr.substr(0, adr.find('@'));
  return {std::move(ad), std::move(adr)};
}

}  // namespace vardelin::metin
