// The session token: the password store first, the owner-only file
// "oturum.json" when the store is off, absent or failing.
#include <mutex>

#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/kasa.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::store {
namespace fs = std::filesystem;

namespace {

// One lock over every token operation, so that a write of the file or of
// the password store never interleaves with another write or a delete. An
// Api's lock may be held when it is taken; this module never calls an Api.
std::mutex token_kilidi;

// One line: {"<server>": "<token>"}, non-ASCII as \u escapes, no line end.
std::string token_metni(const std::string& sunucu, const std::string& token) {
  const auto dizgi = [](const std::string& s) { return Json(s).dump(-1, ' ', /*ensure_ascii=*/true); };
  return "{" + dizgi(sunucu) + ": " + dizgi(token) + "}";
}

std::optional<std::string> dosyadan_oku(const std::string& sunucu) {
  const auto metin = dosya_oku(TOKEN_FILE());
  if (!metin || !gecerli_utf8(*metin)) return std::nullopt;
  const Json deger = Json::parse(*metin, nullptr, /*allow_exceptions=*/false);
  if (!deger.is_object()) return std::nullopt;
  const auto uye = deger.find(sunucu);
  if (uye == deger.end() || !uye->is_string()) return std::nullopt;
  return uye->get<std::string>();
}

}  // namespace

void save_token(const std::string& sunucu, const std::string& token) {
  std::lock_guard kilit(token_kilidi);
  if (USE_KEYRING()) {
    try {
      if (_kasa_yaz(sunucu, token)) return;
    } catch (...) {
      // Any password-store failure sends the token to the file instead.
    }
  }
  const std::string metin = token_metni(sunucu, token);
  sahip_klasoru(CONFIG_DIR());
  atomik_yaz(TOKEN_FILE(), metin, /*yalniz_sahip=*/true);
}

std::optional<std::string> load_token(const std::string& sunucu) {
  std::lock_guard kilit(token_kilidi);
  if (USE_KEYRING()) {
    try {
      auto token = _kasa_oku(sunucu);
      if (token && !token->empty()) return token;
    } catch (...) {
      // Read the file instead.
    }
  }
  return dosyadan_oku(sunucu);
}

void clear_token(const std::string& sunucu) {
  std::lock_guard kilit(token_kilidi);
  if (USE_KEYRING()) {
    try {
      _kasa_sil(sunucu);
    } catch (...) {
      // The file goes regardless.
    }
  }
  // The file holds one server's token at most and goes whichever it names.
  fs::remove(TOKEN_FILE());
}

}  // namespace vardelin::store
