// The stand-in mail service: a real HTTP(S) server on loopback that speaks
// the service's interface under "/tarvo/api", with an in-memory mailbox per
// account, rotating tokens, scripted faults and a record of every request.
// Tests start it in-process; `./dev run` starts the vardelin-sunucu program.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::sunucu {

struct Ayarlar {
  std::string veri_dosyasi;        // demo mailbox JSON; empty = the shipped tools/sunucu/demo_posta.json
  std::string recaptcha;           // expected recaptcha_token; empty = vardelin::RECAPTCHA
  int erisim_omru_sn = 900;        // access token lifetime in seconds
  std::string sertifika, anahtar;  // PEM files: serve HTTPS when both are set
};

// One recorded request, exactly as received.
struct Istek {
  std::string yontem;  // "GET", "POST"
  std::string hedef;   // path and query as on the request line, e.g. "/tarvo/api/mail/messages?folder=INBOX&limit=100"
  std::vector<std::pair<std::string, std::string>> basliklar;  // header names as sent
  std::string govde;                                           // body bytes

  std::string baslik(std::string_view ad) const;  // case-insensitive lookup, "" when absent
  bool baslik_var(std::string_view ad) const;
};

class Sunucu {
 public:
  // Loads the demo data at once; a missing or malformed file throws
  // std::runtime_error naming the file.
  explicit Sunucu(Ayarlar a = {});
  ~Sunucu();  // stops
  Sunucu(const Sunucu&) = delete;
  Sunucu& operator=(const Sunucu&) = delete;

  // Binds 127.0.0.1 (0 = a free port) and serves on its own threads; returns
  // the port once connections are accepted. Throws std::runtime_error when
  // the port cannot be bound or the certificate cannot be loaded.
  int baslat(int port = 0);
  void durdur();
  std::string adres() const;  // "http://127.0.0.1:PORT" ("https://..." with TLS)

  std::vector<Istek> istekler() const;
  void istekleri_sil();
  std::size_t baglanti_sayisi() const;  // TCP connections accepted since start
  // Requests whose body was cut off before its end; they are not recorded
  // and nothing acts on them.
  std::size_t yarim_istek_sayisi() const;
  // Fault delays under way: a test lets go (birak) once the request it
  // holds has reached its delay.
  int bekleyen_sayisi() const;

  // Scripted faults. Each applies to the next request received (queued in
  // order, whatever the request), then is used up; the request is recorded
  // all the same.
  void gecikme(std::chrono::milliseconds ms);     // answer normally after a delay
  void gec_gonder(std::chrono::milliseconds ms);  // answer at once, but send it after a delay
  void takil();  // read the request, send nothing, keep the connection open (until durdur)
  // Read the request, then reset the connection without an answer; after
  // `once` when one is given, as a connection that stalls and then drops.
  void sifirla(std::chrono::milliseconds once = std::chrono::milliseconds(0));
  // This exact answer, after `gecikme` when one is given.
  void cevap(int status, std::string govde, std::string tur = "application/json",
             std::chrono::milliseconds gecikme = std::chrono::milliseconds(0));
  void json_olmayan();  // status 200 with a body that is not JSON
  // An answer made as it is sent, never held whole: `onek`, then `tekrar`
  // repeated, `boyut` bytes in all (announced as the length; 0: sent in
  // chunks without end, until the client goes). With `bayt_sn` only that
  // many bytes a second go out, a dribble.
  struct Uretilen {
    int status = 200;
    std::string tur = "application/octet-stream";
    std::string onek;
    std::string tekrar = "x";
    std::uint64_t boyut = 0;
    std::size_t bayt_sn = 0;
  };
  void uretilen(Uretilen u);
  // Read the request's head, then wait `ms` (or until birak) before reading
  // its body: the client's upload stalls once the socket buffers are full.
  void yavas_oku(std::chrono::milliseconds ms);
  // Answer normally, but send the first half of the body, then wait `ms`
  // (or until birak) before the rest: a download that stalls half way.
  void yarida_dur(std::chrono::milliseconds ms);
  // Read the whole request and act on it, then reset the connection
  // without an answer: the service did the work, the client never hears.
  void isleyip_sifirla();
  void arizalari_sil();  // faults still queued are dropped
  // The delays of faults under way end now: what was to come after them
  // (the answer, the reset) happens at once. With a long `sifirla(ms)` a
  // test holds a request for as long as it needs, then lets it fail.
  void birak();
  // The next n requests that carry a bearer to an endpoint that takes an
  // access token get 401, as an expired access token would. "/auth/refresh"
  // and "/auth/logout" are not affected (they take the refresh token), so
  // yetkisiz(1) lets a client refresh and resend successfully, yetkisiz(2)
  // answers the resend with 401 again.
  void yetkisiz(int n);
  // Every request from now on is answered after this delay, as over a real
  // network (0 ends it); faults queued above come on top of it.
  void ag_gecikmesi(std::chrono::milliseconds ms);

  // Accounts and tokens.
  std::string yenileme_tokeni(const std::string& eposta);  // a valid refresh token of a new session; throws
                                                           // std::invalid_argument for an unknown account
  void erisim_tokenlerini_bitir();                         // every access token issued so far expires now

  // New mail arrives in the account's inbox (see Kutu::gelen for the members
  // filled in); returns its id. Throws std::invalid_argument for an unknown account.
  Json yeni_posta(const std::string& eposta, Json kayit);

  // The whole mailbox state: {"<email>": {"INBOX": [...], "Sent": [...], ...}}
  // with full messages (attachments as {filename, mime_type, size}), each
  // folder newest first, "STARRED" not included (it is derived from `flagged`).
  Json kutu() const;
  Json kutu(const std::string& eposta) const;  // one account's folders

  struct Ic;

 private:
  std::unique_ptr<Ic> ic_;
};

// A raw TCP server on 127.0.0.1 that reads what each connection sends (up to
// the end of the request head and its announced body) and answers it with
// fixed bytes, then closes: for client tests of answers that are not valid
// HTTP or are cut short.
class HamSunucu {
 public:
  explicit HamSunucu(std::string yanit);
  ~HamSunucu();
  HamSunucu(const HamSunucu&) = delete;
  HamSunucu& operator=(const HamSunucu&) = delete;
  int port() const;
  std::string adres() const;  // "http://127.0.0.1:PORT"

  struct Ic;

 private:
  std::unique_ptr<Ic> ic_;
};

}  // namespace vardelin::sunucu
