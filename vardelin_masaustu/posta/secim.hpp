// Which messages of the list are selected, apart from the widgets that show
// it: a plain click or opening selects one, Ctrl adds or removes one, Shift
// takes the range from the anchor, Ctrl+A takes every message of the folder.
// Messages are named by their kimlik_anahtari; `sira` is the list's order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vardelin::posta {

class Secim {
 public:
  using Sira = std::vector<std::string>;

  // Only `k`; the anchor and the cursor move to it.
  void tek(const std::string& k);
  // `k` in or out; the anchor and the cursor move to it.
  void degistir(const std::string& k);
  // From the anchor to `k` (the anchor stays); `k` alone without one.
  void aralik(const Sira& sira, const std::string& k);
  // The cursor moves `yon` rows (Shift+Up -1, Shift+Down 1) and the range
  // follows it; returns the row the cursor is on now ("" for none).
  std::string uzat(const Sira& sira, int yon);
  void tumu(const Sira& sira);
  void temizle();
  // Messages no longer in the list leave the selection.
  void suz(const Sira& sira);

  bool secili(const std::string& k) const;
  std::size_t adet() const { return secili_.size(); }
  // In the order of `sira`.
  Sira sirali(const Sira& sira) const;
  const std::string& imlec() const { return imlec_; }

 private:
  std::vector<std::string> secili_;
  std::string capa_, imlec_;
};

}  // namespace vardelin::posta
