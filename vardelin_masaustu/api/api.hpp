// Api: the client of one signed-in session with the service. It sends the
// requests, holds the two tokens, refreshes them, and turns failures into
// ApiError with a finished Turkish message. One object is shared by all
// worker threads of a session; its mutex guards the tokens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vardelin_masaustu/api/aktarim.hpp"
#include "vardelin_masaustu/api/ekler.hpp"
#include "vardelin_masaustu/api/hata.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/api/tel.hpp"
#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {

// Prefix of every endpoint path.
inline constexpr std::string_view API = "/tarvo/api";

// "Vardelin-Masaustu/<version> (<system name>)".
const std::string& USER_AGENT();

// The message shown when the session cannot go on.
inline constexpr std::string_view OTURUM_BITTI = "Oturumun sona erdi, tekrar giriş yap.";

class Takip;

// Whether the request to `path` must never run twice (a send, a sign-in, a
// token refresh, a sign-out): a second copy would deliver the message again
// or spend a rotated token twice.
bool tek_seferlik(std::string_view path);

// The list a listing answer carries: the member `uye` of an object (absent
// or null: an empty list), or with `dizi_de` also a bare array. A body that
// is not JSON (cut off, an HTML page) or a list of another type is a
// failure (std::runtime_error), never an empty list: the screen keeps what
// it shows. An empty body reads as an empty object.
Json liste_coz(std::string_view govde, std::string_view uye, bool dizi_de);

// Raw mode of `request`: the body bytes unchanged instead of decoded JSON.
struct Ham {};
inline constexpr Ham HAM{};

class Api {
 public:
  using YenilendiFn = std::function<void(const std::string&)>;

  explicit Api(std::string base_url, std::optional<std::string> yenileme = {}, YenilendiFn on_yenilendi = {});
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;

  // The address given at construction without trailing "/".
  const std::string& base_url() const { return base_url_; }

  // Copies of the tokens, read under the mutex.
  std::optional<std::string> erisim() const;
  std::optional<std::string> yenileme() const;

  // --- Transport -------------------------------------------------------
  // One exchange without token logic: (status, body bytes) for every HTTP
  // answer; ApiError with status 0 when none arrived.
  // `takip` follows a long transfer and may stop it.
  // With `yazici` the body of a 2xx answer goes there, not into the pair.
  std::pair<int, std::string> _istek(std::string_view method, std::string_view path,
                                     const std::optional<Json>& data = std::nullopt,
                                     const std::optional<std::string>& anahtar = std::nullopt, Takip* takip = nullptr,
                                     const Yazici* yazici = nullptr) const;
  // The decoded body; ApiError for a status of 400 or more, and for any
  // other status outside 2xx (a redirect the client does not follow).
  static Json _coz(int status, std::string_view raw);

  // Rotates both tokens, holding the mutex throughout, or raises ApiError.
  void yenile();

  // With the access token; refreshes first when there is none, and once more
  // followed by one resend on a 401.
  Json request(std::string_view method, std::string_view path, const std::optional<Json>& data = std::nullopt,
               Takip* takip = nullptr);
  std::string request(std::string_view method, std::string_view path, const std::optional<Json>& data, Ham,
                      Takip* takip = nullptr, const Yazici* yazici = nullptr);
  Json get(std::string_view path, const Parametreler& parametreler = {});
  Json post(std::string_view path, const std::optional<Json>& data = std::nullopt, Takip* takip = nullptr);

  // --- Operations --------------------------------------------------------
  Json giris(const std::string& eposta, const std::string& sifre, const std::optional<std::string>& kod = {});
  void cikis();
  Json ben();
  Json mesajlar(const std::string& klasor, std::int64_t limit = 100);
  // Asks for the listing of `klasor` ahead of the screen that shows it (at
  // the start of a session, while the mailbox is being built). The next
  // mesajlar() of that folder with the default limit takes this answer, or
  // its failure, instead of asking again; later ones ask as usual. Returns
  // the exchange, to run on a worker while the Api lives.
  std::function<void()> mesajlari_onden_iste(const std::string& klasor);
  // The listing of `klasor` asked for ahead, when its answer is already in:
  // taken here as mesajlar() would take it, without a wait. A failure, or an
  // answer still on its way, stays for mesajlar().
  std::optional<Json> onden_gelen(const std::string& klasor);
  Json ara(const std::string& klasor, const std::string& sorgu);
  Json mesaj(const std::string& klasor, const Json& kimlik);
  std::string ek(const std::string& klasor, const Json& kimlik, std::int64_t sira, Takip* takip = nullptr);
  // The attachment's bytes handed to `yazici` as they arrive, never held
  // whole: nothing reaches it from an answer outside 2xx.
  void ek(const std::string& klasor, const Json& kimlik, std::int64_t sira, Takip* takip, const Yazici& yazici);
  Json okundu(const std::string& klasor, const std::vector<Json>& kimlikler, bool okundu = true);
  Json yildiz(const std::string& klasor, const Json& kimlik, bool yildizli);
  // The same request for several messages at once.
  Json yildizlar(const std::string& klasor, const std::vector<Json>& kimlikler, bool yildizli);
  Json sil(const std::string& klasor, const std::vector<Json>& kimlikler);
  Json arsivle(const std::string& klasor, const std::vector<Json>& kimlikler);
  Json kota();
  Json istatistik();
  Json ayarlar();
  // Attachments are read (and fail, with a non-ApiError) before anything is sent.
  // With `ek_kimlikleri` (one for each of `ekler`), each must still be the
  // file it names (ek_nesnesi's `beklenen`).
  Json gonder(const std::string& kime, const std::string& konu, const std::string& govde, const std::string& cc = "",
              const std::string& bcc = "", const std::vector<std::filesystem::path>& ekler = {},
              const std::string& yanit_kimligi = "", const std::string& gonderen_adi = "", Takip* takip = nullptr,
              const std::vector<EkKimligi>& ek_kimlikleri = {});

 private:
  // The exchange of `request` with the token logic, before decoding.
  std::pair<int, std::string> _yetkili(std::string_view method, std::string_view path, const std::optional<Json>& data,
                                       Takip* takip, const Yazici* yazici = nullptr);
  // Stores both tokens of a sign-in or refresh answer; false when one is
  // missing, and then nothing changes. Caller holds _kilit.
  bool _tokenleri_al(const Json& cevap);
  // One listing exchange, decoded.
  Json _mesaj_listesi(const std::string& klasor, std::int64_t limit);

  // A listing asked for ahead, until it is taken.
  struct Onden {
    std::string klasor;
    std::shared_future<Json> sonuc;
  };

  std::string base_url_;
  YenilendiFn on_yenilendi_;
  std::mutex onden_kilidi_;
  std::optional<Onden> onden_;
  mutable std::mutex _kilit;
  std::optional<std::string> erisim_;
  std::optional<std::string> yenileme_;
};

}  // namespace vardelin::api
