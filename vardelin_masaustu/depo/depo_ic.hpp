// Inside the store: one SQLite statement at a time with its failures as
// exceptions, the open connection's state, and the steps the store's work is
// built from. Everything here runs under the store's lock.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/json.hpp"

namespace vardelin::depo {

// A failed SQLite call with its extended result code.
class SqlHatasi : public std::runtime_error {
 public:
  SqlHatasi(int k, const std::string& mesaj) : std::runtime_error(mesaj), kod(k) {}
  int kod;
  int ana() const { return kod & 0xff; }
};

// Throws SqlHatasi for any code but OK, ROW and DONE.
int _denetle(sqlite3* db, int kod);

// Runs one or more statements without results.
void _calistir(sqlite3* db, const char* sql);

// One prepared statement; parameters are numbered from 1, columns from 0.
class Sorgu {
 public:
  Sorgu(sqlite3* db, std::string_view sql);
  ~Sorgu();
  Sorgu(const Sorgu&) = delete;
  Sorgu& operator=(const Sorgu&) = delete;

  Sorgu& bagla(int i, std::string_view metin);
  Sorgu& bagla(int i, std::int64_t sayi);
  // A row came (true) or the statement is done (false).
  bool adim();
  // Runs a statement that gives no row, ready to bind and run again.
  void yap();
  void sifirla();

  std::string metin(int sutun) const;
  std::int64_t sayi(int sutun) const;
  bool bos(int sutun) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

// One value as it is stored: compact JSON, invalid UTF-8 replaced.
std::string _json_yaz(const Json& deger);
// The stored text read back; nothing when it is not JSON (a file edited by
// hand: the store reads leniently).
std::optional<Json> _json_oku(const std::string& metin);

// The texts the search index holds for one message: of its summary
// (subject, sender, recipients, preview) and of its body, folded.
std::string _ozet_metni(const Json& ozet);
std::string _govde_metni(const Json& ileti);

// Registers the SQL functions the migrations use (ozet_metni(json),
// govde_metni(json)) on the connection.
void _islevleri_kaydet(sqlite3* db);

// Brings the schema from its user_version up to SURUM(), each step in a
// transaction of its own. Throws SqlHatasi.
void _gocleri_uygula(sqlite3* db);

// Whether a file of schema version `surum` holds what that version of the
// program made (checked before anything is written to it).
bool _bizim_mi(sqlite3* db, int surum);

// Known people: counts one stored summary (`tam` false) or full message
// (`tam` true) of `klasor`, unless it was counted before.
void _kisileri_say(sqlite3* db, std::string_view klasor, const std::string& kimlik, const Json& kayit, bool tam);

// Now in Unix seconds.
std::int64_t _simdi();

// The file older versions gave the account, keyed by the address
// case-folded without normalization: the same as depo_yolu for every ASCII
// address. A store found there is renamed to depo_yolu's name at opening.
std::filesystem::path _eski_depo_yolu(const std::filesystem::path& dizin, std::string_view adres);

}  // namespace vardelin::depo

namespace vardelin::depo {

// The open database of one Depo.
struct Depo::Baglanti {
  sqlite3* db = nullptr;
  std::int64_t govde_siniri = GOVDE_SINIRI;
  ~Baglanti() { sqlite3_close_v2(db); }
};

}  // namespace vardelin::depo
