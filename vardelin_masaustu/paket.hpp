// Package constants, read by every module.
#pragma once

#include <string>
#include <string_view>

#include "vardelin_masaustu/paket_ayarlari.hpp"

namespace vardelin {

inline constexpr std::string_view VERSION = VARDELIN_SURUM;
inline constexpr std::string_view APP_ID = VARDELIN_APP_ID;
inline constexpr std::string_view APP_NAME = "Vardelin";
// The service's public address: About website and the default server.
inline constexpr std::string_view WEB_ADRESI = VARDELIN_WEB_ADRESI;
inline constexpr std::string_view POSTA_ALANI = VARDELIN_POSTA_ALANI;
inline constexpr std::string_view RECAPTCHA = VARDELIN_RECAPTCHA;
inline constexpr std::string_view YAPIMCI = VARDELIN_YAPIMCI;
// Where users report a problem (About dialog).
inline constexpr std::string_view SORUN_ADRESI = VARDELIN_SORUN_ADRESI;
// This release's notes, as the AppStream metadata has them.
inline constexpr std::string_view SURUM_NOTLARI = VARDELIN_SURUM_NOTLARI;

// The server address from VARDELIN_SUNUCU (used as it is, also when empty)
// or the public address, with every trailing "/" removed.
std::string sunucu_coz(const char* ortam_degeri);

// Fixed at first use for the rest of the run.
const std::string& SUNUCU();

// The folder with the package's own files (the application icon): the build
// tree's when a development build runs from there, else the installed one;
// the package's build knows only the installed one.
const std::string& SIMGE_DIZINI();

namespace test {
// Tests point the client at a stand-in server started at run time.
void sunucu_ata(std::string adres);
}  // namespace test

}  // namespace vardelin
