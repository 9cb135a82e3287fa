// adres never fails; its parts are UTF-8 when the header is.
#include "fuzz/girdi.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

// Feeds each input to adres, bas_harf and renk, and aborts through fuzz::hata when valid UTF-8
// input gives a part that is not; renk's result is dropped, so only a crash there counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
  using namespace vardelin::metin;
  std::string_view deger(reinterpret_cast<const char*>(veri), boy);
  Adres a = adres(deger);
  std::string harf = bas_harf(deger);
  renk(deger);
  if (utf8_gecerli(deger) && !(utf8_gecerli(a.ad) && utf8_gecerli(a.adres) && utf8_gecerli(harf)))
    fuzz::hata("adres", deger, a.ad + " | " + a.adres + " | " + harf, "output is not UTF-8");
  return 0;
}
