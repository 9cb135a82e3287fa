// _coz never fails; a value without encoded words comes back unchanged, and
// UTF-8 stays UTF-8.
#include "fuzz/girdi.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
  using namespace vardelin::metin;
  std::string_view deger(reinterpret_cast<const char*>(veri), boy);
  std::string sonuc = _coz(deger);
  if (deger.find("=?") == std::string_view::npos && sonuc != deger)
    fuzz::hata("_coz", deger, sonuc, "changed a value without encoded words");
  if (utf8_gecerli(deger) && !utf8_gecerli(sonuc)) fuzz::hata("_coz", deger, sonuc, "output is not UTF-8");
  return 0;
}
