// The document of a body, tables first: html_belgesi never fails; each
// block's markup passes the reading pane's check (for UTF-8 without NUL);
// a row has as many cells as spans and alignments, within its table's
// columns; and every U+FFFC of the text is one picture of the list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/girdi.hpp"
#include "tests/metin/isaret/pango_denetim.hpp"
#include "vardelin_masaustu/metin/govde_belgesi.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
  using namespace vardelin::metin;
  // Inside a table, so that most inputs reach the table layout.
  const std::string govde =
      "<table><tr><td>" + std::string(reinterpret_cast<const char*>(veri), boy) + "</td></tr></table>";
  const GovdeBelgesi b = html_belgesi(govde);
  std::size_t yerler = 0;
  for (const Blok& k : b.bloklar) {
    for (std::size_t p = k.isaret.find(RESIM_YERI); p != std::string::npos; p = k.isaret.find(RESIM_YERI, p + 1))
      ++yerler;
    if (fuzz::denetlenir(govde))
      if (std::string h = denetim::pango_hatasi(k.isaret); !h.empty()) fuzz::hata("tablo", govde, k.isaret, h);
    if (k.tur != BlokTuru::satir) continue;
    if (k.tablo < 0 || static_cast<std::size_t>(k.tablo) >= b.tablolar.size())
      fuzz::hata("tablo", govde, k.isaret, "row of no table");
    std::size_t hucre = 1, sutun = 0;
    for (char c : k.isaret) hucre += c == '\t';
    for (int y : k.yayilma) {
      if (y < 1) fuzz::hata("tablo", govde, k.isaret, "span below 1");
      sutun += static_cast<std::size_t>(y);
    }
    if (hucre != k.yayilma.size() || hucre != k.hucre_hizalari.size())
      fuzz::hata("tablo", govde, k.isaret, "cells, spans and alignments differ in number");
    if (sutun > b.tablolar[static_cast<std::size_t>(k.tablo)].sutunlar.size())
      fuzz::hata("tablo", govde, k.isaret, "row wider than its table");
  }
  if (yerler != b.resimler.size()) fuzz::hata("tablo", govde, "", "U+FFFC and pictures differ in number");
  return 0;
}
