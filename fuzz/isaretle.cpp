// isaretle never fails, its markup passes the reading pane's check, and
// taking the markup apart again gives back the text.
#include "fuzz/girdi.hpp"
#include "tests/metin/isaret/pango_denetim.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
  using namespace vardelin::metin;
  std::string_view metin(reinterpret_cast<const char*>(veri), boy);
  std::string isaret = isaretle(metin);
  if (fuzz::denetlenir(metin)) {
    if (std::string h = denetim::pango_hatasi(isaret); !h.empty()) fuzz::hata("isaretle", metin, isaret, h);
    // The links carry the text of the address, so the shown text is the input
    // (the markup parser reads CR LF and a lone CR as a line feed).
    std::string beklenen(metin);
    for (std::size_t p; (p = beklenen.find('\r')) != std::string::npos;)
      beklenen.replace(p, p + 1 < beklenen.size() && beklenen[p + 1] == '\n' ? 2 : 1, "\n");
    char* duz = nullptr;
    std::string linksiz = denetim::linkleri_cikar(isaret);
    if (pango_parse_markup(linksiz.c_str(), -1, 0, nullptr, &duz, nullptr, nullptr)) {
      bool ayni = beklenen == duz;
      g_free(duz);
      if (!ayni) fuzz::hata("isaretle", metin, isaret, "text changed");
    }
  }
  return 0;
}
