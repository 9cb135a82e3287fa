/*
 * Turns SQLite's C calls into C++ ones whose failures throw SqlHatasi, and converts JSON to and
 * from stored text. A Sorgu owns one prepared statement: values are bound from parameter 1, `adim`
 * moves from row to row, columns are read from 0, and `sifirla` must come before the statement is
 * bound again.
 */
#include <sqlite3.h>

#include <string>

#include "vardelin_masaustu/depo/depo_ic.hpp"

namespace vardelin::depo {

int _denetle(sqlite3* db, int kod) {
  if (kod == SQLITE_OK || kod == SQLITE_ROW || kod == SQLITE_DONE) return kod;
  // The connection's extended code is used only if its low byte matches `kod`: 517 & 0xff is 5, so
  // it refines a plain 5 (SQLITE_BUSY).
  const int genis = db ? sqlite3_extended_errcode(db) : kod;
  throw SqlHatasi((genis & 0xff) == (kod & 0xff) ? genis : kod,
                  std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(kod)));
}

void _calistir(sqlite3* db, const char* sql) {
  char* hata = nullptr;
  const int kod = sqlite3_exec(db, sql, nullptr, nullptr, &hata);
  if (kod == SQLITE_OK) return;
  std::string mesaj = hata ? hata : sqlite3_errstr(kod);
  sqlite3_free(hata);
  throw SqlHatasi(sqlite3_extended_errcode(db), mesaj);
}

Sorgu::Sorgu(sqlite3* db, std::string_view sql) : db_(db) {
  _denetle(db_, sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st_, nullptr));
}

Sorgu::~Sorgu() { sqlite3_finalize(st_); }

Sorgu& Sorgu::bagla(int i, std::string_view metin) {
  // SQLITE_TRANSIENT: SQLite copies the text, which may be a temporary.
  _denetle(db_, sqlite3_bind_text64(st_, i, metin.data(), metin.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Sorgu& Sorgu::bagla(int i, std::int64_t sayi) {
  _denetle(db_, sqlite3_bind_int64(st_, i, sayi));
  return *this;
}

bool Sorgu::adim() { return _denetle(db_, sqlite3_step(st_)) == SQLITE_ROW; }

void Sorgu::yap() {
  while (adim()) {
  }
  sifirla();
}

void Sorgu::sifirla() {
  // A reset keeps the bindings, so they are cleared separately; a parameter left unbound then
  // reads as NULL.
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
}

std::string Sorgu::metin(int sutun) const {
  // The text is fetched before its length, because this call may convert the value and change its
  // byte count.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, sutun));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, sutun))) : std::string();
}

std::int64_t Sorgu::sayi(int sutun) const { return sqlite3_column_int64(st_, sutun); }

bool Sorgu::bos(int sutun) const { return sqlite3_column_type(st_, sutun) == SQLITE_NULL; }

std::string _json_yaz(const Json& deger) { return deger.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> _json_oku(const std::string& metin) {
  // With exceptions off, malformed text yields a discarded value, returned as an empty optional.
  Json j = Json::parse(metin, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

}  // namespace vardelin::depo
