// Dispatch to the back-end of this platform and build.
#include "vardelin_masaustu/store/kasa.hpp"

#include <atomic>
#include <stdexcept>

namespace vardelin::store {
namespace {

// Windows and macOS are tested first, so VARDELIN_LIBSECRET decides only on other systems; without
// it they get yok.
constexpr ArkaUc platformun_arka_ucu() {
#if defined(_WIN32)
  return ArkaUc::windows;
#elif defined(__APPLE__)
  return ArkaUc::macos;
#elif defined(VARDELIN_LIBSECRET)
  return ArkaUc::secret_service;
#else
  return ArkaUc::yok;
#endif
}

std::atomic<ArkaUc> secili{platformun_arka_ucu()};

// Reached when the selected back-end was not compiled in, for example windows on a Linux build.
// Being noreturn, it can end functions that must return a value.
[[noreturn]] void derlenmedi() { throw std::logic_error("bu parola deposu bu derlemede yok"); }

}  // namespace

ArkaUc arka_uc() { return secili.load(); }

void kasa_hazirla() {
#ifdef VARDELIN_LIBSECRET
  if (arka_uc() == ArkaUc::secret_service) secret_service::kasa_hazirla();
#endif
}

// With yok nothing is stored and the answer is false. A case whose back-end is absent breaks out
// of the switch and throws, so a wrong selection is not mistaken for an empty store.
bool _kasa_yaz(const std::string& sunucu, const std::string& token) {
  switch (arka_uc()) {
    case ArkaUc::yok:
      return false;
    case ArkaUc::secret_service:
#ifdef VARDELIN_LIBSECRET
      return secret_service::kasa_yaz(sunucu, token);
#else
      break;
#endif
    case ArkaUc::macos:
#ifndef _WIN32
      // Compiled on every non-Windows build, not just on macOS, so a test can select this back-end
      // there.
      return macos::kasa_yaz(sunucu, token);
#else
      break;
#endif
    case ArkaUc::windows:
#ifdef _WIN32
      return windows::kasa_yaz(sunucu, token);
#else
      break;
#endif
  }
  derlenmedi();
}

std::optional<std::string> _kasa_oku(const std::string& sunucu) {
  switch (arka_uc()) {
    case ArkaUc::yok:
      return std::nullopt;
    case ArkaUc::secret_service:
#ifdef VARDELIN_LIBSECRET
      return secret_service::kasa_oku(sunucu);
#else
      break;
#endif
    case ArkaUc::macos:
#ifndef _WIN32
      return macos::kasa_oku(sunucu);
#else
      break;
#endif
    case ArkaUc::windows:
#ifdef _WIN32
      return windows::kasa_oku(sunucu);
#else
      break;
#endif
  }
  derlenmedi();
}

// With yok there is nothing to delete, so the call returns quietly instead of throwing.
void _kasa_sil(const std::string& sunucu) {
  switch (arka_uc()) {
    case ArkaUc::yok:
      return;
    case ArkaUc::secret_service:
#ifdef VARDELIN_LIBSECRET
      return secret_service::kasa_sil(sunucu);
#else
      break;
#endif
    case ArkaUc::macos:
#ifndef _WIN32
      return macos::kasa_sil(sunucu);
#else
      break;
#endif
    case ArkaUc::windows:
#ifdef _WIN32
      return windows::kasa_sil(sunucu);
#else
      break;
#endif
  }
  derlenmedi();
}

namespace test {
// An empty value restores the build's own choice. The new value is not checked here; one that was
// not built shows up as a throw on the next read, write or delete.
void arka_uc_ata(std::optional<ArkaUc> arka) { secili = arka.value_or(platformun_arka_ucu()); }
}  // namespace test

}  // namespace vardelin::store
