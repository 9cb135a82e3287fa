// A small local store of one account's mail, on SQLite: the last listing of
// each folder, the full messages opened (within a size bound, the least
// recently read leave first), the account's records last seen, and a
// full-text index for search as you type. Never a token or a password.
//
// One database file per account under the user's data folder, named by a
// digest of the case-folded address (folder 0700, file 0600, WAL journal).
// A file that cannot be opened, is damaged or comes from a newer version is
// set aside, never deleted, and a fresh one is made.
//
// The object does no disk work when it is made: the first operation opens
// the file. Operations block and are serialized by one lock; the screens run
// them on the store's own thread through `sira`, the start thread calls them
// directly before the window exists.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "vardelin_masaustu/json.hpp"

struct sqlite3;

namespace vardelin::yerel_kutu {

// Full messages kept at most, in bytes of their stored form; the setting
// VARDELIN_DEPO_SINIRI_MB (a whole number of megabytes) changes it.
inline constexpr std::int64_t VARSAYILAN_SINIR = 500LL * 1000 * 1000;

// The schema this build writes; a file with a higher version is set aside.
inline constexpr int SURUM = 1;

// Text as the index holds it and queries are matched: lower case by the
// client's case rules, with dotted and dotless i made one letter (so that
// "ILIK" finds "ılık" and "istanbul" finds "İstanbul"), the combining dot
// above dropped.
std::string katla(std::string_view s);

// The words of a typed query as an FTS5 expression: each word a quoted
// prefix, all of them required; empty when there is no word.
std::string sorgu_ifadesi(std::string_view sorgu);

// The newest listing laid on top of the stored one: `yeni` in its order,
// then the messages of `eski` that come after the last of `yeni`'s messages
// that `eski` also has (older mail paged in before); when `eski` shares none
// of them, or `yeni` is shorter than `limit` (the folder has no more), only
// `yeni`. Anything but an array reads as empty.
Json liste_birlestir(const Json& eski, const Json& yeni, std::size_t limit);

// The folder holding every account's store, and the file of one.
std::filesystem::path klasoru();
std::filesystem::path dosyasi(const std::string& eposta);

class Kutu {
 public:
  explicit Kutu(std::string eposta);
  ~Kutu();  // finishes what is queued, then stops its thread
  Kutu(const Kutu&) = delete;
  Kutu& operator=(const Kutu&) = delete;

  // Runs `is_` on the store's thread, in the order queued.
  void sira(std::function<void()> is_);
  // Waits until everything queued before this call has run.
  void bekle();

  void liste_yaz(const std::string& klasor, const Json& liste);
  std::optional<Json> liste_oku(const std::string& klasor);
  void ileti_yaz(const Json& ileti);
  std::optional<Json> ileti_oku(const Json& kimlik);
  void kayit_yaz(const std::string& anahtar, const Json& deger);
  std::optional<Json> kayit_oku(const std::string& anahtar);
  // The ids (as kimlik_anahtari) of the messages of `klasor` whose summary,
  // or whose stored body, has every word of `sorgu`, at most `en_cok`.
  std::vector<std::string> ara(const std::string& klasor, const std::string& sorgu, int en_cok);

  // Whether a write was refused (a full or read-only disk): the client goes
  // on without the store.
  bool yazilamadi() const;

  // Removes the store of `eposta` (its database and journal files).
  static void sil(const std::string& eposta);
  // Closes this store and removes its files; it takes nothing from then on.
  void kapat_ve_sil();

 private:
  bool _ac();
  void _calis();
  void _sinirla();

  std::string eposta_;
  std::int64_t sinir_;
  mutable std::mutex kilit_;  // the database
  sqlite3* db_ = nullptr;
  bool acildi_ = false;
  bool silindi_ = false;
  bool yazilamadi_ = false;

  std::mutex sira_kilidi_;
  std::condition_variable sira_degisti_;
  std::deque<std::function<void()>> isler_;
  bool calisiyor_ = false;
  bool bitiyor_ = false;
  std::thread is_parcacigi_;
};

}  // namespace vardelin::yerel_kutu
