#include "vardelin_masaustu/api/aktarim.hpp"

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/hata.hpp"

namespace vardelin::api {
namespace {

std::atomic<long long> zaman_asimi_ms{ZAMAN_ASIMI.count()};
std::atomic<std::size_t> yanit_siniri{YANIT_SINIRI};

std::mutex ca_kilidi;
std::string ca_yolu;  // empty: the system's trusted certificates

std::string ca_al() {
  std::lock_guard k(ca_kilidi);
  return ca_yolu;
}

// One easy handle per thread, reused for every exchange of that thread: the
// handle owns the connection cache, so keep-alive needs it to live on.
struct Tutamak {
  CURL* h = nullptr;
  Tutamak() = default;
  Tutamak(const Tutamak&) = delete;
  Tutamak& operator=(const Tutamak&) = delete;
  ~Tutamak() {
    if (h) curl_easy_cleanup(h);
  }
};

CURL* tutamak() {
  static std::once_flag baslatildi;
  std::call_once(baslatildi, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  thread_local Tutamak t;
  if (!t.h) {
    t.h = curl_easy_init();
    if (!t.h) throw std::runtime_error("İstek hazırlanamadı (libcurl başlatılamadı).");
  } else {
    curl_easy_reset(t.h);  // options only: open connections stay
  }
  return t.h;
}

struct BaslikListesi {
  curl_slist* l = nullptr;
  BaslikListesi() = default;
  BaslikListesi(const BaslikListesi&) = delete;
  BaslikListesi& operator=(const BaslikListesi&) = delete;
  ~BaslikListesi() { curl_slist_free_all(l); }
  void ekle(const std::string& b) {
    curl_slist* yeni = curl_slist_append(l, b.c_str());
    if (!yeni) throw std::bad_alloc();
    l = yeni;
  }
};

// Where the body of one exchange goes: a successful answer to the caller's
// writer when there is one, anything else into memory up to the limit.
struct Alici {
  CURL* h;
  std::string* govde;
  const Yazici* yazici;
  std::size_t sinir;
  bool sinir_asildi = false;
  std::exception_ptr hata;  // thrown by the writer
};

size_t govdeye_yaz(char* veri, size_t boyut, size_t adet, void* hedef) {
  auto* a = static_cast<Alici*>(hedef);
  const std::size_t n = boyut * adet;
  if (a->yazici) {
    long durum = 0;
    curl_easy_getinfo(a->h, CURLINFO_RESPONSE_CODE, &durum);
    if (durum >= 200 && durum < 300) {
      try {
        (*a->yazici)(std::string_view(veri, n));
        return n;
      } catch (...) {
        a->hata = std::current_exception();
        return 0;  // CURLE_WRITE_ERROR
      }
    }
  }
  if (a->govde->size() + n > a->sinir) {
    a->sinir_asildi = true;
    return 0;
  }
  try {
    a->govde->append(veri, n);
  } catch (...) {
    a->sinir_asildi = true;
    return 0;
  }
  return n;
}

bool bas_harf_esit(std::string_view s, std::string_view onek) {
  if (s.size() < onek.size()) return false;
  for (std::size_t i = 0; i < onek.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != onek[i]) return false;
  }
  return true;
}

[[noreturn]] void baglanamadi(CURLcode kod) {
  throw ApiError(std::string("Sunucuya bağlanılamadı (") + curl_easy_strerror(kod) +
                 "). İnternet bağlantını kontrol et.");
}

// Whether the request went out whole: its head, and all of its body.
bool istek_gitti(CURL* h, std::size_t govde_boyu) {
  curl_off_t gonderilen = 0;
  long istek_boyu = 0;
  curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &istek_boyu);
  curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &gonderilen);
  return istek_boyu > 0 && static_cast<std::uint64_t>(gonderilen) >= govde_boyu;
}

[[noreturn]] void yanit_gelmedi(bool gitti) {
  ApiError e("Sunucu zamanında yanıt vermedi. Biraz sonra tekrar dene.");
  e.istek_gitti = gitti;
  throw e;
}

// What the progress callback needs of one exchange.
struct Izleme {
  Takip* takip;
  bool tekrarsiz;
  bool yazildi_bildirildi = false;
  bool alindi_bildirildi = false;
};

int ilerleme_geldi(void* veri, curl_off_t alinacak, curl_off_t alinan, curl_off_t gonderilecek, curl_off_t gonderilen) {
  auto* iz = static_cast<Izleme*>(veri);
  const auto u = [](curl_off_t n) { return static_cast<std::uint64_t>(n < 0 ? 0 : n); };
  const bool yazildi = gonderilecek > 0 && gonderilen >= gonderilecek;
  const bool alindi = alinacak > 0 && alinan >= alinacak;
  try {
    // The moment the body is fully written is shown at once (from then on a
    // send can no longer be stopped), and so is the whole answer.
    const bool hemen = (yazildi && !iz->yazildi_bildirildi) || (alindi && !iz->alindi_bildirildi);
    iz->takip->bildir({u(gonderilen), u(gonderilecek), u(alinan), u(alinacak)}, hemen);
  } catch (...) {
    // A report that cannot be queued is only a missed redraw.
  }
  iz->yazildi_bildirildi = iz->yazildi_bildirildi || yazildi;
  iz->alindi_bildirildi = iz->alindi_bildirildi || alindi;
  if (!iz->takip->durdurulsun()) return 0;
  // Once the service may hold the whole request, stopping would only hide
  // whether it acted on it.
  if (iz->tekrarsiz && (gonderilecek <= 0 || yazildi)) return 0;
  return 1;  // CURLE_ABORTED_BY_CALLBACK
}

// Sorts a failed exchange into: no connection, no answer in time, or an
// answer that is not usable HTTP.
[[noreturn]] void hatayi_cevir(CURL* h, CURLcode kod, std::size_t govde_boyu) {
  switch (kod) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_PROXY:
    case CURLE_SEND_ERROR:  // the request could not be sent
      baglanamadi(kod);
    case CURLE_OPERATION_TIMEDOUT: {
      // Before the request went out this was the connect (or TLS handshake)
      // time-out; after it, a wait for data.
      curl_off_t gonderilen = 0;
      long istek_boyu = 0;
      curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &istek_boyu);
      curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &gonderilen);
      if (istek_boyu > 0 || gonderilen > 0) yanit_gelmedi(istek_gitti(h, govde_boyu));
      baglanamadi(kod);
    }
    case CURLE_RECV_ERROR:   // reset while waiting for or reading the answer
    case CURLE_GOT_NOTHING:  // closed before any answer
      yanit_gelmedi(istek_gitti(h, govde_boyu));
    case CURLE_ABORTED_BY_CALLBACK:
      throw Durduruldu();
    case CURLE_URL_MALFORMAT:
      throw std::runtime_error(std::string("Sunucu adresi kullanılamıyor (") + curl_easy_strerror(kod) + ").");
    case CURLE_PARTIAL_FILE:
      throw BozukYanit("Sunucunun yanıtı yarıda kesildi.", istek_gitti(h, govde_boyu));
    default:  // not HTTP, a malformed status line or header, a bad encoding...
      throw BozukYanit(std::string("Sunucudan geçersiz bir yanıt geldi (") + curl_easy_strerror(kod) + ").",
                       istek_gitti(h, govde_boyu));
  }
}

void ayarla(CURL* h, CURLoption secenek, long deger) { curl_easy_setopt(h, secenek, deger); }

}  // namespace

Yanit aktar(const Istek& istek) {
  // Without a scheme libcurl would guess one; the address must say it.
  if (!bas_harf_esit(istek.url, "http://") && !bas_harf_esit(istek.url, "https://"))
    throw std::runtime_error("Sunucu adresi kullanılamıyor: " + istek.url);

  CURL* h = tutamak();
  Yanit yanit;
  BaslikListesi basliklar;
  for (const auto& b : istek.basliklar) basliklar.ekle(b);
  // libcurl's own additions that the wire form does not have: a form
  // Content-Type on a POST without body, and a 100-continue pause on big bodies.
  if (!istek.govde) basliklar.ekle("Content-Type:");
  basliklar.ekle("Expect:");

  curl_easy_setopt(h, CURLOPT_URL, istek.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, basliklar.l);
  ayarla(h, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM around name lookups
  if (istek.method == "GET") {
    ayarla(h, CURLOPT_HTTPGET, 1L);
  } else {
    ayarla(h, CURLOPT_POST, 1L);
    if (istek.method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, std::string(istek.method).c_str());
  }
  if (istek.govde) {
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(istek.govde->size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, istek.govde->data());
  } else if (istek.method != "GET") {
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
  }

  const long long ms = zaman_asimi_ms.load();
  ayarla(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ms));
  // "Each wait for data": fewer than 1 byte per second over the whole
  // period aborts. A transfer with a bar may go on as long as it moves, but
  // a trickle is a stall; any other exchange also has a bound on the whole.
  ayarla(h, CURLOPT_LOW_SPEED_LIMIT, istek.takip ? DURMA_HIZI : 1L);
  ayarla(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>((ms + 999) / 1000));
  if (!istek.takip) ayarla(h, CURLOPT_TIMEOUT_MS, static_cast<long>(ms * TOPLAM_KAT));

  if (istek.tekrarsiz) {
    ayarla(h, CURLOPT_FRESH_CONNECT, 1L);
    ayarla(h, CURLOPT_FORBID_REUSE, 1L);
  }
  Izleme izleme{istek.takip, istek.tekrarsiz};
  if (istek.takip) {
    ayarla(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, ilerleme_geldi);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &izleme);
  }

  const std::string ca = ca_al();
  if (!ca.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());

  Alici alici{h, &yanit.govde, istek.yazici, yanit_siniri.load()};
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, govdeye_yaz);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &alici);

  const CURLcode kod = curl_easy_perform(h);
  // The header list and the CA text die with this call: detach them.
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  if (alici.hata) std::rethrow_exception(alici.hata);
  // An answer was coming, so the request had gone out: a send may have been taken.
  if (alici.sinir_asildi)
    throw BozukYanit("Sunucunun yanıtı çok büyük (" + std::to_string(alici.sinir >> 20) + " MB üstü); okunmadı.",
                     istek_gitti(h, istek.govde ? istek.govde->size() : 0));
  if (kod != CURLE_OK) hatayi_cevir(h, kod, istek.govde ? istek.govde->size() : 0);

  long durum = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &durum);
  yanit.status = static_cast<int>(durum);
  return yanit;
}

namespace test {

void zaman_asimi_ayarla(std::chrono::milliseconds sure) {
  zaman_asimi_ms = sure.count() > 0 ? sure.count() : ZAMAN_ASIMI.count();
}

void yanit_siniri_ayarla(std::size_t bayt) { yanit_siniri = bayt > 0 ? bayt : YANIT_SINIRI; }

void ca_dosyasi(std::string yol) {
  std::lock_guard k(ca_kilidi);
  ca_yolu = std::move(yol);
}

}  // namespace test
}  // namespace vardelin::api
