// The values fixed at start and the settings file "ayarlar.json".
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/store.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace vardelin::store {
namespace fs = std::filesystem;

namespace {

// A JSON writer recurses once per nesting level; deeper settings than any
// real file has are read as malformed instead of exhausting the stack later.
constexpr int EN_DERIN = 512;

struct Sabitler {
  fs::path config_dir, config_file, token_file;
  bool use_keyring = true;
};

std::mutex sabit_kilidi;
std::optional<Sabitler> sabit_yeri;

#ifdef _WIN32

std::optional<std::string> ortam(const wchar_t* ad) {
  const wchar_t* d = _wgetenv(ad);
  if (!d || !*d) return std::nullopt;
  return yol_utf8(fs::path(d));
}

std::string ev_klasoru() {
  if (auto d = ortam(L"USERPROFILE")) return *d;
  auto surucu = ortam(L"HOMEDRIVE"), yol = ortam(L"HOMEPATH");
  return surucu && yol ? *surucu + *yol : std::string();
}

AyarOrtami ortami_oku() { return {ortam(L"APPDATA"), std::nullopt, ev_klasoru()}; }

#else

// An empty value counts as unset: an empty base would put the settings
// folder relative to whatever the current folder is.
std::optional<std::string> ortam(const char* ad) {
  const char* d = std::getenv(ad);
  if (!d || !*d) return std::nullopt;
  return std::string(d);
}

std::string ev_klasoru() {
  if (auto d = ortam("HOME")) return *d;
  long boy = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> tampon(boy > 0 ? static_cast<std::size_t>(boy) : 16384);
  passwd kayit{};
  passwd* sonuc = nullptr;
  if (::getpwuid_r(::getuid(), &kayit, tampon.data(), tampon.size(), &sonuc) == 0 && sonuc && sonuc->pw_dir)
    return sonuc->pw_dir;
  return std::string();
}

AyarOrtami ortami_oku() { return {std::nullopt, ortam("XDG_CONFIG_HOME"), ev_klasoru()}; }

#endif

std::string birlestir(const std::string& sol, const std::string& sag, char ayirici) {
  if (sol.empty()) return sag;
  const char son = sol.back();
  if (son == '/' || (ayirici == '\\' && son == '\\')) return sol + sag;
  return sol + ayirici + sag;
}

const Sabitler& sabitler() {
  std::lock_guard kilit(sabit_kilidi);
  if (!sabit_yeri) {
    constexpr Platform bu = WINDOWS ? Platform::windows : MACOS ? Platform::macos : Platform::diger;
    Sabitler s;
    s.config_dir = utf8_yol(ayar_dizini(bu, ortami_oku()));
    s.config_file = s.config_dir / "ayarlar.json";
    s.token_file = s.config_dir / "oturum.json";
    const char* kapali = std::getenv("VARDELIN_NO_KEYRING");
    s.use_keyring = !(kapali && std::string_view(kapali) == "1");
    sabit_yeri = std::move(s);
  }
  return *sabit_yeri;
}

// Nesting depth of JSON text, counted outside strings; stops early once
// `sinir` is passed.
bool cok_derin(std::string_view metin, int sinir) {
  int derinlik = 0;
  bool dizgide = false, kacis = false;
  for (const char c : metin) {
    if (dizgide) {
      if (kacis)
        kacis = false;
      else if (c == '\\')
        kacis = true;
      else if (c == '"')
        dizgide = false;
    } else if (c == '"') {
      dizgide = true;
    } else if (c == '[' || c == '{') {
      if (++derinlik > sinir) return true;
    } else if (c == ']' || c == '}') {
      --derinlik;
    }
  }
  return false;
}

}  // namespace

std::string ayar_dizini(Platform platform, const AyarOrtami& ortam) {
  switch (platform) {
    case Platform::windows: {
      const std::string taban =
          ortam.appdata ? *ortam.appdata : birlestir(birlestir(ortam.ev, "AppData", '\\'), "Roaming", '\\');
      return birlestir(taban, "Vardelin", '\\');
    }
    case Platform::macos:
      return birlestir(birlestir(birlestir(ortam.ev, "Library", '/'), "Application Support", '/'), "Vardelin", '/');
    case Platform::diger:
      break;
  }
  const std::string taban = ortam.xdg_config_home ? *ortam.xdg_config_home : birlestir(ortam.ev, ".config", '/');
  return birlestir(taban, "vardelin-masaustu", '/');
}

const fs::path& CONFIG_DIR() { return sabitler().config_dir; }
const fs::path& CONFIG_FILE() { return sabitler().config_file; }
const fs::path& TOKEN_FILE() { return sabitler().token_file; }
bool USE_KEYRING() { return sabitler().use_keyring; }

const std::string& SERVIS() {
  static const std::string servis = std::string(APP_ID) + ".Oturum";
  return servis;
}

Json load_config() {
  const auto metin = dosya_oku(CONFIG_FILE());
  if (!metin || !gecerli_utf8(*metin) || cok_derin(*metin, EN_DERIN)) return Json::object();
  Json deger = Json::parse(*metin, nullptr, /*allow_exceptions=*/false);
  if (!deger.is_object()) return Json::object();
  return deger;
}

Json save_config(const Json& degerler) {
  if (!degerler.is_object()) throw std::invalid_argument("save_config: bir nesne bekleniyor");
  Json ayarlar = load_config();
  // ordered_json keeps an existing key in its place and appends a new one.
  for (const auto& [anahtar, deger] : degerler.items()) ayarlar[anahtar] = deger;
  // Serialize first: text that cannot be written leaves the file untouched.
  const std::string metin = ayarlar.dump(2);
  sahip_klasoru(CONFIG_DIR());
  atomik_yaz(CONFIG_FILE(), metin, /*yalniz_sahip=*/true);
  return ayarlar;
}

namespace test {
void sabitleri_sifirla() {
  std::lock_guard kilit(sabit_kilidi);
  sabit_yeri.reset();
}
}  // namespace test

}  // namespace vardelin::store
