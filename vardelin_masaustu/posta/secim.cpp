/*
 * Holds the selection, its anchor and its cursor as keys, not positions, so they outlive a
 * reordering of the list. Calls that depend on the order receive it as `sira` and find positions
 * by linear search.
 */
#include "vardelin_masaustu/posta/secim.hpp"

#include <algorithm>

namespace vardelin::posta {
namespace {

std::ptrdiff_t yeri(const Secim::Sira& sira, const std::string& k) {
  const auto it = std::find(sira.begin(), sira.end(), k);
  return it == sira.end() ? -1 : it - sira.begin();
}

}  // namespace

void Secim::tek(const std::string& k) {
  secili_ = {k};
  capa_ = imlec_ = k;
}

void Secim::degistir(const std::string& k) {
  // Erasing nothing means `k` was not selected, so it is added.
  if (!std::erase(secili_, k)) secili_.push_back(k);
  capa_ = imlec_ = k;
}

void Secim::aralik(const Sira& sira, const std::string& k) {
  const std::ptrdiff_t son = yeri(sira, k);
  std::ptrdiff_t bas = yeri(sira, capa_);
  if (son < 0) return;
  if (bas < 0) {
    tek(k);
    return;
  }
  imlec_ = k;
  secili_.clear();
  for (std::ptrdiff_t i = std::min(bas, son); i <= std::max(bas, son); ++i)
    secili_.push_back(sira[static_cast<std::size_t>(i)]);
}

std::string Secim::uzat(const Sira& sira, int yon) {
  if (sira.empty()) return {};
  std::ptrdiff_t i = yeri(sira, imlec_);
  if (i < 0) {
    tek(sira.front());
    return imlec_;
  }
  // With five rows, the anchor at 1 and the cursor at 3, `yon` -1 gives 2 and selects rows 1 to 2;
  // at row 4, `yon` 1 stays there.
  i = std::clamp<std::ptrdiff_t>(i + yon, 0, static_cast<std::ptrdiff_t>(sira.size()) - 1);
  aralik(sira, sira[static_cast<std::size_t>(i)]);
  return imlec_;
}

void Secim::tumu(const Sira& sira) {
  secili_ = sira;
  if (yeri(sira, capa_) < 0) capa_ = imlec_ = sira.empty() ? std::string() : sira.front();
}

void Secim::temizle() {
  secili_.clear();
  capa_.clear();
  imlec_.clear();
}

void Secim::suz(const Sira& sira) {
  std::erase_if(secili_, [&](const std::string& k) { return yeri(sira, k) < 0; });
  // With the anchor cleared, the next aralik selects its row alone.
  if (yeri(sira, capa_) < 0) capa_.clear();
  if (yeri(sira, imlec_) < 0) imlec_.clear();
}

bool Secim::secili(const std::string& k) const { return std::find(secili_.begin(), secili_.end(), k) != secili_.end(); }

Secim::Sira Secim::sirali(const Sira& sira) const {
  Sira v;
  // Walks `sira` because secili_ may be in the order of the clicks.
  for (const std::string& k : sira)
    if (secili(k)) v.push_back(k);
  return v;
}

}  // namespace vardelin::posta
