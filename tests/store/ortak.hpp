// Helpers of the store tests: a settings folder of each test's own, and
// environment variables set for one test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/kasa.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::store::deneme {

namespace fs = std::filesystem;

// Sets (or with nullopt removes) a variable and puts the old value back.
class OrtamDegiskeni {
 public:
  OrtamDegiskeni(std::string ad, const std::optional<std::string>& deger) : ad_(std::move(ad)) {
    if (const char* eski = std::getenv(ad_.c_str())) eski_ = eski;
    ata(deger);
  }
  ~OrtamDegiskeni() { ata(eski_); }
  // A new value; the one from before construction still comes back.
  void degistir(const std::optional<std::string>& deger) { ata(deger); }
  OrtamDegiskeni(const OrtamDegiskeni&) = delete;
  OrtamDegiskeni& operator=(const OrtamDegiskeni&) = delete;

 private:
  void ata(const std::optional<std::string>& d) {
    if (d)
      ::setenv(ad_.c_str(), d->c_str(), 1);
    else
      ::unsetenv(ad_.c_str());
  }
  std::string ad_;
  std::optional<std::string> eski_;
};

inline fs::path gecici_klasor() {
  std::string sablon = (fs::temp_directory_path() / "vardelin-store.XXXXXX").string();
  if (!::mkdtemp(sablon.data())) throw std::runtime_error("mkdtemp");
  return sablon;
}

inline std::optional<std::string> oku(const fs::path& yol) { return dosya_oku(yol); }

inline void yaz(const fs::path& yol, const std::string& icerik) {
  fs::create_directories(yol.parent_path());
  std::ofstream(yol, std::ios::binary | std::ios::trunc) << icerik;
}

inline unsigned izinler(const fs::path& yol) {
  struct stat s {};
  if (::stat(yol.c_str(), &s) != 0) return 0;
  return s.st_mode & 07777;
}

// The files in a folder, by name (leftover temporary files show up here).
inline std::string dosya_adlari(const fs::path& klasor) {
  std::string adlar;
  for (const auto& g : fs::directory_iterator(klasor)) adlar += g.path().filename().string() + " ";
  return adlar;
}

// Each test gets its own settings folder under XDG_CONFIG_HOME, the values
// fixed at start read again, and the password-store choice `arka`.
class DepoTesti : public ::testing::Test {
 protected:
  explicit DepoTesti(std::optional<ArkaUc> arka = std::nullopt, std::optional<std::string> no_keyring = std::nullopt)
      : kok_(gecici_klasor()),
        xdg_("XDG_CONFIG_HOME", (kok_ / "ayar").string()),
        no_keyring_("VARDELIN_NO_KEYRING", no_keyring) {
    test::arka_uc_ata(arka);
    test::sabitleri_sifirla();
  }
  ~DepoTesti() override {
    test::yazma_kancasi({});
    test::arka_uc_ata(std::nullopt);
    std::error_code e;
    fs::remove_all(kok_, e);
    test::sabitleri_sifirla();
  }

  // Changes VARDELIN_NO_KEYRING as if the program started again.
  void yeniden_baslat(const std::optional<std::string>& no_keyring) {
    no_keyring_.degistir(no_keyring);
    test::sabitleri_sifirla();
  }

  const fs::path& kok() const { return kok_; }
  fs::path klasor() const { return kok_ / "ayar" / "vardelin-masaustu"; }

 private:
  fs::path kok_;
  OrtamDegiskeni xdg_;
  OrtamDegiskeni no_keyring_;
};

}  // namespace vardelin::store::deneme
