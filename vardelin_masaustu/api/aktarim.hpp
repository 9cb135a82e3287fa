// One HTTP exchange over libcurl. Each thread keeps one easy handle for the
// life of the thread, so consecutive requests of a worker reuse the open
// connection (keep-alive) instead of paying a new TCP and TLS handshake.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vardelin::api {

// Wait for connecting, and for each single wait for data: not a limit on the
// whole exchange.
inline constexpr std::chrono::milliseconds ZAMAN_ASIMI{60000};

struct Istek {
  std::string_view method;                 // "GET" or "POST"
  std::string url;
  std::vector<std::string> basliklar;      // "Name: value"
  std::optional<std::string> govde;        // absent: no body (a POST sends length 0)
};

struct Yanit {
  int status = 0;
  std::string govde;
};

// Every HTTP answer, whatever its status. A failure before an answer raises
// ApiError with status 0; an answer that is not valid HTTP or is cut short
// raises std::runtime_error.
Yanit aktar(const Istek& istek);

namespace test {
// Shortens the time-out for tests; the data wait has whole-second steps in
// libcurl, so it is rounded up to at least one second. Zero restores the default.
void zaman_asimi_ayarla(std::chrono::milliseconds sure);
// A CA file trusted in place of the system's store (test certificates);
// an empty path restores the system's store.
void ca_dosyasi(std::string yol);
}  // namespace test

}  // namespace vardelin::api
