// The selection's rules without the list: what each click, key and redraw
// leaves selected, where the cursor is, and the anchor a Shift range starts
// from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vardelin_masaustu/posta/secim.hpp"

namespace vardelin::posta {
namespace {

// One step as the list makes it: a plain click (t), a Ctrl click (c), a
// Shift click (s), Shift+Up/Down (u, with the direction), Ctrl+A (a),
// Escape (x), and a redraw that leaves only `sira` in the list (f).
struct Adim {
  char tur;
  std::string k;
  int yon = 0;
};

const Secim::Sira LISTE = {"a", "b", "c", "d", "e"};

TEST(Secim, AdimlarinBiraktigi) {
  const struct {
    const char* ad;
    std::vector<Adim> adimlar;
    Secim::Sira secili;  // in list order
    std::string imlec;
    Secim::Sira sira = LISTE;  // the list the last steps saw
  } durumlar[] = {
      {"a plain click", {{'t', "b"}}, {"b"}, "b"},
      {"Ctrl adds", {{'t', "b"}, {'c', "d"}}, {"b", "d"}, "d"},
      {"Ctrl on the only one leaves none", {{'t', "b"}, {'c', "b"}}, {}, "b"},
      {"in list order, not click order", {{'c', "d"}, {'c', "a"}}, {"a", "d"}, "a"},
      {"Shift from the anchor", {{'t', "b"}, {'s', "d"}}, {"b", "c", "d"}, "d"},
      {"a second Shift keeps the anchor", {{'t', "b"}, {'s', "d"}, {'s', "a"}}, {"a", "b"}, "a"},
      {"Shift after Ctrl starts at the Ctrl row", {{'t', "a"}, {'c', "c"}, {'s', "e"}}, {"c", "d", "e"}, "e"},
      {"Shift without an anchor takes one row", {{'s', "c"}}, {"c"}, "c"},
      {"Shift to a row not in the list changes nothing", {{'t', "b"}, {'s', "z"}}, {"b"}, "b"},
      {"Shift+Down grows the range", {{'t', "c"}, {'u', "", 1}, {'u', "", 1}}, {"c", "d", "e"}, "e"},
      {"Shift+Down stops at the end", {{'t', "d"}, {'u', "", 1}, {'u', "", 1}, {'u', "", 1}}, {"d", "e"}, "e"},
      {"Shift+Up past the anchor turns the range",
       {{'t', "c"}, {'u', "", 1}, {'u', "", -1}, {'u', "", -1}},
       {"b", "c"},
       "b"},
      {"Shift+Up without a cursor starts at the top", {{'u', "", -1}}, {"a"}, "a"},
      {"Ctrl+A takes every row", {{'t', "c"}, {'a', ""}}, LISTE, "c"},
      {"Ctrl+A without an anchor anchors the first", {{'a', ""}, {'s', "c"}}, {"a", "b", "c"}, "c"},
      {"Escape forgets all", {{'t', "b"}, {'s', "d"}, {'x', ""}}, {}, ""},
      {"rows gone from the list leave the selection", {{'t', "b"}, {'c', "d"}, {'f', ""}}, {"d"}, "d", {"a", "c", "d"}},
      {"a cursor gone from the list is forgotten", {{'t', "b"}, {'f', ""}}, {}, "", {"a", "c"}},
      {"after the anchor went, Shift takes one row", {{'t', "b"}, {'f', ""}, {'s', "c"}}, {"c"}, "c", {"a", "c"}},
  };
  for (const auto& d : durumlar) {
    Secim s;
    for (const Adim& a : d.adimlar) {
      switch (a.tur) {
        case 't':
          s.tek(a.k);
          break;
        case 'c':
          s.degistir(a.k);
          break;
        case 's':
          s.aralik(d.sira, a.k);
          break;
        case 'u':
          s.uzat(d.sira, a.yon);
          break;
        case 'a':
          s.tumu(d.sira);
          break;
        case 'x':
          s.temizle();
          break;
        case 'f':
          s.suz(d.sira);
          break;
      }
    }
    EXPECT_EQ(s.sirali(d.sira), d.secili) << d.ad;
    EXPECT_EQ(s.adet(), d.secili.size()) << d.ad;
    EXPECT_EQ(s.imlec(), d.imlec) << d.ad;
  }
}

TEST(Secim, BosListe) {
  Secim s;
  EXPECT_EQ(s.uzat({}, 1), "");
  s.tumu({});
  EXPECT_EQ(s.adet(), 0u);
  EXPECT_EQ(s.imlec(), "");
}

}  // namespace
}  // namespace vardelin::posta
