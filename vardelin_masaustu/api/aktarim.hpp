// One HTTP exchange over libcurl. Each thread keeps one easy handle for the
// life of the thread, so consecutive requests of a worker reuse the open
// connection (keep-alive) instead of paying a new TCP and TLS handshake.
// libcurl sends a request again on a fresh connection when a reused one
// dies before any answer, POST included; requests that must not run twice
// therefore never use a reused connection.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vardelin::api {

class Takip;

// Wait for connecting, and for each single wait for data.
inline constexpr std::chrono::milliseconds ZAMAN_ASIMI{60000};

// A whole exchange without a progress bar ends after this many times the
// wait: an answer that dribbles a few bytes a second would otherwise hold
// a worker (and with four of them, all work) as long as it goes on.
inline constexpr int TOPLAM_KAT = 2;

// A transfer with a progress bar may take as long as it moves; below this
// many bytes a second for a whole wait it has stalled and ends.
inline constexpr long DURMA_HIZI = 1024;

// The largest answer held in memory (a JSON answer, an error body): far
// above any listing or message, far below what would exhaust memory.
inline constexpr std::size_t YANIT_SINIRI = 64u << 20;

// Receives the body of a successful (2xx) answer piece by piece, in place of
// Yanit::govde; what it throws ends the exchange and reaches the caller.
using Yazici = std::function<void(std::string_view)>;

struct Istek {
  std::string_view method;  // "GET" or "POST"
  std::string url;
  std::vector<std::string> basliklar;  // "Name: value"
  std::optional<std::string> govde;    // absent: no body (a POST sends length 0)
  // Must not run twice (a send, a token exchange): it goes on a connection of
  // its own, which libcurl never retries on, and it can be stopped only
  // while the body is not fully written.
  bool tekrarsiz = false;
  Takip* takip = nullptr;          // progress reports and the stop request; may be absent
  const Yazici* yazici = nullptr;  // where a 2xx body goes; absent: into Yanit::govde
};

struct Yanit {
  int status = 0;
  std::string govde;
};

// Every HTTP answer, whatever its status. A failure before an answer raises
// ApiError with status 0 (its `istek_gitti` set when the whole request had
// been written); an answer that is not valid HTTP or is cut short raises
// std::runtime_error, and so does a body held in memory beyond
// YANIT_SINIRI; a stop asked through `takip` raises Durduruldu.
Yanit aktar(const Istek& istek);

namespace test {
// Shortens the time-out for tests; the data wait has whole-second steps in
// libcurl, so it is rounded up to at least one second. Zero restores the default.
void zaman_asimi_ayarla(std::chrono::milliseconds sure);
// Another limit for answers held in memory; zero restores YANIT_SINIRI.
void yanit_siniri_ayarla(std::size_t bayt);
// A CA file trusted in place of the system's store (test certificates);
// an empty path restores the system's store.
void ca_dosyasi(std::string yol);
}  // namespace test

}  // namespace vardelin::api
