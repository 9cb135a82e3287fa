// html_isaretle never fails, and its markup always passes the reading pane's
// check when the body is UTF-8 without NUL bytes.
#include "fuzz/girdi.hpp"
#include "tests/metin/isaret/pango_denetim.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
  using namespace vardelin::metin;
  std::string_view govde(reinterpret_cast<const char*>(veri), boy);
  std::string isaret = html_isaretle(govde);
  if (fuzz::denetlenir(govde)) {
    if (std::string h = denetim::pango_hatasi(isaret); !h.empty()) fuzz::hata("html_isaretle", govde, isaret, h);
  }
  return 0;
}
