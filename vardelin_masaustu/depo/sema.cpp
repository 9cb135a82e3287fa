// The schema and its forward migrations. Each step takes a database of the
// version before it to its own; a file is brought up step by step, so a
// store written by any earlier version of the program opens with its
// contents. Steps are only ever added at the end.
#include <sqlite3.h>

#include <array>
#include <functional>
#include <string>

#include "vardelin_masaustu/depo/depo_ic.hpp"

namespace vardelin::depo {

namespace {

// 1: listings, full messages and the account's records.
void surum_1(sqlite3* db) {
  _calistir(db,
            // `satir` is the row id the search index refers to; as an INTEGER
            // PRIMARY KEY it survives VACUUM.
            "CREATE TABLE listeler(satir INTEGER PRIMARY KEY, klasor TEXT NOT NULL, sira INTEGER NOT NULL,"
            " kimlik TEXT NOT NULL, ozet TEXT NOT NULL);"
            "CREATE INDEX listeler_sira ON listeler(klasor, sira);"
            "CREATE INDEX listeler_kimlik ON listeler(klasor, kimlik);"
            // A folder whose listing was stored, even an empty one, and when.
            "CREATE TABLE klasorler(klasor TEXT PRIMARY KEY, zaman INTEGER NOT NULL);"
            "CREATE TABLE iletiler(klasor TEXT NOT NULL, kimlik TEXT NOT NULL, ileti TEXT NOT NULL,"
            " boyut INTEGER NOT NULL, okunma INTEGER NOT NULL, PRIMARY KEY(klasor, kimlik));"
            // Covers the bound's total and order, so that opening sums the
            // sizes without reading the bodies.
            "CREATE INDEX iletiler_okunma ON iletiler(okunma, boyut);"
            "CREATE TABLE kayitlar(anahtar TEXT PRIMARY KEY, deger TEXT NOT NULL);");
}

// 2: the search index over what is stored, folded by the client's rules.
// unicode61 then drops the remaining diacritics; prefixes of 1 and 2
// characters are indexed for search as you type. The index keeps no copy of
// the text it was given (contentless), which would double the file.
void surum_2(sqlite3* db) {
  _calistir(db,
            "CREATE VIRTUAL TABLE arama USING fts5(ozet, govde, content = '', contentless_delete = 1,"
            " tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2');"
            "INSERT INTO arama(rowid, ozet, govde)"
            " SELECT l.satir, ozet_metni(l.ozet), coalesce(govde_metni(i.ileti), '')"
            " FROM listeler l LEFT JOIN iletiler i ON i.klasor = l.klasor AND i.kimlik = l.kimlik;");
}

// 3: known people, gathered from what is already stored.
void surum_3(sqlite3* db) {
  _calistir(db,
            "CREATE TABLE kisiler(anahtar TEXT PRIMARY KEY, ad TEXT NOT NULL, adres TEXT NOT NULL,"
            " yazilan INTEGER NOT NULL DEFAULT 0, son_yazilan INTEGER NOT NULL DEFAULT 0,"
            " gelen INTEGER NOT NULL DEFAULT 0, son_gelen INTEGER NOT NULL DEFAULT 0);"
            // Messages already counted: `tam` once their full record was.
            "CREATE TABLE kisi_sayilan(klasor TEXT NOT NULL, kimlik TEXT NOT NULL, tam INTEGER NOT NULL,"
            " PRIMARY KEY(klasor, kimlik));"
            // Mail the user sent and that was counted then: its copy in the
            // sent folder is not counted again.
            "CREATE TABLE gonderim_izleri(iz TEXT NOT NULL, zaman INTEGER NOT NULL);"
            "CREATE INDEX gonderim_izleri_iz ON gonderim_izleri(iz);");
  {
    Sorgu s(db, "SELECT klasor, kimlik, ozet FROM listeler ORDER BY klasor, sira DESC");
    while (s.adim())
      if (auto o = _json_oku(s.metin(2))) _kisileri_say(db, s.metin(0), s.metin(1), *o, false);
  }
  Sorgu s(db, "SELECT klasor, kimlik, ileti FROM iletiler");
  while (s.adim())
    if (auto o = _json_oku(s.metin(2))) _kisileri_say(db, s.metin(0), s.metin(1), *o, true);
}

// 4: the pending-action queue and the outbox.
void surum_4(sqlite3* db) {
  _calistir(db,
            "CREATE TABLE bekleyenler(sira INTEGER PRIMARY KEY AUTOINCREMENT, islem TEXT NOT NULL);"
            "CREATE TABLE gidenler(kimlik INTEGER PRIMARY KEY AUTOINCREMENT, ileti TEXT NOT NULL);");
}

// 5: reserved for a step of another change; empty until it comes.
void surum_5(sqlite3*) {}

// 6: the senders whose HTML mail opens in its original layout.
void surum_6(sqlite3* db) {
  _calistir(db, "CREATE TABLE IF NOT EXISTS ozgun_gonderenler(adres TEXT PRIMARY KEY) WITHOUT ROWID;");
}

const std::array<void (*)(sqlite3*), 6> GOCLER = {surum_1, surum_2, surum_3, surum_4, surum_5, surum_6};

int surum_oku(sqlite3* db) {
  Sorgu s(db, "PRAGMA user_version");
  return s.adim() ? static_cast<int>(s.sayi(0)) : 0;
}

}  // namespace

int SURUM() { return static_cast<int>(GOCLER.size()); }

void _gocleri_uygula(sqlite3* db) {
  for (int v = surum_oku(db); v < SURUM(); ++v) {
    _calistir(db, "BEGIN IMMEDIATE");
    try {
      GOCLER[static_cast<std::size_t>(v)](db);
      _calistir(db, ("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
      _calistir(db, "COMMIT");
    } catch (...) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
}

bool _bizim_mi(sqlite3* db, int surum) {
  // A file of version 0 is new: it holds nothing yet. Every later version
  // has the first one's tables, and the current one all of its own.
  static constexpr const char* ILK[] = {"listeler", "klasorler", "iletiler", "kayitlar"};
  static constexpr const char* SON[] = {"arama",       "kisiler",  "kisi_sayilan",     "gonderim_izleri",
                                        "bekleyenler", "gidenler", "ozgun_gonderenler"};
  if (surum == 0) {
    Sorgu s(db, "SELECT count(*) FROM sqlite_schema");
    return s.adim() && s.sayi(0) == 0;
  }
  Sorgu s(db, "SELECT 1 FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ?1");
  auto var = [&](const char* t) {
    s.bagla(1, t);
    const bool v = s.adim();
    s.sifirla();
    return v;
  };
  for (const char* t : ILK)
    if (!var(t)) return false;
  if (surum == SURUM())
    for (const char* t : SON)
      if (!var(t)) return false;
  return true;
}

namespace {

template <std::string (*F)(const Json&)>
void json_islevi(sqlite3_context* c, int, sqlite3_value** d) {
  try {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(d[0]));
    if (!p) {
      sqlite3_result_null(c);
      return;
    }
    auto j = _json_oku(p);
    const std::string m = j ? F(*j) : std::string();
    sqlite3_result_text64(c, m.data(), m.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } catch (...) {
    // No exception crosses into SQLite's C code.
    sqlite3_result_error(c, "metin cikarilamadi", -1);
  }
}

}  // namespace

void _islevleri_kaydet(sqlite3* db) {
  constexpr int bayrak = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
  _denetle(db, sqlite3_create_function_v2(db, "ozet_metni", 1, bayrak, nullptr, &json_islevi<_ozet_metni>, nullptr,
                                          nullptr, nullptr));
  _denetle(db, sqlite3_create_function_v2(db, "govde_metni", 1, bayrak, nullptr, &json_islevi<_govde_metni>, nullptr,
                                          nullptr, nullptr));
}

namespace test {

void eski_surum_yap(const std::filesystem::path& yol, int surum) {
  sqlite3* db = nullptr;
  const std::string y = yol.string();
  _denetle(db, sqlite3_open_v2(y.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
  try {
    _islevleri_kaydet(db);
    _calistir(db, "PRAGMA journal_mode = WAL");
    for (int v = 0; v < surum && v < SURUM(); ++v) {
      GOCLER[static_cast<std::size_t>(v)](db);
      _calistir(db, ("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
    }
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  sqlite3_close_v2(db);
}

}  // namespace test

}  // namespace vardelin::depo
