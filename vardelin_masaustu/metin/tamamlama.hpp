// Address completion: which known people a recipient field offers for what
// is being typed, in which order, and what taking one of them writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/metin/kisi.hpp"

namespace vardelin::metin {

// Whether `a` is offered before `b` at the time `simdi` (Unix seconds).
// People the user wrote to come first, by how often, each mail counting less
// the longer ago the last one went (a mail a month old counts half); then
// people who only wrote to the user, by the same rule on their mail; then the
// rest. Equal ones go by name, then address.
bool once_gelir(const Kisi& a, const Kisi& b, std::int64_t simdi);

// The piece of a recipient field under the cursor: it begins after the last
// "," or ";" before the cursor and ends at the next one (or the field's end).
// `bas` and `son` are byte offsets into the field; `sorgu` is what has been
// typed in it up to the cursor, trimmed.
struct YazilanParca {
  std::size_t bas = 0;
  std::size_t son = 0;
  std::string sorgu;
};
YazilanParca yazilan_parca(std::string_view alan, std::size_t imlec);

// What the field holds for a person: "Ad Soyad <adres>", or the address
// alone when there is no name. Characters that would split or break the
// field ("," ";" "<" ">" and '"') and invisible ones (`gorunmez_mi`:
// direction controls that would reorder the address after it) are left out
// of the name, and its white space runs become one blank.
std::string girdi_metni(const Kisi& k);

// The field after taking `k` for the piece `p`: the piece replaced by the
// person's entry followed by ", ", the cursor (a byte offset) after it.
struct Alim {
  std::string metin;
  std::size_t imlec = 0;
};
Alim girdi_al(std::string_view alan, const YazilanParca& p, const Kisi& k);

// The known people in the order they are offered, folded once for matching.
class KisiDizini {
 public:
  KisiDizini() = default;
  KisiDizini(std::vector<Kisi> kisiler, std::int64_t simdi);

  // At most `en_cok` people whose name or address contains `sorgu` (folded
  // by `katla`), best first; none for an empty query. People whose address
  // is not a valid address, and those already in the field `alan` (other
  // than in its piece `p`), are not offered.
  std::vector<const Kisi*> ara(std::string_view sorgu, std::size_t en_cok, std::string_view alan = {},
                               const YazilanParca& p = {}) const;

  std::size_t boyut() const { return kisiler_.size(); }

 private:
  struct Girdi {
    Kisi kisi;
    std::string ad;     // folded
    std::string adres;  // folded
  };
  std::vector<Girdi> kisiler_;
};

}  // namespace vardelin::metin
