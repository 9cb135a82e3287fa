// The password-store back-ends. The token store calls only the three
// dispatching functions; each back-end may also throw, and the store treats
// a throw like a false or empty answer.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace vardelin::store {

// True when the token was stored in the password store.
bool _kasa_yaz(const std::string& sunucu, const std::string& token);
// The stored token; nothing (or an empty text) when none is stored.
std::optional<std::string> _kasa_oku(const std::string& sunucu);
// Removes the stored token if there is one.
void _kasa_sil(const std::string& sunucu);

// Which back-end the three functions use. Chosen once per run by platform
// and build; tests may pick another that the build contains.
enum class ArkaUc {
  yok,             // no password store: writes give false, reads nothing
  secret_service,  // libsecret (built with VARDELIN_LIBSECRET)
  macos,           // the `security` tool (built on every system but Windows)
  windows,         // the Credential Manager (built on Windows)
};
ArkaUc arka_uc();

#ifdef VARDELIN_LIBSECRET
namespace secret_service {
void kasa_hazirla();
bool kasa_yaz(const std::string& sunucu, const std::string& token);
std::optional<std::string> kasa_oku(const std::string& sunucu);
void kasa_sil(const std::string& sunucu);
}  // namespace secret_service
#endif

#ifndef _WIN32
namespace macos {
bool kasa_yaz(const std::string& sunucu, const std::string& token);
std::optional<std::string> kasa_oku(const std::string& sunucu);
void kasa_sil(const std::string& sunucu);
}  // namespace macos
#endif

#ifdef _WIN32
namespace windows {
// The credential's target name: SERVIS, ":" and the server address.
std::wstring _hedef(const std::string& sunucu);
bool kasa_yaz(const std::string& sunucu, const std::string& token);
std::optional<std::string> kasa_oku(const std::string& sunucu);
void kasa_sil(const std::string& sunucu);
}  // namespace windows
#endif

namespace test {
#ifndef _WIN32
// The time limit of each run of the `security` tool (10 seconds unless set).
void security_suresi(std::chrono::milliseconds sure);
#endif
// Makes the store use `arka` until called again; std::nullopt returns to
// the platform's own choice.
void arka_uc_ata(std::optional<ArkaUc> arka);
}  // namespace test

}  // namespace vardelin::store
