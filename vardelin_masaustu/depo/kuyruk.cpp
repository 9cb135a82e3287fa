// What the user did that still has to reach the service: the pending-action
// queue and the outbox. Unlike the copies of the service's answers, losing
// one of these loses the user's work, so a refused write throws.
#include <string>

#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/depo/depo_ic.hpp"

namespace vardelin::depo {

namespace {

// The statement must give the integer key in column 0 and the JSON text in column 1. A row whose
// text does not parse is left out but stays in its table: with keys 4, 5 and 6 and a broken 5, the
// result holds 4 and 6.
std::vector<std::pair<std::int64_t, Json>> hepsi(sqlite3* db, const char* sql) {
  std::vector<std::pair<std::int64_t, Json>> sonuc;
  Sorgu s(db, sql);
  while (s.adim())
    if (auto j = _json_oku(s.metin(1))) sonuc.emplace_back(s.sayi(0), std::move(*j));
  return sonuc;
}

}  // namespace

std::int64_t Depo::islem_ekle(const Json& islem) {
  const std::string metin = _json_yaz(islem);
  std::int64_t sira = 0;
  _yaz(
      [&](Baglanti& b) {
        Sorgu s(b.db, "INSERT INTO bekleyenler(islem) VALUES(?1)");
        s.bagla(1, metin).yap();
        // SQLite keeps this value per connection and the next insert replaces it, so it is read
        // inside the same callback.
        sira = sqlite3_last_insert_rowid(b.db);
      },
      true);
  return sira;
}

std::vector<std::pair<std::int64_t, Json>> Depo::islemler() {
  std::vector<std::pair<std::int64_t, Json>> sonuc;
  // Assigned only after hepsi has read every row, so a failure midway leaves the list empty, not
  // partial.
  _oku([&](Baglanti& b) { sonuc = hepsi(b.db, "SELECT sira, islem FROM bekleyenler ORDER BY sira"); });
  return sonuc;
}

// Takes the key that islem_ekle returned or islemler listed; a key with no row deletes nothing and
// is no error.
void Depo::islem_sil(std::int64_t sira) {
  _yaz(
      [&](Baglanti& b) {
        Sorgu s(b.db, "DELETE FROM bekleyenler WHERE sira = ?1");
        s.bagla(1, sira).yap();
      },
      true);
}

std::int64_t Depo::giden_ekle(const Json& ileti) {
  const std::string metin = _json_yaz(ileti);
  std::int64_t kimlik = 0;
  _yaz(
      [&](Baglanti& b) {
        Sorgu s(b.db, "INSERT INTO gidenler(ileti) VALUES(?1)");
        s.bagla(1, metin).yap();
        kimlik = sqlite3_last_insert_rowid(b.db);
      },
      true);
  return kimlik;
}

std::vector<std::pair<std::int64_t, Json>> Depo::gidenler() {
  std::vector<std::pair<std::int64_t, Json>> sonuc;
  _oku([&](Baglanti& b) { sonuc = hepsi(b.db, "SELECT kimlik, ileti FROM gidenler ORDER BY kimlik"); });
  return sonuc;
}

// Replaces the text under the same key, so the entry keeps its place in gidenler. An UPDATE never
// inserts: an entry already deleted is not brought back.
void Depo::giden_guncelle(std::int64_t kimlik, const Json& ileti) {
  const std::string metin = _json_yaz(ileti);
  _yaz(
      [&](Baglanti& b) {
        Sorgu s(b.db, "UPDATE gidenler SET ileti = ?2 WHERE kimlik = ?1");
        s.bagla(1, kimlik).bagla(2, metin).yap();
      },
      true);
}

void Depo::giden_sil(std::int64_t kimlik) {
  _yaz(
      [&](Baglanti& b) {
        Sorgu s(b.db, "DELETE FROM gidenler WHERE kimlik = ?1");
        s.bagla(1, kimlik).yap();
      },
      true);
}

}  // namespace vardelin::depo
