// An HTML tokenizer that reports tags and text in document order, without
// building a tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardelin::metin {

struct HtmlOznitelik {
  std::string ad;                     // lower case
  std::optional<std::string> deger;   // references resolved; absent for <a href>
};

struct HtmlEtiket {
  std::string ad;  // lower case
  std::vector<HtmlOznitelik> oznitelikler;  // in source order, repeats kept

  // The value of the last attribute called ad; nothing when there is no such
  // attribute or it was written without a value.
  std::optional<std::string_view> oznitelik(std::string_view ad) const;
};

// Receives the tokenizer's events. Text comes with character references
// resolved, as one piece between two markup items; comments, the doctype,
// processing instructions and CDATA sections give no event.
class HtmlDinleyici {
 public:
  virtual ~HtmlDinleyici() = default;
  virtual void baslangic(const HtmlEtiket& etiket) = 0;
  virtual void kendinden_kapanan(const HtmlEtiket& etiket) = 0;  // written with "/>"
  virtual void bitis(std::string_view ad) = 0;
  virtual void metin(std::string_view metin) = 0;
};

// Tokenizes the whole body and reports it to dinleyici. Nothing is held back
// at the end; a tag left unfinished at the very end is dropped.
void html_ayristir(std::string_view govde, HtmlDinleyici& dinleyici);

}  // namespace vardelin::metin
