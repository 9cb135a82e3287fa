// Transport, decoding and the token refresh of Api.
#include "vardelin_masaustu/api/api.hpp"

#include <stdexcept>

#include "vardelin_masaustu/api/aktarim.hpp"
#include "vardelin_masaustu/paket.hpp"

#ifndef _WIN32
#include <sys/utsname.h>
#endif

namespace vardelin::api {
namespace {

// Empty when uname fails, which leaves USER_AGENT() ending in "()".
std::string sistem_adi() {
#ifdef _WIN32
  return "Windows";
#else
  struct utsname u {};
  if (uname(&u) != 0) return {};
  return u.sysname;
#endif
}

}  // namespace

bool tek_seferlik(std::string_view path) {
  // The query is cut off first, so "/mail/send?x=1" still matches "/mail/send". Without a "?",
  // find gives npos and substr keeps the whole path.
  path = path.substr(0, path.find('?'));
  return path == "/auth/login" || path == "/auth/refresh" || path == "/auth/logout" || path == "/mail/send";
}

const std::string& USER_AGENT() {
  static const std::string ua = "Vardelin-Masaustu/" + std::string(VERSION) + " (" + sistem_adi() + ")";
  return ua;
}

// Trailing slashes go because API starts with one: a base of "host//" becomes "host" and joins as
// "host/tarvo/api". No access token exists yet, so the first request through _yetkili() begins
// with a refresh.
Api::Api(std::string base_url, std::optional<std::string> yenileme, YenilendiFn on_yenilendi)
    : base_url_(std::move(base_url)), on_yenilendi_(std::move(on_yenilendi)), yenileme_(std::move(yenileme)) {
  while (!base_url_.empty() && base_url_.back() == '/') base_url_.pop_back();
}

std::optional<std::string> Api::erisim() const {
  std::lock_guard k(_kilit);
  return erisim_;
}

std::optional<std::string> Api::yenileme() const {
  std::lock_guard k(_kilit);
  return yenileme_;
}

std::pair<int, std::string> Api::_istek(std::string_view method, std::string_view path, const std::optional<Json>& data,
                                        const std::optional<std::string>& anahtar, Takip* takip,
                                        const Yazici* yazici) const {
  Istek istek;
  istek.method = method;
  istek.tekrarsiz = tek_seferlik(path);
  istek.takip = takip;
  istek.yazici = yazici;
  istek.url = base_url_ + std::string(API) + std::string(path);
  istek.basliklar.push_back("Accept: application/json");
  istek.basliklar.push_back("User-Agent: " + USER_AGENT());
  if (anahtar && !anahtar->empty()) istek.basliklar.push_back("Authorization: Bearer " + *anahtar);
  if (data) {
    istek.basliklar.push_back("Content-Type: application/json");
    istek.govde = json_yaz(*data);
  }
  Yanit y = aktar(istek);
  return {y.status, std::move(y.govde)};
}

bool Api::_tokenleri_al(const Json& cevap) {
  if (!cevap.is_object()) return false;
  const auto e = cevap.find("access_token");
  const auto y = cevap.find("refresh_token");
  if (e == cevap.end() || y == cevap.end() || !e->is_string() || !y->is_string()) return false;
  // Every check comes before the first assignment, so an incomplete answer leaves the old pair in
  // place.
  if (e->get_ref<const std::string&>().empty() || y->get_ref<const std::string&>().empty()) return false;
  erisim_ = e->get<std::string>();
  yenileme_ = y->get<std::string>();
  return true;
}

void Api::yenile() {
  // Held for the whole refresh, the callback included, so refreshes never
  // overlap and a request starting meanwhile waits for the new token.
  std::lock_guard k(_kilit);
  if (!yenileme_ || yenileme_->empty()) throw ApiError(std::string(OTURUM_BITTI), 401);
  // The refresh token itself travels as the bearer key, and the POST has no body.
  auto [durum, govde] = _istek("POST", "/auth/refresh", std::nullopt, *yenileme_);
  // A refused token is dropped, so later calls fail at the check above without another exchange.
  // Other error statuses, such as 500, raise through _coz and keep the token for a later try.
  if (durum == 401 || durum == 403) {
    yenileme_.reset();
    throw ApiError(std::string(OTURUM_BITTI), 401);
  }
  const Json cevap = _coz(durum, govde);
  if (!_tokenleri_al(cevap))
    throw std::runtime_error("Sunucunun yanıtında oturum anahtarı yok. Biraz sonra tekrar dene.");
  // Runs with _kilit held, and std::mutex is not recursive: the callback must not call erisim(),
  // yenileme() or yenile() on this object.
  if (on_yenilendi_) on_yenilendi_(*yenileme_);
}

std::pair<int, std::string> Api::_yetkili(std::string_view method, std::string_view path,
                                          const std::optional<Json>& data, Takip* takip, const Yazici* yazici) {
  // The token is copied under the mutex; the exchange runs without it.
  std::optional<std::string> anahtar = erisim();
  if (!anahtar) {
    yenile();
    anahtar = erisim();
  }
  // A 401's body is an error body: it never reaches the writer.
  auto sonuc = _istek(method, path, data, anahtar, takip, yazici);
  if (sonuc.first != 401) return sonuc;
  yenile();
  return _istek(method, path, data, erisim(), takip, yazici);
}

Json Api::request(std::string_view method, std::string_view path, const std::optional<Json>& data, Takip* takip) {
  auto [durum, govde] = _yetkili(method, path, data, takip);
  return _coz(durum, govde);
}

std::string Api::request(std::string_view method, std::string_view path, const std::optional<Json>& data, Ham,
                         Takip* takip, const Yazici* yazici) {
  auto [durum, govde] = _yetkili(method, path, data, takip, yazici);
  if (durum < 200 || durum >= 300) _coz(durum, govde);  // raises
  return std::move(govde);
}

Json Api::get(std::string_view path, const Parametreler& parametreler) {
  return request("GET", sorgu_ekle(std::string(path), parametreler));
}

Json Api::post(std::string_view path, const std::optional<Json>& data, Takip* takip) {
  // Absent data becomes {}, so a POST made here carries a JSON body, while request() with no data
  // sends none.
  return request("POST", path, data ? *data : Json::object(), takip);
}

}  // namespace vardelin::api
