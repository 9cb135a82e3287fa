// The local mail store: what the service said last about one account, kept
// in an SQLite database of that account's own, so that folders and messages
// show at once and without a network. The service stays the truth; the store
// only shows sooner what it said last, and what the user did since.
//
// One database per account, in the user's data folder (see depo_dizini),
// named by a hash of the case-folded address so the path never shows it. Folder 0700, file 0600, WAL journal, a schema
// version (PRAGMA user_version) with forward migrations. Never a token or a password.
//
// Opening never fails towards the caller: a database that cannot be opened,
// is damaged or comes from a newer version of the program is renamed aside
// (never deleted) and a fresh one is made; a folder or disk that refuses
// writes leaves a store that keeps nothing (reads find nothing, writes store
// nothing) and says so once (`yazamiyor`, `yazamayinca`). Opening reads only
// the file's header and schema, so that a large store does not hold up the
// start; the check of every page runs as the first task of the store's
// thread, on a connection of its own, and a store found damaged then is
// moved aside and replaced in the same way (a task given after `ac` sees
// its outcome). Until then a damaged page reads as nothing stored.
//
// Threads: every operation below is a blocking call, safe from any thread
// (one lock guards the connection; `yazamiyor` alone never waits). The
// interface thread never calls them directly: it hands them to `Depo::is`,
// which runs them on the store's own serial thread and delivers the outcome
// on the main loop exactly as api::run_async does. The start thread, before
// the window exists, may call them directly.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/metin/kisi.hpp"

struct sqlite3;

namespace vardelin::depo {

// The bound on stored full messages when the settings file names none:
// 500 MB (decimal megabytes, as the user reads sizes).
inline constexpr std::int64_t GOVDE_SINIRI = 500LL * 1000 * 1000;

// The settings file's member that sets the bound, in megabytes (a whole
// number; 0 keeps no bodies at all). Absent, not a number or negative: the
// default.
inline constexpr const char* GOVDE_SINIRI_AYARI = "depo_govde_siniri_mb";

// The schema version this program writes. A file with a higher one is moved
// aside.
int SURUM();

// The folder that holds every account's store: $XDG_DATA_HOME (when set to
// an absolute path, else ~/.local/share) joined with "vardelin" and "depo";
// on macOS the settings folder's "depo", on Windows the local application
// data folder's "Vardelin\depo". Read from the environment at each call.
std::filesystem::path depo_dizini();

// The account's key: the address trimmed, normalized (NFKC) and case-folded
// by the client's own rules, normalized again, so "Ayse@Ornek.com " and
// "ayse@ornek.com" are one account, as are a decomposed and a composed
// letter, or a compatibility form and its letter.
std::string hesap_anahtari(std::string_view adres);

// The account's database file in `dizin`: a hex SHA-256 of the key and
// ".db". The WAL and shared-memory files sit beside it with "-wal", "-shm".
std::filesystem::path depo_yolu(const std::filesystem::path& dizin, std::string_view adres);

// The bound from the settings object (load_config's): GOVDE_SINIRI_AYARI in
// MB, or GOVDE_SINIRI.
std::int64_t govde_siniri(const Json& ayarlar);

// --- Pure rules ------------------------------------------------------------

// Paging: a folder's listing after the service answered a request for the
// newest `istenen` summaries with `yeni`, when `eski` is what was stored
// (both in the service's order, newest first). The newest come on top; the
// stored ones that are older than every answered one follow, so that paged
// older mail survives a refresh of the newest 100. A stored summary that
// lies within the answered range but is missing from it is gone from the
// folder and dropped. An answer shorter than `istenen` is the whole folder.
// Duplicates by id (value and JSON type: 7 and "7" differ) are dropped, the
// first kept. An answer that is not an array changes nothing: `eski` comes
// back (a garbled answer never empties a stored folder); a non-array `eski`
// counts as empty. A full answer that shares no id with `eski` leaves a gap
// of unknown size between them (a flood of new mail): the older ones are
// dropped rather than shown as if they followed. At most LISTE_SINIRI come
// back, the newest.
Json liste_birlestir(const Json& eski, const Json& yeni, std::size_t istenen);

// What the store keeps of one summary of a listing: what the client shows
// of it, and little of the rest, so that no answer grows the file without
// bound. Subject, sender and recipients ("subject", "from", "to", "cc",
// "reply_to") at most BASLIK_SINIRI code points (twice the longest line the
// list lays out, for encoded words); the preview at most ONIZLEME_SINIRI
// (the list shows metin::OZET_SINIRI of it once its white space runs are
// one blank); the date at most 2 x metin::TARIH_SINIRI code points; any other text member at most DIGER_SINIRI code
// points, any other value only when its JSON is at most DEGER_SINIRI bytes. A summary whose id is a text of more than
// KIMLIK_SINIRI bytes, or that is not an object and larger than DEGER_SINIRI, is not kept (nothing).
inline constexpr std::size_t BASLIK_SINIRI = 1000;
inline constexpr std::size_t ONIZLEME_SINIRI = 560;
inline constexpr std::size_t DIGER_SINIRI = 200;
inline constexpr std::size_t DEGER_SINIRI = 1024;
inline constexpr std::size_t KIMLIK_SINIRI = 256;
std::optional<Json> ozet_siniri(const Json& ozet);

// The most summaries a folder's listing keeps: as many as paging loads.
inline constexpr std::size_t LISTE_SINIRI = 1000;

// Text folded for the search index and for queries alike: full lower case by
// the client's rules (metin::kucuk), then dotted and dotless i made one
// letter (İ, I, ı and i all fold to i, the combining dot of İ's lower case
// dropped), so a query in either case and either i finds the other. The
// index's tokenizer then drops the other diacritics (ş finds s and Ş).
std::string katla(std::string_view metin);

// What a search looks for of what the user typed or pasted: its first
// ARAMA_SINIRI code points (a search field holds a few words; a pasted page
// must not hold the store's thread for seconds). Invalid UTF-8 counts one
// code point a byte.
inline constexpr std::size_t ARAMA_SINIRI = 200;
std::string arama_kesiti(std::string_view yazilan);

// The FTS5 query for what the user typed: each word folded and quoted (so no
// character of the input is query syntax) and taken as a prefix (search as
// you type), all of them required; at most ARAMA_KELIME_SINIRI words of
// arama_kesiti(yazilan), the rest left out (every prefix word costs the
// index a scan). Empty when no word holds a letter or a digit.
inline constexpr std::size_t ARAMA_KELIME_SINIRI = 8;
std::string fts_sorgusu(std::string_view yazilan);

// --- The store -------------------------------------------------------------

// A failure the caller must know about (the queue and the outbox): the disk
// refused the write or the store keeps nothing. Its text is Turkish, ready
// to show.
class DepoHatasi : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Secenekler {
  std::filesystem::path dizin;     // empty: depo_dizini()
  std::int64_t govde_siniri = -1;  // below 0: from the settings file (load_config), else GOVDE_SINIRI
  std::int64_t en_cok_sayfa = 0;   // above 0: SQLite's max_page_count, so a test can fill the "disk"
};

class Depo : public std::enable_shared_from_this<Depo> {
 public:
  // Opens or makes the account's store. Blocking (the start thread, or a
  // task); never throws: see the file's comment for what a bad file or disk
  // gives.
  static std::shared_ptr<Depo> ac(std::string_view hesap, const Secenekler& secenekler = {});

  // The same without touching the disk on the calling thread (the interface
  // thread, at sign-in): the opening is the first task of the store's
  // thread. A blocking call made from another thread meanwhile waits for it;
  // tasks given through `is` come after it.
  static std::shared_ptr<Depo> ac_arkada(std::string_view hesap, const Secenekler& secenekler = {});

  // Removes the account's store files (the database, its WAL and
  // shared-memory files, and copies moved aside): sign-out. A Depo still
  // open on it should be closed first with `kapat_ve_sil`. Throws
  // std::filesystem::filesystem_error when a file stays.
  static void sil(std::string_view hesap, const std::filesystem::path& dizin = {});

  ~Depo();
  Depo(const Depo&) = delete;
  Depo& operator=(const Depo&) = delete;

  const std::string& hesap() const { return hesap_; }
  const std::filesystem::path& yol() const { return yol_; }

  // Whether the store keeps anything (false when its folder or file could
  // not be made, or after kapat_ve_sil).
  bool acik() const;

  // The path a bad file was moved to at opening or by the page check (empty
  // when none), for a line in a test or a trace.
  std::filesystem::path kenara_alinan() const;

  // Whether a write has been refused (disk full, read-only, folder not
  // writable, file damaged since opening). Any thread.
  bool yazamiyor() const;

  // Interface thread: `bildir` runs once on the main loop, the first time a
  // write is refused (at once, on the next main-loop turn, when that already
  // happened), so the window shows one toast. Destroyed on the interface
  // thread. Set it once, right after opening.
  void yazamayinca(std::function<void()> bildir);

  // Runs `is_(Depo&)` on the store's serial thread; `ok` with its result or
  // `fail` with an api::Hata runs later on the main loop, with the same
  // guarantees as api::run_async (never inside the call, at most one, once;
  // both destroyed on the interface thread; nothing after
  // api::arkaplan_bitir, which also waits for the store's queued work).
  // Tasks run one after the other in the order given.
  template <class F>
  void is(F is_, typename api::TamamTuru<std::invoke_result_t<F&, Depo&>>::type ok = {}, api::HataFn fail = {}) {
    auto ben = shared_from_this();
    auto sarili = [ben, is_ = std::move(is_)]() mutable { return is_(*ben); };
    using R = std::invoke_result_t<F&, Depo&>;
    sira_->at(
        std::make_unique<api::detail::GorevT<decltype(sarili), R>>(std::move(sarili), std::move(ok), std::move(fail)));
  }

  // --- Listings: per folder, the summaries as the service gave them, in its
  // order. Writing replaces the folder's stored listing; a value that is not
  // an array is not stored. false when nothing was stored (see yazamiyor).
  bool liste_yaz(std::string_view klasor, const Json& ozetler);
  std::optional<Json> liste_oku(std::string_view klasor);

  // --- Full messages (bodies), per folder and id (compared by value and
  // JSON type). Writing keeps the store within its bound: the least recently
  // read leave first (a message larger than the whole bound is not kept).
  // Reading counts as reading it.
  bool ileti_yaz(std::string_view klasor, const Json& ileti);
  std::optional<Json> ileti_oku(std::string_view klasor, const Json& kimlik);
  // Bytes the stored full messages take, as the bound counts them.
  std::int64_t govde_boyutu();

  // --- Records of the account by key: "ben" (the /me record), "ayarlar"
  // (display name), "istatistik", "kota", as last seen.
  bool kayit_yaz(std::string_view anahtar, const Json& deger);
  std::optional<Json> kayit_oku(std::string_view anahtar);

  // --- Search as you type over the folder's stored summaries (subject,
  // sender, recipients, preview) and the stored bodies of its messages: the
  // summaries that match every word as a prefix, in the folder's
  // order, at most `en_cok`. Nothing for a query with no word.
  std::vector<Json> ara(std::string_view klasor, std::string_view sorgu, std::size_t en_cok = 200);

  // --- Known people, gathered as listings and messages are written: the
  // sender of a message in any folder but "Sent" wrote to the user; the
  // recipients and copies of one in "Sent" were written to by the user. Each
  // message counts once, however often it is written. `gonderildi` counts a
  // message the user just sent (its "to", "cc", "bcc" as given to the
  // service). In no particular order.
  std::vector<metin::Kisi> kisiler();
  bool gonderildi(const Json& ileti);

  // --- The action queue (actions on messages that have not reached the
  // service yet), in the order added; its table keeps the name "bekleyenler"
  // that stored files have. Throws DepoHatasi when the action was not stored.
  std::int64_t islem_ekle(const Json& islem);
  std::vector<std::pair<std::int64_t, Json>> islemler();
  void islem_sil(std::int64_t sira);

  // --- The outbox: messages waiting to be sent, each with the members the
  // caller gives (its state among them: the store reads none of them).
  // Throws DepoHatasi when the change was not stored.
  std::int64_t giden_ekle(const Json& ileti);
  std::vector<std::pair<std::int64_t, Json>> gidenler();
  void giden_guncelle(std::int64_t kimlik, const Json& ileti);
  void giden_sil(std::int64_t kimlik);

  // --- Senders whose HTML mail the user reads in its original layout, by
  // address as hesap_anahtari folds it. Throws DepoHatasi when the change
  // was not stored.
  std::vector<std::string> ozgun_gonderenler();
  void ozgun_gonderen_yaz(std::string_view adres, bool ozgun);

  // Closes the database and removes the account's files (sign-out); the
  // object then keeps nothing. Blocking; through `is` from the interface.
  void kapat_ve_sil();

  // The open database; only the store's own files know it.
  struct Baglanti;

 private:
  Depo(std::string hesap, std::filesystem::path yol, std::filesystem::path eski_yol, const Secenekler& secenekler);

  // Runs `adim` in one write transaction under the lock. A refusal of the
  // disk (or a store that keeps nothing) gives false and is reported once;
  // with `zorunlu` it throws DepoHatasi instead, and the transaction is made
  // durable at its commit.
  bool _yaz(const std::function<void(Baglanti&)>& adim, bool zorunlu = false);
  // Runs `adim` under the lock when the store is open; false when it is not
  // or SQLite failed (a damaged page reads as nothing stored).
  bool _oku(const std::function<void(Baglanti&)>& adim);
  void _reddedildi();
  // Opens the file (or makes a fresh one, moving a bad one aside); once, on
  // the calling thread.
  void _ac();
  // The lock, once the opening is done.
  std::unique_lock<std::mutex> _kilitle() const;
  // The page check, on the store's thread: false when the file was found
  // damaged (and has been replaced).
  bool _sayfalari_denetle();

  std::string hesap_;
  std::filesystem::path yol_;
  std::filesystem::path eski_yol_;       // the name an older version gave the file
  std::filesystem::path kenara_alinan_;  // guarded by kilit_
  Secenekler secenekler_;
  std::int64_t siniri_ = GOVDE_SINIRI;
  std::unique_ptr<Baglanti> b_;  // guarded by kilit_
  bool silindi_ = false;         // guarded by kilit_
  bool acilis_bekliyor_ = true;  // guarded by kilit_
  mutable std::mutex kilit_;
  mutable std::condition_variable acildi_;
  std::atomic<bool> yazamiyor_{false};
  std::mutex bildirim_kilidi_;
  std::function<void()> bildir_;  // guarded by bildirim_kilidi_
  bool bildirildi_ = false;       // guarded by bildirim_kilidi_
  std::unique_ptr<api::SiraliKuyruk> sira_;
};

namespace test {
// Makes at `yol` a database of schema version `surum` (1 up to SURUM()) as
// that version of the program made it, empty, for migration tests.
void eski_surum_yap(const std::filesystem::path& yol, int surum);

// Made-up mail for benches and tests of the screens: the summary and the
// full message of message number `i` (id i, a Turkish subject and sender
// that vary with i, a date one minute apart, newest first when numbered
// from 0), with a plain body of about `govde_bayt` bytes.
Json ornek_ozet(std::size_t i);
Json ornek_ileti(std::size_t i, std::size_t govde_bayt);

// Fills `klasor` of the store with `n` such messages: their listing, and a
// full message of about `govde_bayt` bytes for each when that is above 0.
void doldur(Depo& depo, std::string_view klasor, std::size_t n, std::size_t govde_bayt = 0);
}  // namespace test

}  // namespace vardelin::depo
