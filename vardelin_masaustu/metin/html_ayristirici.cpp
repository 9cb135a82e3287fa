// Written by hand after the HTML standard's tokenizer (data, tag, attribute,
// comment, raw-text, RCDATA and plain-text states). Libraries that parse HTML
// build a document tree and re-nest elements on the way (an unclosed <b> is
// reopened inside the next paragraph, a stray </b> vanishes), so they cannot
// give the converters the tags exactly as written, which is what the markup
// rules are defined on.
//
// Deliberate differences from the standard, for mail bodies:
// - "<![CDATA[...]]>" is skipped up to "]]>" (the standard ends it at the
//   first ">" outside SVG and MathML), so its content never shows as text;
// - <script> is plain raw text (no escaped "<!--" sub-states);
// - a self-closing <title/>, <textarea/>, <script/> ... does not start raw
//   text, so a stray one cannot swallow the rest of the body;
// - line breaks are not normalised: a carriage return reaches the converters,
//   which treat it as white space.
#include "vardelin_masaustu/metin/html_ayristirici.hpp"

#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/varlik.hpp"

#include <cstdint>

namespace vardelin::metin {

std::optional<std::string_view> HtmlEtiket::oznitelik(std::string_view ad_) const {
  for (auto it = oznitelikler.rbegin(); it != oznitelikler.rend(); ++it) {
    if (it->ad == ad_) {
      if (!it->deger) return std::nullopt;
      return std::string_view(*it->deger);
    }
  }
  return std::nullopt;
}

namespace {

constexpr std::size_t YOK = std::string_view::npos;
constexpr std::string_view YERINE = "\xEF\xBF\xBD";  // U+FFFD for a NUL byte

bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool harf(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool rakam(char c) { return c >= '0' && c <= '9'; }
bool alfanumerik(char c) { return harf(c) || rakam(c); }
char kucuk_harf(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool ayni_kucuk(std::string_view a, std::string_view kucuk_) {
  if (a.size() != kucuk_.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (kucuk_harf(a[i]) != kucuk_[i]) return false;
  }
  return true;
}

enum class Icerik { HTML, HAM, RCDATA, DUZ };

Icerik icerik_turu(std::string_view ad) {
  if (ad == "script" || ad == "style" || ad == "xmp" || ad == "iframe" || ad == "noembed" ||
      ad == "noframes")
    return Icerik::HAM;
  if (ad == "title" || ad == "textarea") return Icerik::RCDATA;
  if (ad == "plaintext") return Icerik::DUZ;
  return Icerik::HTML;
}

class Ayristirici {
 public:
  Ayristirici(std::string_view g, HtmlDinleyici& d) : g_(g), d_(d) {}

  void calis() {
    std::size_t i = 0;
    while (i < g_.size()) {
      if (icerik_ != Icerik::HTML) {
        i = ham_metin(i);
        continue;
      }
      std::size_t j = i;
      while (j < g_.size() && g_[j] != '<' && g_[j] != '&') ++j;
      metin_.append(g_.substr(i, j - i));
      if (j == g_.size()) break;
      if (g_[j] == '&') {
        i = referans(j, false, metin_);
      } else {
        std::size_t son = isaret(j);
        if (son == YOK) {
          metin_.push_back('<');
          i = j + 1;
        } else {
          i = son;
        }
      }
    }
    bosalt();
  }

 private:
  void bosalt() {
    if (!metin_.empty()) {
      d_.metin(metin_);
      metin_.clear();
    }
  }

  // The reference whose "&" is at amp, appended to hedef; returns the
  // position after it. Inside an attribute value a legacy name without ";"
  // followed by "=" or a letter or digit stays as written ("?a=1&copy=2").
  std::size_t referans(std::size_t amp, bool oznitelikte, std::string& hedef) {
    std::size_t p = amp + 1;
    if (p < g_.size() && g_[p] == '#') {
      std::size_t q = p + 1;
      bool onaltilik = q < g_.size() && (g_[q] == 'x' || g_[q] == 'X');
      if (onaltilik) ++q;
      std::size_t bas = q;
      std::uint32_t deger = 0;
      for (; q < g_.size(); ++q) {
        char c = g_[q];
        std::uint32_t r;
        if (rakam(c)) r = static_cast<std::uint32_t>(c - '0');
        else if (onaltilik && c >= 'a' && c <= 'f') r = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (onaltilik && c >= 'A' && c <= 'F') r = static_cast<std::uint32_t>(c - 'A' + 10);
        else break;
        deger = deger * (onaltilik ? 16 : 10) + r;
        if (deger > 0x10FFFF) deger = 0x110000;  // saturate: stays out of range
      }
      if (q == bas) {  // "&#" or "&#x" without digits is text
        hedef.append(g_.substr(amp, q - amp));
        return q;
      }
      if (q < g_.size() && g_[q] == ';') ++q;
      utf8_ekle(hedef, sayisal_varlik(deger));
      return q;
    }
    auto es = adli_varlik_bul(g_.substr(p));
    if (!es) {
      hedef.push_back('&');
      return p;
    }
    std::size_t son = p + es->uzunluk;
    if (oznitelikte && g_[son - 1] != ';' && son < g_.size() &&
        (g_[son] == '=' || alfanumerik(g_[son]))) {
      hedef.append(g_.substr(amp, son - amp));
    } else {
      hedef.append(es->karsilik);
    }
    return son;
  }

  // Markup starting with the "<" at j: returns the position after it, or
  // YOK when the "<" is text.
  std::size_t isaret(std::size_t j) {
    std::size_t k = j + 1;
    if (k >= g_.size()) return YOK;
    char c = g_[k];
    if (harf(c)) return etiket(k, false);
    if (c == '/') {
      if (k + 1 >= g_.size()) return YOK;
      char c2 = g_[k + 1];
      if (harf(c2)) return etiket(k + 1, true);
      bosalt();
      if (c2 == '>') return k + 2;  // "</>" is nothing at all
      return sonraki(">", k + 1);    // bogus comment
    }
    if (c == '?') {  // processing instruction: a bogus comment
      bosalt();
      return sonraki(">", k);
    }
    if (c == '!') {
      bosalt();
      std::string_view kalan = g_.substr(j);
      if (kalan.starts_with("<!--")) return yorum(j + 4);
      if (kalan.starts_with("<![CDATA[")) return sonraki("]]>", j + 9);
      if (kalan.size() >= 9 && ayni_kucuk(kalan.substr(2, 7), "doctype")) return sonraki(">", j + 9);
      return sonraki(">", k + 1);
    }
    return YOK;
  }

  // The position after the first `son` found from p, or the end.
  std::size_t sonraki(std::string_view son, std::size_t p) const {
    std::size_t f = g_.find(son, p);
    return f == YOK ? g_.size() : f + son.size();
  }

  // A comment whose text starts at p: it ends at "-->" (any number of
  // dashes before the ">"), "--!>", or at once for "<!-->" and "<!--->".
  std::size_t yorum(std::size_t p) const {
    std::string_view kalan = g_.substr(p);
    if (kalan.starts_with(">")) return p + 1;
    if (kalan.starts_with("->")) return p + 2;
    for (std::size_t e = g_.find('>', p); e != YOK; e = g_.find('>', e + 1)) {
      if (e >= p + 2 && g_[e - 1] == '-' && g_[e - 2] == '-') return e + 1;
      if (e >= p + 3 && g_[e - 1] == '!' && g_[e - 2] == '-' && g_[e - 3] == '-') return e + 1;
    }
    return g_.size();
  }

  // A tag whose name starts at p. Returns the position after its ">", or
  // the end of the body when it is unfinished (then it is dropped).
  std::size_t etiket(std::size_t p, bool bitis) {
    const std::size_t n = g_.size();
    etiket_.ad.clear();
    etiket_.oznitelikler.clear();
    p = ad_oku(etiket_.ad, p, false);
    bool kendinden = false;
    for (;;) {
      while (p < n && bosluk(g_[p])) ++p;
      if (p >= n) return n;
      char c = g_[p];
      if (c == '>') {
        ++p;
        break;
      }
      if (c == '/') {
        ++p;
        if (p >= n) return n;
        if (g_[p] == '>') {
          kendinden = true;
          ++p;
          break;
        }
        continue;
      }
      // An attribute name; a leading "=" belongs to it.
      auto& oz = etiket_.oznitelikler.emplace_back();
      if (c == '=') {
        oz.ad.push_back('=');
        ++p;
      }
      p = ad_oku(oz.ad, p, true);
      while (p < n && bosluk(g_[p])) ++p;
      if (p >= n) return n;
      if (g_[p] != '=') continue;
      ++p;
      while (p < n && bosluk(g_[p])) ++p;
      if (p >= n) return n;
      std::string& deger = oz.deger.emplace();
      char tirnak = g_[p];
      if (tirnak == '>') continue;  // "a=>": an empty value, then the tag ends
      if (tirnak == '"' || tirnak == '\'') {
        ++p;
        while (p < n && g_[p] != tirnak) p = deger_oku(deger, p, [tirnak](char z) { return z == tirnak; });
        if (p >= n) return n;
        ++p;
      } else {
        while (p < n && !bosluk(g_[p]) && g_[p] != '>')
          p = deger_oku(deger, p, [](char z) { return bosluk(z) || z == '>'; });
        if (p >= n) return n;
      }
    }
    bosalt();
    if (bitis) {
      d_.bitis(etiket_.ad);
    } else if (kendinden) {
      d_.kendinden_kapanan(etiket_);
    } else {
      d_.baslangic(etiket_);
      icerik_ = icerik_turu(etiket_.ad);
      if (icerik_ != Icerik::HTML) ham_ad_ = etiket_.ad;
    }
    return p;
  }

  // A tag or attribute name from p, lower-cased; returns where it ends.
  std::size_t ad_oku(std::string& ad, std::size_t p, bool oznitelik) const {
    std::size_t son = p;
    while (son < g_.size() && !bosluk(g_[son]) && g_[son] != '/' && g_[son] != '>' &&
           !(oznitelik && g_[son] == '='))
      ++son;
    std::size_t bas = ad.size();
    ad.append(g_.substr(p, son - p));
    for (std::size_t i = bas; i < ad.size(); ++i) {
      if (ad[i] == '\0') {
        ad.replace(i, 1, YERINE);
        i += YERINE.size() - 1;
      } else {
        ad[i] = kucuk_harf(ad[i]);
      }
    }
    return son;
  }

  // A run of an attribute value from p up to the first character that ends
  // it, a reference or a NUL; returns where the run stopped.
  template <typename Biter>
  std::size_t deger_oku(std::string& deger, std::size_t p, Biter biter) {
    char c = g_[p];
    if (c == '&') return referans(p, true, deger);
    if (c == '\0') {
      deger.append(YERINE);
      return p + 1;
    }
    std::size_t son = p;
    while (son < g_.size() && !biter(g_[son]) && g_[son] != '&' && g_[son] != '\0') ++son;
    deger.append(g_.substr(p, son - p));
    return son;
  }

  // Raw text, RCDATA or plain text from i: up to the end tag of the element
  // that opened it ("</name" followed by white space, "/" or ">").
  std::size_t ham_metin(std::size_t i) {
    std::size_t son = g_.size();
    if (icerik_ != Icerik::DUZ) {
      for (std::size_t f = g_.find("</", i); f != YOK; f = g_.find("</", f + 1)) {
        std::size_t a = f + 2, b = a + ham_ad_.size();
        if (b < g_.size() && ayni_kucuk(g_.substr(a, ham_ad_.size()), ham_ad_) &&
            (bosluk(g_[b]) || g_[b] == '/' || g_[b] == '>')) {
          son = f;
          break;
        }
      }
    }
    const bool referansli = icerik_ == Icerik::RCDATA;
    for (std::size_t p = i; p < son;) {
      std::size_t q = p;
      while (q < son && g_[q] != '\0' && !(referansli && g_[q] == '&')) ++q;
      metin_.append(g_.substr(p, q - p));
      if (q == son) break;
      if (g_[q] == '&') {
        p = referans(q, false, metin_);
      } else {
        metin_.append(YERINE);
        p = q + 1;
      }
    }
    if (son == g_.size()) return son;
    icerik_ = Icerik::HTML;
    return etiket(son + 2, true);
  }

  std::string_view g_;
  HtmlDinleyici& d_;
  std::string metin_;
  HtmlEtiket etiket_;
  Icerik icerik_ = Icerik::HTML;
  std::string ham_ad_;
};

}  // namespace

void html_ayristir(std::string_view govde, HtmlDinleyici& dinleyici) {
  Ayristirici(govde, dinleyici).calis();
}

}  // namespace vardelin::metin
