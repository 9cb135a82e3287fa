// Sequential "/me" requests through Api against the stand-in service on
// loopback, versus the same requests in a plain libcurl loop that reuses one
// handle (the floor). Both run in this process, interleaved in rounds so that
// drift of the machine hits both alike. Prints the ratio; asserts nothing.
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/api/api.hpp"

namespace {

using Saat = std::chrono::steady_clock;

size_t yaz(char* veri, size_t boyut, size_t adet, void* hedef) {
  static_cast<std::string*>(hedef)->append(veri, boyut * adet);
  return boyut * adet;
}

// The floor: one handle, options set once, the same headers as the client.
class CiplakCurl {
 public:
  CiplakCurl(const std::string& url, const std::string& erisim) {
    h_ = curl_easy_init();
    basliklar_ = curl_slist_append(basliklar_, "Accept: application/json");
    basliklar_ = curl_slist_append(basliklar_, ("User-Agent: " + vardelin::api::USER_AGENT()).c_str());
    basliklar_ = curl_slist_append(basliklar_, ("Authorization: Bearer " + erisim).c_str());
    curl_easy_setopt(h_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h_, CURLOPT_HTTPHEADER, basliklar_);
    curl_easy_setopt(h_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h_, CURLOPT_WRITEFUNCTION, yaz);
    curl_easy_setopt(h_, CURLOPT_WRITEDATA, &govde_);
  }
  ~CiplakCurl() {
    curl_slist_free_all(basliklar_);
    curl_easy_cleanup(h_);
  }
  bool istek() {
    govde_.clear();
    long durum = 0;
    return curl_easy_perform(h_) == CURLE_OK && curl_easy_getinfo(h_, CURLINFO_RESPONSE_CODE, &durum) == CURLE_OK &&
           durum == 200;
  }

 private:
  CURL* h_ = nullptr;
  curl_slist* basliklar_ = nullptr;
  std::string govde_;
};

template <class F>
double sure_ms(int n, F&& f) {
  const auto bas = Saat::now();
  for (int i = 0; i < n; ++i) f();
  return std::chrono::duration<double, std::milli>(Saat::now() - bas).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  constexpr int TUR = 10;

  vardelin::sunucu::Sunucu sunucu;
  sunucu.baslat();
  auto api = std::make_shared<vardelin::api::Api>(sunucu.adres());
  api->giris("demo@vardelin.example", "demo1234");
  CiplakCurl ciplak(sunucu.adres() + std::string(vardelin::api::API) + "/me", *api->erisim());

  bool hata = false;
  auto api_istegi = [&] { hata |= api->ben().empty(); };
  auto ciplak_istek = [&] { hata |= !ciplak.istek(); };
  for (int i = 0; i < 50; ++i) {  // warm-up: connections open, caches filled
    api_istegi();
    ciplak_istek();
  }

  double api_ms = 0, ciplak_ms = 0;
  for (int t = 0; t < TUR; ++t) {
    sunucu.istekleri_sil();  // keep the server's record small
    api_ms += sure_ms(n / TUR, api_istegi);
    ciplak_ms += sure_ms(n / TUR, ciplak_istek);
  }
  const int toplam = n / TUR * TUR;
  if (hata) std::fprintf(stderr, "bench_api: a request failed\n");
  const double a = api_ms / toplam, c = ciplak_ms / toplam;
  std::printf("api /me: Api %.3f ms, bare libcurl %.3f ms, ratio %.2f (goal <= 1.5)\n", a, c, a / c);
  return hata ? 1 : 0;
}
