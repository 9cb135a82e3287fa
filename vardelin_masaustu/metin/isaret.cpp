// The plain-text converter behind html_metin, and the linking of plain
// text. Each call builds a fresh converter that receives the tokenizer's
// events; no state survives between calls.
#include "vardelin_masaustu/metin/isaret.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/html_ayristirici.hpp"
#include "vardelin_masaustu/metin/isaret_ic.hpp"
#include "vardelin_masaustu/metin/resim.hpp"

namespace vardelin::metin {

namespace {

using namespace isaret_ic;

// HTML to plain text.
class Duzlestir final : public HtmlDinleyici {
 public:
  explicit Duzlestir(std::size_t tahmin) { cikti_.reserve(tahmin); }

  // Skipped elements only raise a counter, so tags inside them are still handled and only their
  // text is left out.
  void baslangic(const HtmlEtiket& e) override {
    if (icinde(ATLA, e.ad))
      ++atla_;
    else if (icinde(DUZ_BLOK, e.ad))
      parca("\n");
    if (e.ad == "li") parca("\u2022 ");
    if (hucre(e.ad)) {
      // hucre_ayir may strip blanks that earlier pieces consisted of, so starts at or past the new
      // end are dropped first. A start beyond the end would make substr in son_parcalar throw.
      hucre_ayir(cikti_);
      while (!baslar_.empty() && baslar_.back() >= cikti_.size()) baslar_.pop_back();
      baslar_.push_back(cikti_.size() - 1);
    }
    if (e.ad == "a") {
      auto hedef = e.oznitelik("href");
      link_ = hedef ? std::optional<std::string>(*hedef) : std::nullopt;
    }
  }

  // Running both halves keeps atla_ balanced, since no end tag follows.
  void kendinden_kapanan(const HtmlEtiket& e) override {
    baslangic(e);
    bitis(e.ad);
  }

  void bitis(std::string_view ad) override {
    if (icinde(ATLA, ad)) {
      // A stray end tag must not push the count below zero, or the next skipped element would only
      // bring it back to zero and its text would show.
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
    // Line feeds are not in the set, so they survive: "a \t b\nc" becomes "a b\nc".
    daralt(gecici_, s, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; });
    cikti_.append(hucre_basi(cikti_, gecici_));
  }

  // Call once, after the last event: the clean-up shifts the text, so baslar_ no longer fits it,
  // and the text is moved out.
  std::string sonuc() {
    sonuclandir(cikti_);
    return std::move(cikti_);
  }

 private:
  void parca(std::string_view s) {
    baslar_.push_back(cikti_.size());
    cikti_.append(s);
  }

  // The text from the start of the n-th last piece to the end, or from the first piece when there
  // are fewer. With starts 0, 4, 9, 12 and n = 3 it begins at 4.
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
    // The character after "a" keeps names such as "<abbr" out. Without a closing ">" kapanis stays
    // npos and the "<" is copied as text.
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
