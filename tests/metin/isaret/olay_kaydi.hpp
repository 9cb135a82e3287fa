// Writes the tokenizer's events as one line, for comparing with a table:
// <ad o=v o2> start tag, <ad/> self-closing, </ad> end tag, [text] text.
#pragma once

#include "vardelin_masaustu/metin/html_ayristirici.hpp"

#include <string>

namespace vardelin::metin::denetim {

class OlayKaydi final : public HtmlDinleyici {
 public:
  std::string kayit;

  void baslangic(const HtmlEtiket& e) override { etiket(e, ">"); }
  void kendinden_kapanan(const HtmlEtiket& e) override { etiket(e, "/>"); }
  void bitis(std::string_view ad) override { kayit += "</" + std::string(ad) + ">"; }
  void metin(std::string_view s) override { kayit += "[" + std::string(s) + "]"; }

 private:
  void etiket(const HtmlEtiket& e, const char* son) {
    kayit += "<" + e.ad;
    for (const auto& o : e.oznitelikler) {
      kayit += " " + o.ad;
      if (o.deger) kayit += "=" + *o.deger;
    }
    kayit += son;
  }
};

inline std::string olaylar(std::string_view html) {
  OlayKaydi k;
  html_ayristir(html, k);
  return k.kayit;
}

}  // namespace vardelin::metin::denetim
