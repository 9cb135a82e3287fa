// Helpers of the store tests: a folder of each test's own for the store's
// files, and reading those files as bytes.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/depo/depo.hpp"

namespace vardelin::depo::deneme {

namespace fs = std::filesystem;

inline constexpr const char* AYSE = "ayse@ornek.com.tr";
inline constexpr const char* CAN = "can@ornek.com.tr";

inline std::string oku(const fs::path& yol) {
  std::ifstream g(yol, std::ios::binary);
  std::ostringstream s;
  s << g.rdbuf();
  return s.str();
}

inline void yaz(const fs::path& yol, const std::string& icerik) {
  std::ofstream(yol, std::ios::binary | std::ios::trunc) << icerik;
}

inline unsigned izinler(const fs::path& yol) {
  struct stat s {};
  if (::stat(yol.c_str(), &s) != 0) return 0;
  return s.st_mode & 0777;
}

// One SQL statement on a store file, outside the store, as another program
// (or an older version of this one) would run it.
inline void sql(const fs::path& yol, const std::string& komut) {
  sqlite3* db = nullptr;
  if (sqlite3_open(yol.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
  char* hata = nullptr;
  const int kod = sqlite3_exec(db, komut.c_str(), nullptr, nullptr, &hata);
  std::string m = hata ? hata : "";
  sqlite3_free(hata);
  sqlite3_close(db);
  if (kod != SQLITE_OK) throw std::runtime_error("sql: " + m);
}

// The first value of a query's first row, as text.
inline std::string sql_deger(const fs::path& yol, const std::string& sorgu) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(yol.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string d;
  if (sqlite3_prepare_v2(db, sorgu.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const auto* p = sqlite3_column_text(st, 0);
    if (p) d = reinterpret_cast<const char*>(p);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return d;
}

class DepoTesti : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string sablon = (fs::temp_directory_path() / "vardelin-depo.XXXXXX").string();
    if (!::mkdtemp(sablon.data())) throw std::runtime_error("mkdtemp");
    kok = sablon;
    dizin = kok / "depo";
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(kok, e);
  }

  std::shared_ptr<Depo> ac(const char* hesap = AYSE, Secenekler s = {}) {
    if (s.dizin.empty()) s.dizin = dizin;
    if (s.govde_siniri < 0) s.govde_siniri = GOVDE_SINIRI;
    return Depo::ac(hesap, s);
  }

  fs::path kok, dizin;
};

// Lets go of a store and waits until it is closed: its own tasks (the page
// check first) hold it, and the last of them closes it on the store's
// thread before its outcome is delivered.
inline void kapat(std::shared_ptr<Depo>& d) {
  bool bitti = false;
  d->is([](Depo&) {}, [&] { bitti = true; });
  d.reset();
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return bitti; }));
}

}  // namespace vardelin::depo::deneme
