// What the local mail store kept of an account, as the window and the
// mailbox take it: the store itself, and the records and listings read from
// it at the start of a session. Every use of the store by the screens goes
// through the helpers here, so that the screens never wait on the disk: the
// blocking reads are for the start thread and the store's own thread, the
// writes are queued on the store's thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::depo {
class Depo;
}

namespace vardelin::app {

using DepoRef = std::shared_ptr<depo::Depo>;

struct KayitliKutu {
  DepoRef depo;
  std::optional<Json> ben;               // "/me" last seen
  std::optional<Json> istatistik;        // counters last seen
  std::optional<Json> kota;              // quota last seen
  std::optional<Json> ayarlar;           // settings (display name) last seen
  std::map<std::string, Json> listeler;  // folder -> last listing (an array)

  // Whether a mailbox can be shown from it: the account and its inbox.
  bool gosterilebilir() const { return depo && ben && listeler.contains("INBOX"); }
};

// The account whose session is kept, as the settings file names it (the
// address of the last sign-in); nullopt when it names none. Reads a file.
std::optional<std::string> kayitli_hesap();
// Writes `eposta` as that account when it is not already; on a worker.
void kayitli_hesap_yaz(const std::string& eposta);

// The store of `eposta`, opened now on the calling thread (the start thread
// or a worker; never the interface thread); none for an empty address.
DepoRef depo_ac(const std::string& eposta);
// Everything a first frame shows, read now on the calling thread (the start
// thread, a worker or the store's thread): never the interface thread.
KayitliKutu kutu_oku(const std::string& eposta);

// Writes, queued on the store's thread; a store that refuses writes says so
// once through its own report and the client goes on without it.
void liste_sakla(const DepoRef& d, const std::string& klasor, const Json& liste);
void ileti_sakla(const DepoRef& d, const std::string& klasor, const Json& ileti);
void kayit_sakla(const DepoRef& d, const std::string& anahtar, const Json& deger);

// Reads on the store's thread, delivered on the main loop like a background
// result (never inside the call). The ids (kimlik_anahtari) of the messages of `klasor` that have every word
// of `sorgu` in their summary or stored body. `gecerli`, when given, is asked
// on the store's thread just before the search: a search it calls
// superseded is not made and `ok` is not called, so that keystrokes typed
// while the store was busy leave only the last search behind them.
void depoda_ara(const DepoRef& d, const std::string& klasor, const std::string& sorgu, int en_cok,
                std::function<void(std::vector<std::string>)> ok, std::function<bool()> gecerli = {});

// Removes the store of `eposta` (sign-out): `d`, its open store, closes and
// takes nothing more.
void depoyu_sil(const DepoRef& d, const std::string& eposta);

// Runs `is_` on the store's thread and `ok` on the main loop after it, also
// when `is_` failed.
void depoda(const DepoRef& d, std::function<void(depo::Depo&)> is_, std::function<void()> ok = {});

}  // namespace vardelin::app
