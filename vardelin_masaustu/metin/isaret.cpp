// The converters behind html_isaretle and html_metin. Each call builds a
// fresh converter that receives the tokenizer's events; no state survives
// between calls.
#include "vardelin_masaustu/metin/isaret.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/html_ayristirici.hpp"
#include "vardelin_masaustu/metin/resim.hpp"

namespace vardelin::metin {

namespace {

using namespace std::string_view_literals;

// Tables of the HTML-to-markup converter.
constexpr std::string_view ATLA[] = {"head", "style", "title", "script"};
constexpr std::string_view BLOK[] = {"p", "br", "hr", "ol", "tr", "ul", "div", "table", "blockquote"};
struct EtiketKarsiligi {
  std::string_view html, isaret;
};
constexpr EtiketKarsiligi ETIKET[] = {{"b", "b"},         {"strong", "b"}, {"i", "i"},     {"em", "i"},
                                      {"u", "u"},         {"ins", "u"},    {"s", "s"},     {"strike", "s"},
                                      {"del", "s"},       {"code", "tt"},  {"tt", "tt"},   {"pre", "tt"},
                                      {"small", "small"}, {"big", "big"},  {"sub", "sub"}, {"sup", "sup"}};

// Every element name the markup can hold.
constexpr std::string_view ISARET_ADLARI[] = {"b", "i", "u", "s", "tt", "small", "big", "sub", "sup", "a"};

// Block elements of the plain-text converter: li and h1..h4 are blocks here,
// hr, h5 and h6 are not.
constexpr std::string_view DUZ_BLOK[] = {"p",  "br", "h1", "h2",  "h3",    "h4",        "li",
                                         "ol", "tr", "ul", "div", "table", "blockquote"};

template <std::size_t N>
bool icinde(const std::string_view (&tablo)[N], std::string_view ad) {
  return std::find(std::begin(tablo), std::end(tablo), ad) != std::end(tablo);
}

bool baslik(std::string_view ad) { return ad.size() == 2 && ad[0] == 'h' && ad[1] >= '1' && ad[1] <= '6'; }

bool hucre(std::string_view ad) { return ad == "td" || ad == "th"; }

// A table cell starts after a tab, so that the text of neighbouring cells
// does not run together ("Fiyat320 TL"); the blanks of the source before it
// go. A tab that starts a line is dropped at the end with the other white
// space next to line feeds, so rows stay lines.
void hucre_ayir(std::string& h) {
  while (!h.empty() && h.back() == ' ') h.pop_back();
  h.push_back('\t');
}

// The text without the blank that the source put right after a cell's tab.
std::string_view hucre_basi(const std::string& h, std::string_view s) {
  return (!h.empty() && h.back() == '\t' && s.starts_with(' ')) ? s.substr(1) : s;
}

std::optional<std::string_view> etiket_karsiligi(std::string_view ad) {
  for (const auto& e : ETIKET) {
    if (e.html == ad) return e.isaret;
  }
  return std::nullopt;
}

// Escapes for markup text; attribute values also need both quote marks.
void kacis(std::string& h, std::string_view s, bool oznitelik) {
  std::size_t yaz = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::string_view yerine;
    switch (s[i]) {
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
      case '\'':
        yerine = oznitelik ? "&#x27;" : "";
        break;
      default:
        break;
    }
    if (yerine.empty()) continue;
    h.append(s.substr(yaz, i - yaz));
    h.append(yerine);
    yaz = i + 1;
  }
  h.append(s.substr(yaz));
}

void metin_kacis(std::string& h, std::string_view s) { kacis(h, s, false); }
void oznitelik_kacis(std::string& h, std::string_view s) { kacis(h, s, true); }

// The dim stand-in for an image that is not shown: its alt text in
// brackets; nothing for an image without one.
void resim_yer_tutucu(std::string& h, std::string_view alt) {
  if (alt.empty()) return;
  h.append("<span fgalpha=\"55%\">[");
  metin_kacis(h, alt);
  h.append("]</span>");
}

void link_yaz(std::string& h, std::string_view hedef) {
  h.append("<a href=\"");
  oznitelik_kacis(h, hedef);
  h.append("\">");
}

bool adres_harfi(char32_t c) {
  return !bosluk_mu(c) && c != '<' && c != '>' && c != '(' && c != ')' && c != '"' && c != '\'';
}

bool sondan_kesilir(char c) { return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?'; }

void isaretle_ekle(std::string& h, std::string_view s) {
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
void daralt(std::string& h, std::string_view s, Bosluk bosluk) {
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
void sonuclandir(std::string& s) {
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

bool http_ile_baslar_mi(std::string_view s) {
  // ASCII case-insensitive: "HTTPS://X" is as good a target as "https://x".
  for (std::string_view on : {"http:"sv, "https:"sv, "mailto:"sv}) {
    if (s.size() >= on.size() && std::equal(on.begin(), on.end(), s.begin(), [](char a, char b) {
          return a == ((b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : b);
        }))
      return true;
  }
  return false;
}

// HTML to markup.
class Isaretle final : public HtmlDinleyici {
 public:
  // The markup is rarely longer than the body: one allocation, no regrowth.
  // With a document, pictures of the message itself leave their place
  // (U+FFFC) and are listed there, and the other images are counted.
  Isaretle(std::size_t tahmin, GovdeBelgesi* belge) : belge_(belge) { parcalar_.reserve(tahmin); }

  void baslangic(const HtmlEtiket& e) override {
    std::string_view ad = e.ad;
    if (icinde(ATLA, ad)) {
      ++atla_;
      return;
    }
    if (icinde(BLOK, ad) || baslik(ad)) parcalar_.push_back('\n');
    if (ad == "li") parcalar_.append("\n\u2022 ");
    if (hucre(ad)) hucre_ayir(parcalar_);
    if (ad == "img") return resim(e);
    if (auto k = etiket_karsiligi(ad)) {
      _ac(*k);
    } else if (baslik(ad)) {
      _ac("b");
      _ac("big");
    } else if (ad == "a" && !link_) {
      std::string_view hedef = kirp_gorunum(e.oznitelik("href").value_or(""));
      if (http_ile_baslar_mi(hedef)) {
        link_yaz(parcalar_, hedef);
        yigin_.push_back("a");
        ++acik_[sira("a")];
        link_ = true;
      }
    }
  }

  void kendinden_kapanan(const HtmlEtiket& e) override {
    if (e.ad == "br" || e.ad == "hr") parcalar_.push_back('\n');
    if (e.ad == "img") resim(e);
  }

  void bitis(std::string_view ad) override {
    if (icinde(ATLA, ad)) {
      if (atla_ > 0) --atla_;
      return;
    }
    if (auto k = etiket_karsiligi(ad)) {
      _kapat(*k);
    } else if (baslik(ad)) {
      _kapat("b");
    } else if (ad == "a" && link_) {
      _kapat("a");
      link_ = false;
    }
    if (icinde(BLOK, ad) || baslik(ad)) parcalar_.push_back('\n');
  }

  void metin(std::string_view s) override {
    if (atla_ > 0) return;
    gecici_.clear();
    daralt(gecici_, s,
           [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n'; });
    resim_yerlerini_sil(gecici_);
    const std::string_view parca = hucre_basi(parcalar_, gecici_);
    if (link_)
      metin_kacis(parcalar_, parca);
    else
      isaretle_ekle(parcalar_, parca);
  }

  std::string sonuc() {
    while (!yigin_.empty()) {
      kapanis_yaz(yigin_.back());
      yigin_.pop_back();
    }
    sonuclandir(parcalar_);
    return std::move(parcalar_);
  }

 private:
  void _ac(std::string_view ad) {
    parcalar_.push_back('<');
    parcalar_.append(ad);
    parcalar_.push_back('>');
    yigin_.push_back(ad);
    ++acik_[sira(ad)];
  }

  // Closes every element opened since the last one called ad, and that one;
  // they are not reopened. The count per name keeps a stray end tag from
  // searching the whole stack (a body of many <b> and </i> would otherwise
  // take quadratic time).
  void _kapat(std::string_view ad) {
    if (acik_[sira(ad)] == 0) return;
    for (;;) {
      std::string_view ust = yigin_.back();
      kapanis_yaz(ust);
      yigin_.pop_back();
      --acik_[sira(ust)];
      if (ust == ad) return;
    }
  }

  // The place of a markup element name in ISARET_ADLARI.
  static std::size_t sira(std::string_view ad) {
    return static_cast<std::size_t>(std::find(std::begin(ISARET_ADLARI), std::end(ISARET_ADLARI), ad) -
                                    std::begin(ISARET_ADLARI));
  }

  void resim(const HtmlEtiket& e) {
    if (atla_ > 0) return;
    const ResimEtiketi r = resim_etiketi(e);
    if (r.kendinden && belge_) {
      parcalar_.append(RESIM_YERI);
      belge_->resimler.push_back(r.resim);
      return;
    }
    if (r.iz_pikseli) return;
    if (!r.kendinden && belge_) ++belge_->yuklenmeyen_resim;
    resim_yer_tutucu(parcalar_, r.resim.alt);
  }

  void kapanis_yaz(std::string_view ad) {
    parcalar_.append("</");
    parcalar_.append(ad);
    parcalar_.push_back('>');
  }

  std::string parcalar_;  // the output pieces, already joined
  std::vector<std::string_view> yigin_;
  std::array<std::size_t, std::size(ISARET_ADLARI) + 1> acik_{};  // open elements per name
  int atla_ = 0;
  bool link_ = false;
  std::string gecici_;
  GovdeBelgesi* belge_;
};

// HTML to plain text.
class Duzlestir final : public HtmlDinleyici {
 public:
  explicit Duzlestir(std::size_t tahmin) { cikti_.reserve(tahmin); }

  void baslangic(const HtmlEtiket& e) override {
    if (icinde(ATLA, e.ad))
      ++atla_;
    else if (icinde(DUZ_BLOK, e.ad))
      parca("\n");
    if (e.ad == "li") parca("\u2022 ");
    if (hucre(e.ad)) {
      hucre_ayir(cikti_);
      while (!baslar_.empty() && baslar_.back() >= cikti_.size()) baslar_.pop_back();
      baslar_.push_back(cikti_.size() - 1);
    }
    if (e.ad == "a") {
      auto hedef = e.oznitelik("href");
      link_ = hedef ? std::optional<std::string>(*hedef) : std::nullopt;
    }
  }

  void kendinden_kapanan(const HtmlEtiket& e) override {
    baslangic(e);
    bitis(e.ad);
  }

  void bitis(std::string_view ad) override {
    if (icinde(ATLA, ad)) {
      if (atla_ > 0) --atla_;
    } else if (icinde(DUZ_BLOK, ad)) {
      parca("\n");
    }
    if (ad == "a") {
      // A target already spelled out in the anchor's text is not repeated.
      if (link_ && link_->starts_with("http") && son_parcalar(3).find(*link_) == std::string_view::npos)
        parca(" (" + *link_ + ")");
      link_.reset();
    }
  }

  void metin(std::string_view s) override {
    if (atla_ > 0) return;
    baslar_.push_back(cikti_.size());
    gecici_.clear();
    daralt(gecici_, s, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; });
    cikti_.append(hucre_basi(cikti_, gecici_));
  }

  std::string sonuc() {
    sonuclandir(cikti_);
    return std::move(cikti_);
  }

 private:
  void parca(std::string_view s) {
    baslar_.push_back(cikti_.size());
    cikti_.append(s);
  }

  std::string_view son_parcalar(std::size_t n) const {
    if (baslar_.empty()) return {};
    std::size_t bas = baslar_[baslar_.size() - std::min(n, baslar_.size())];
    return std::string_view(cikti_).substr(bas);
  }

  std::string cikti_;                // the pieces, joined as they come
  std::vector<std::size_t> baslar_;  // where each piece starts in cikti_
  int atla_ = 0;
  std::optional<std::string> link_;
  std::string gecici_;
};

}  // namespace

std::string isaretle(std::string_view metin) {
  std::string h;
  h.reserve(metin.size() + metin.size() / 8);
  isaretle_ekle(h, metin);
  return h;
}

std::string html_isaretle(std::string_view govde) {
  Isaretle donusturucu(govde.size(), nullptr);
  html_ayristir(govde, donusturucu);
  return donusturucu.sonuc();
}

GovdeBelgesi html_belgesi(std::string_view govde, const BelgeAyari&) {
  GovdeBelgesi b;
  Isaretle donusturucu(govde.size(), &b);
  html_ayristir(govde, donusturucu);
  b.bloklar.push_back(Blok{.isaret = donusturucu.sonuc()});
  return b;
}

GovdeBelgesi isaret_belgesi(std::string isaret) {
  GovdeBelgesi b;
  resim_yerlerini_sil(isaret);
  b.bloklar.push_back(Blok{.isaret = std::move(isaret)});
  return b;
}

std::string belge_isareti(const GovdeBelgesi& belge) {
  std::string h;
  for (const Blok& b : belge.bloklar) {
    if (!h.empty()) h.append(static_cast<std::size_t>(b.once), '\n');
    h.append(b.isaret);
  }
  return h;
}

std::string html_metin(std::string_view govde) {
  Duzlestir donusturucu(govde.size());
  html_ayristir(govde, donusturucu);
  return donusturucu.sonuc();
}

std::string linkleri_cikar(std::string_view s) {
  auto kelime_harfi = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  std::string h;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t p = s.find('<', i);
    if (p == std::string_view::npos) break;
    std::size_t a = p + 1;
    if (a < s.size() && s[a] == '/') ++a;
    std::size_t kapanis = std::string_view::npos;
    if (a < s.size() && s[a] == 'a' && !(a + 1 < s.size() && kelime_harfi(s[a + 1]))) kapanis = s.find('>', a);
    if (kapanis != std::string_view::npos) {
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

}  // namespace vardelin::metin
