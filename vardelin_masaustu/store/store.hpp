// Settings file and session token store. The settings file keeps the address
// of the last sign-in; the refresh token goes to the platform's password
// store, or to an owner-only file when that store is off, absent or failing.
//
// This part builds without GLib so that it also compiles for Windows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::store {

#ifdef _WIN32
inline constexpr bool WINDOWS = true;
#else
inline constexpr bool WINDOWS = false;
#endif
#ifdef __APPLE__
inline constexpr bool MACOS = true;
#else
inline constexpr bool MACOS = false;
#endif

// Fixed at first use from the environment; a later change of the
// environment has no effect (tests call test::sabitleri_sifirla).
const std::filesystem::path& CONFIG_DIR();
const std::filesystem::path& CONFIG_FILE();  // CONFIG_DIR / "ayarlar.json"
const std::filesystem::path& TOKEN_FILE();   // CONFIG_DIR / "oturum.json"
// False exactly when VARDELIN_NO_KEYRING is "1".
bool USE_KEYRING();

// The name every password-store entry is filed under: APP_ID + ".Oturum".
const std::string& SERVIS();

// The settings object; empty when the file is missing, unreadable, not
// UTF-8, not JSON or not an object. Never fails.
Json load_config();

// Merges the members of `degerler` (an object) into the current settings,
// writes the file and returns the merged object. Existing keys keep their
// place, new ones follow in the given order. Throws when the folder or the
// file cannot be written; the previous file is then left as it was.
Json save_config(const Json& degerler);

// Token operations, keyed by the server address and serialized by one lock.
// save_token and clear_token throw when the token file cannot be written or
// deleted; password-store errors are never passed on.
void save_token(const std::string& sunucu, const std::string& token);
std::optional<std::string> load_token(const std::string& sunucu);

// Makes, on the calling thread, the object types the password store's client
// makes on its first use. GLib's type system deadlocks when one thread
// registers a type with interfaces (the D-Bus connection, as the application
// does when it starts) while another initialises a class that needs it (the
// store's client, on its first read): a thread that reads the store while
// the toolkit starts is begun only after the main thread called this.
void kasa_hazirla();
void clear_token(const std::string& sunucu);

// The settings folder as a pure function of platform, environment and home,
// so that every platform's rule can be checked anywhere.
enum class Platform { windows, macos, diger };
struct AyarOrtami {
  std::optional<std::string> appdata;          // APPDATA
  std::optional<std::string> xdg_config_home;  // XDG_CONFIG_HOME
  std::string ev;                              // the user's home folder
};
std::string ayar_dizini(Platform platform, const AyarOrtami& ortam);

namespace test {
// Forgets the values fixed at start so that the next use reads the
// environment again.
void sabitleri_sifirla();
}  // namespace test

}  // namespace vardelin::store
