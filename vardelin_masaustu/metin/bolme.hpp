// Markup cut into pieces that are each well-formed markup on their own, for a
// text view that fills in a long body a piece at a time and never lays out
// one huge paragraph. The layout cost of a paragraph grows faster than its
// length, and for a run without a break opportunity (a tracking address, a
// base64 block) much faster; so a paragraph is also cut after a bounded
// number of characters, at white space where it has some and between two
// characters where it has none. Such a cut is marked soft: the text goes on,
// only the layout starts a new paragraph there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vardelin::metin {

struct IsaretParcasi {
  std::string isaret;
  bool yumusak = false;  // ends inside a paragraph of the text
};

class IsaretBolucu {
 public:
  // A paragraph is cut at the first white space after SOZ_SINIRI characters,
  // and any run of characters without white space after RUN_SINIRI.
  static constexpr std::size_t SOZ_SINIRI = 2000;
  static constexpr std::size_t RUN_SINIRI = 800;
  // One character repeated (a line of "-" or "=", padding) lays out several
  // times slower than varied text: such a run is cut sooner.
  static constexpr std::size_t TEKRAR_SINIRI = 200;

  // `parca` is the number of characters after which a piece ends at the next
  // line end or soft cut. With `duz` the text is plain text, not markup:
  // "<" and "&" are characters like any other.
  explicit IsaretBolucu(std::string isaret, std::size_t parca = 8192, bool duz = false);

  // The next piece; false once all of the markup has been given out.
  bool sonraki(IsaretParcasi& p);
  bool bitti() const { return konum_ >= isaret_.size(); }

 private:
  std::string isaret_;
  std::size_t parca_;
  bool duz_;
  std::size_t konum_ = 0;
  std::vector<std::string> acik_;  // opening tags of the open elements, outermost first
  std::vector<std::string> adlar_;
  std::size_t paragraf_ = 0, run_ = 0;  // characters since the last line end or cut, since white space
  std::size_t tekrar_ = 0;              // times the last character came in a row
  char32_t son_harf_ = 0;
};

// All pieces of `isaret` (for tests and small bodies).
std::vector<IsaretParcasi> isaret_parcalari(const std::string& isaret, std::size_t parca = 8192);

}  // namespace vardelin::metin
