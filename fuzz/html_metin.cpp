// html_metin never fails and keeps UTF-8 input UTF-8; its text, marked up
// for plain-text display, passes the reading pane's check.
#include "fuzz/girdi.hpp"
#include "tests/metin/isaret/pango_denetim.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
  using namespace vardelin::metin;
  std::string_view govde(reinterpret_cast<const char*>(veri), boy);
  std::string metin = html_metin(govde);
  if (fuzz::denetlenir(govde)) {
    if (!utf8_gecerli(metin)) fuzz::hata("html_metin", govde, metin, "output is not UTF-8");
    if (std::string h = denetim::pango_hatasi(isaretle(metin)); !h.empty())
      fuzz::hata("html_metin", govde, metin, h);
  }
  return 0;
}
