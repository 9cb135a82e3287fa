#include "vardelin_masaustu/paket.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace vardelin {

// An object of its own rather than a literal the compiler may fold into the
// code: the package's install test reads the path from the binary.
extern const char VERI_KURULU[];
const char VERI_KURULU[] = VARDELIN_VERI_KURULU;

namespace {

std::optional<std::string>& sunucu_yeri() {
  static std::optional<std::string> deger;
  return deger;
}

// "a//" becomes "a", and a lone "/" becomes the empty string.
std::string sonundaki_egikleri_at(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string sunucu_coz(const char* ortam_degeri) {
  return sonundaki_egikleri_at(ortam_degeri ? std::string(ortam_degeri) : std::string(WEB_ADRESI));
}

const std::string& SUNUCU() {
  auto& d = sunucu_yeri();
  if (!d) d = sunucu_coz(std::getenv("VARDELIN_SUNUCU"));
  return *d;
}

const std::string& SIMGE_DIZINI() {
  static const std::string yol = [] {
#ifdef VARDELIN_VERI_DERLEME
    namespace fs = std::filesystem;
    std::error_code e;
    const fs::path exe = fs::read_symlink("/proc/self/exe", e);
    if (!e && fs::exists(exe.parent_path() / "veri" / (std::string(APP_ID) + ".svg"), e))
      return (exe.parent_path() / "veri").string();
    if (fs::exists(fs::path(VARDELIN_VERI_DERLEME) / (std::string(APP_ID) + ".svg"), e) && !fs::exists(VERI_KURULU, e))
      return std::string(VARDELIN_VERI_DERLEME);
#endif
    return std::string(VERI_KURULU);
  }();
  return yol;
}

namespace test {
void sunucu_ata(std::string adres) { sunucu_yeri() = sonundaki_egikleri_at(std::move(adres)); }
}  // namespace test

}  // namespace vardelin
