/*
 * Keeps one mail account's folder listings, opened messages and named JSON values in an SQLite
 * file, with a full-text index over them. Jobs given to sira run one by one on the object's own
 * thread; the reading and writing methods can also be called directly, since each takes kilit_ and
 * then opens the file through _ac if that has not been tried yet. sira_kilidi_ guards just the job
 * queue and its flags, so queueing does not wait for the database. Text goes through katla both
 * when indexed and when searched, which is what lets the two match.
 */
#include "vardelin_masaustu/yerel_kutu/yerel_kutu.hpp"

#include <glib.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::yerel_kutu {
namespace {

// One prepared statement, finalized when it goes out of scope.
class Komut {
 public:
  Komut(sqlite3* db, const char* sql) {
    // A statement that fails to prepare stays null: adim then reports SQLITE_ERROR, so callers
    // need only compare the result of the step.
    if (sqlite3_prepare_v2(db, sql, -1, &k_, nullptr) != SQLITE_OK) k_ = nullptr;
  }
  ~Komut() { sqlite3_finalize(k_); }
  Komut(const Komut&) = delete;
  Komut& operator=(const Komut&) = delete;
  explicit operator bool() const { return k_ != nullptr; }
  Komut& bagla(int i, std::string_view s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the result of dump()
    // may be bound. Parameters count from 1, while the columns read by yazi and sayi count from 0.
    sqlite3_bind_text(k_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Komut& bagla(int i, std::int64_t n) {
    sqlite3_bind_int64(k_, i, n);
    return *this;
  }
  int adim() { return k_ ? sqlite3_step(k_) : SQLITE_ERROR; }
  std::string yazi(int i) const {
    // The text is asked for before its length, so that the byte count is that of the UTF-8 form. A
    // NULL column reads as an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(k_, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(k_, i))) : std::string();
  }
  std::int64_t sayi(int i) const { return sqlite3_column_int64(k_, i); }

 private:
  sqlite3_stmt* k_ = nullptr;
};

bool calistir(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::int64_t simdi() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The store's limit in bytes. The variable counts only when all of it is a number above zero:
// "500" gives 500000000, while "500MB" or "0" falls back to VARSAYILAN_SINIR.
std::int64_t sinir_oku() {
  if (const char* s = std::getenv("VARDELIN_DEPO_SINIRI_MB")) {
    char* son = nullptr;
    const long long mb = std::strtoll(s, &son, 10);
    if (son && *son == '\0' && mb > 0) return mb * 1000 * 1000;
  }
  return VARSAYILAN_SINIR;
}

// The JSON form keeps the type in the key: the number 7 gives 7 and the string "7" keeps its
// quotes, so the two do not collide.
std::string anahtar(const Json& kimlik) { return kimlik.dump(); }

// The text of a message the index holds: its summary's members, and the body
// when there is one (HTML with its tags left out).
std::string dizin_metni(const Json& m, bool govdeli) {
  std::string t;
  for (const char* ad : {"subject", "from", "to", "cc", "preview"}) {
    const std::string v = yazi(m, ad);
    if (!v.empty()) t += v + "\n";
  }
  if (govdeli) {
    std::string govde = yazi(m, "body");
    if (govde.empty()) {
      // Each tag leaves a blank behind, so that words on its two sides stay apart: "bir<br>iki"
      // becomes "bir iki".
      bool etikette = false;
      for (char c : yazi(m, "body_html")) {
        if (c == '<') etikette = true;
        if (!etikette) govde += c;
        if (c == '>') {
          etikette = false;
          govde += ' ';
        }
      }
    }
    t += govde;
  }
  return katla(t);
}

// The index holds two kinds of rows: summaries written by liste_yaz under their folder, and whole
// messages written by ileti_yaz, which carry no folder. Diacritics are left alone by the
// tokenizer, as katla has already done the folding that is wanted. The statements run at every
// opening, hence IF NOT EXISTS.
const char* const SEMA =
    "CREATE TABLE IF NOT EXISTS liste(klasor TEXT PRIMARY KEY, veri TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS ileti(anahtar TEXT PRIMARY KEY, veri TEXT NOT NULL, boyut INTEGER NOT NULL,"
    " okunma INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS kayit(anahtar TEXT PRIMARY KEY, veri TEXT NOT NULL);"
    "CREATE VIRTUAL TABLE IF NOT EXISTS dizin USING fts5(anahtar UNINDEXED, klasor UNINDEXED, metin,"
    " tokenize='unicode61 remove_diacritics 0');";

}  // namespace

// Lower case with the dotted and dotless i made one: U+0307 is dropped and ı becomes i, so "kapı"
// and "kapi" both give "kapi". Changing this makes rows already indexed miss new searches, and
// changes the file names made by dosyasi.
std::string katla(std::string_view s) {
  const std::string k = metin::kucuk(s);
  std::string h;
  h.reserve(k.size());
  for (std::size_t i = 0; i < k.size();) {
    const std::size_t bas = i;
    const char32_t c = metin::utf8_oku(k, i);
    if (c == U'\u0307') continue;
    if (c == U'\u0131') {
      h += 'i';
      continue;
    }
    h.append(k, bas, i - bas);
  }
  return h;
}

// Turns what the user typed into an FTS5 expression in which all words must occur, each as a
// prefix: "Ali, veli" gives "ali"* AND "veli"*. The quotes keep a word such as "and" from being
// read as an operator. Input of separators alone gives an empty string, which ara answers with no
// results.
std::string sorgu_ifadesi(std::string_view sorgu) {
  const std::string k = katla(sorgu);
  std::string ifade, kelime;
  auto bitir = [&] {
    if (kelime.empty()) return;
    if (!ifade.empty()) ifade += " AND ";
    ifade += "\"" + kelime + "\"*";
    kelime.clear();
  };
  for (std::size_t i = 0; i < k.size();) {
    const std::size_t bas = i;
    const char32_t c = metin::utf8_oku(k, i);
    // Quotes and the index's own operators separate words as blanks do.
    if (metin::bosluk_mu(c) || c == U'"' || c == U'*' || c == U'^' || c == U':' || c == U'(' || c == U')' ||
        c == U'-' || c == U'+' || c == U'.' || c == U',' || c == U';' || c == U'\'')
      bitir();
    else
      kelime.append(k, bas, i - bas);
  }
  bitir();
  return ifade;
}

Json liste_birlestir(const Json& eski, const Json& yeni, std::size_t limit) {
  Json sonuc = yeni.is_array() ? yeni : Json::array();
  // A listing shorter than the limit is the whole folder, so nothing older is added to it.
  if (!eski.is_array() || sonuc.size() < limit || sonuc.empty()) return sonuc;
  std::unordered_set<std::string> yenide;
  for (const Json& m : sonuc) yenide.insert(kimlik_anahtari(m));
  // The last message of `eski` that the newest listing still has: what the
  // store keeps beyond it is older mail.
  std::size_t sonraki = 0;
  bool ortak = false;
  for (std::size_t i = 0; i < eski.size(); ++i)
    if (yenide.contains(kimlik_anahtari(eski[i]))) {
      // The last match wins, so messages of the old list lying between matches are dropped as
      // gone. With eski 5 4 3 2 1, yeni 6 5 3 and limit 3, the last match is 3 and the result is 6
      // 5 3 2 1, without 4.
      sonraki = i + 1;
      ortak = true;
    }
  // With no message in common there may be a gap between the two lists, so the old one is let go
  // rather than joined on.
  if (!ortak) return sonuc;
  for (std::size_t i = sonraki; i < eski.size(); ++i)
    if (eski[i].is_object() && !yenide.contains(kimlik_anahtari(eski[i]))) sonuc.push_back(eski[i]);
  return sonuc;
}

std::filesystem::path klasoru() { return std::filesystem::path(g_get_user_data_dir()) / "vardelin" / "posta"; }

// The address is trimmed and folded before hashing, so other capitals or stray blanks still lead
// to the same file.
std::filesystem::path dosyasi(const std::string& eposta) {
  gchar* ozet = g_compute_checksum_for_string(G_CHECKSUM_SHA256, katla(metin::kirp(eposta)).c_str(), -1);
  std::filesystem::path p = klasoru() / (std::string(ozet) + ".db");
  g_free(ozet);
  return p;
}

Kutu::Kutu(std::string eposta) : eposta_(std::move(eposta)), sinir_(sinir_oku()) {
  is_parcacigi_ = std::thread([this] { _calis(); });
}

// The thread finishes the jobs still queued before it ends, and the database is closed only after
// the join, when no job can be using it.
Kutu::~Kutu() {
  {
    std::lock_guard<std::mutex> l(sira_kilidi_);
    bitiyor_ = true;
  }
  sira_degisti_.notify_all();
  is_parcacigi_.join();
  sqlite3_close(db_);
}

void Kutu::sira(std::function<void()> is_) {
  {
    std::lock_guard<std::mutex> l(sira_kilidi_);
    isler_.push_back(std::move(is_));
  }
  // The worker and the callers of bekle wait on the same condition, so waking just one could wake
  // the wrong one.
  sira_degisti_.notify_all();
}

// Waits for the queue to empty and the running job to end; calisiyor_ is needed because a job
// leaves the queue before it runs. A job must not call this, as it would wait for itself.
void Kutu::bekle() {
  std::unique_lock<std::mutex> l(sira_kilidi_);
  sira_degisti_.wait(l, [this] { return isler_.empty() && !calisiyor_; });
}

void Kutu::_calis() {
  std::unique_lock<std::mutex> l(sira_kilidi_);
  for (;;) {
    sira_degisti_.wait(l, [this] { return bitiyor_ || !isler_.empty(); });
    if (isler_.empty()) return;
    std::function<void()> is_ = std::move(isler_.front());
    isler_.pop_front();
    calisiyor_ = true;
    // Unlocked while the job runs, so that others, and the job itself, can queue more.
    l.unlock();
    try {
      is_();
    } catch (...) {
      // A store that fails leaves the client as it would be without one.
    }
    // What the job captured is destroyed before the lock is retaken and before bekle can return.
    is_ = nullptr;
    l.lock();
    calisiyor_ = false;
    sira_degisti_.notify_all();
  }
}

// Call with kilit_ held. The opening is tried once: after a failure db_ stays null and later calls
// return false at once. After kapat_ve_sil the file is not made again.
bool Kutu::_ac() {
  if (silindi_) return false;
  if (acildi_) return db_ != nullptr;
  acildi_ = true;
  if (eposta_.empty()) return false;
  std::error_code e;
  const std::filesystem::path yol = dosyasi(eposta_);
  std::filesystem::create_directories(yol.parent_path(), e);
  ::chmod(yol.parent_path().c_str(), 0700);
  ::chmod(yol.parent_path().parent_path().c_str(), 0700);
  auto dene = [&]() -> bool {
    if (sqlite3_open_v2(yol.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
      return false;
    ::chmod(yol.c_str(), 0600);
    sqlite3_busy_timeout(db_, 2000);
    {
      Komut k(db_, "PRAGMA quick_check");
      if (!k || k.adim() != SQLITE_ROW || k.yazi(0) != "ok") return false;
    }
    {
      // Finalized before the journal mode changes: an open statement holds a transaction.
      Komut s(db_, "PRAGMA user_version");
      // A new file reads 0 and passes; one written with a higher SURUM is refused and so set aside
      // below.
      if (!s || s.adim() != SQLITE_ROW || s.sayi(0) > SURUM) return false;
    }
    return calistir(db_, "PRAGMA journal_mode=WAL") && calistir(db_, SEMA) &&
           calistir(db_, ("PRAGMA user_version=" + std::to_string(SURUM)).c_str());
  };
  if (dene()) return true;
  // SQLite can hand out a handle even when opening fails, so it is closed here, before the files
  // are renamed.
  sqlite3_close(db_);
  db_ = nullptr;
  // Set aside, never deleted unread: someone may want to look at it.
  const std::string ek = ".bozuk-" + std::to_string(simdi());
  std::filesystem::rename(yol, yol.string() + ek, e);
  // The side files move under the matching name, so that the new database does not meet the old
  // log and the old one keeps its own.
  for (const char* j : {"-wal", "-shm"}) std::filesystem::rename(yol.string() + j, yol.string() + ek + j, e);
  if (dene()) return true;
  sqlite3_close(db_);
  db_ = nullptr;
  return false;
}

// Replaces the folder's listing and its index rows in one transaction, so a failure leaves both as
// they were.
void Kutu::liste_yaz(const std::string& klasor, const Json& liste) {
  std::lock_guard<std::mutex> l(kilit_);
  if (!_ac() || !liste.is_array()) return;
  calistir(db_, "BEGIN");
  bool tamam = Komut(db_, "INSERT OR REPLACE INTO liste(klasor, veri) VALUES(?, ?)")
                   .bagla(1, klasor)
                   .bagla(2, liste.dump(-1, ' ', false, Json::error_handler_t::replace))
                   .adim() == SQLITE_DONE;
  // The index has no unique key to replace by; without this each write would add the same
  // summaries again.
  tamam = tamam && Komut(db_, "DELETE FROM dizin WHERE klasor = ?").bagla(1, klasor).adim() == SQLITE_DONE;
  for (const Json& m : liste) {
    if (!tamam) break;
    if (!m.is_object()) continue;
    Komut bir(db_, "INSERT INTO dizin(anahtar, klasor, metin) VALUES(?, ?, ?)");
    tamam = bir.bagla(1, kimlik_anahtari(m)).bagla(2, klasor).bagla(3, dizin_metni(m, false)).adim() == SQLITE_DONE;
  }
  if (!tamam || !calistir(db_, "COMMIT")) {
    calistir(db_, "ROLLBACK");
    yazilamadi_ = true;
  }
}

std::optional<Json> Kutu::liste_oku(const std::string& klasor) {
  std::lock_guard<std::mutex> l(kilit_);
  if (!_ac()) return std::nullopt;
  Komut k(db_, "SELECT veri FROM liste WHERE klasor = ?");
  if (k.bagla(1, klasor).adim() != SQLITE_ROW) return std::nullopt;
  // Parsing without exceptions: damaged text gives a discarded value, which is not an array and so
  // counts as nothing stored.
  Json j = Json::parse(k.yazi(0), nullptr, false);
  if (!j.is_array()) return std::nullopt;
  return j;
}

void Kutu::ileti_yaz(const Json& ileti) {
  std::lock_guard<std::mutex> l(kilit_);
  if (!_ac() || !ileti.is_object() || !ileti.contains("id")) return;
  const std::string veri = ileti.dump(-1, ' ', false, Json::error_handler_t::replace);
  const std::string a = anahtar(ileti["id"]);
  calistir(db_, "BEGIN");
  bool tamam = Komut(db_, "INSERT OR REPLACE INTO ileti(anahtar, veri, boyut, okunma) VALUES(?, ?, ?, ?)")
                   .bagla(1, a)
                   .bagla(2, veri)
                   .bagla(3, static_cast<std::int64_t>(veri.size()))
                   .bagla(4, simdi())
                   .adim() == SQLITE_DONE;
  tamam = tamam && Komut(db_, "DELETE FROM dizin WHERE klasor = '' AND anahtar = ?").bagla(1, a).adim() == SQLITE_DONE;
  tamam = tamam && Komut(db_, "INSERT INTO dizin(anahtar, klasor, metin) VALUES(?, '', ?)")
                           .bagla(1, a)
                           .bagla(2, dizin_metni(ileti, true))
                           .adim() == SQLITE_DONE;
  if (!tamam || !calistir(db_, "COMMIT")) {
    calistir(db_, "ROLLBACK");
    yazilamadi_ = true;
    return;
  }
  // After the commit, because _sinirla begins a transaction of its own and SQLite does not nest
  // them.
  _sinirla();
}

// Measures the stored JSON, not the file or the index. With a limit of 100 and sizes 60, 30 and 40
// from the least recently read on, the total of 130 loses the 60 and stops at 70. A single message
// above the limit is removed too.
void Kutu::_sinirla() {
  std::int64_t toplam = 0;
  {
    Komut k(db_, "SELECT COALESCE(SUM(boyut), 0) FROM ileti");
    if (k.adim() == SQLITE_ROW) toplam = k.sayi(0);
  }
  if (toplam <= sinir_) return;
  // The least recently read leave first, until the rest fits.
  std::vector<std::pair<std::string, std::int64_t>> eskiler;
  {
    Komut k(db_, "SELECT anahtar, boyut FROM ileti ORDER BY okunma ASC");
    while (toplam > sinir_ && k.adim() == SQLITE_ROW) {
      eskiler.emplace_back(k.yazi(0), k.sayi(1));
      toplam -= k.sayi(1);
    }
  }
  calistir(db_, "BEGIN");
  for (const auto& [a, _] : eskiler) {
    Komut(db_, "DELETE FROM ileti WHERE anahtar = ?").bagla(1, a).adim();
    Komut(db_, "DELETE FROM dizin WHERE klasor = '' AND anahtar = ?").bagla(1, a).adim();
  }
  calistir(db_, "COMMIT");
}

std::optional<Json> Kutu::ileti_oku(const Json& kimlik) {
  std::lock_guard<std::mutex> l(kilit_);
  if (!_ac()) return std::nullopt;
  const std::string a = anahtar(kimlik);
  Komut k(db_, "SELECT veri FROM ileti WHERE anahtar = ?");
  if (k.bagla(1, a).adim() != SQLITE_ROW) return std::nullopt;
  Json j = Json::parse(k.yazi(0), nullptr, false);
  if (!j.is_object()) return std::nullopt;
  // Reading renews the time by which _sinirla chooses what leaves first. A failed update does not
  // hold back the message.
  Komut(db_, "UPDATE ileti SET okunma = ? WHERE anahtar = ?").bagla(1, simdi()).bagla(2, a).adim();
  return j;
}

void Kutu::kayit_yaz(const std::string& ad, const Json& deger) {
  std::lock_guard<std::mutex> l(kilit_);
  if (!_ac()) return;
  if (Komut(db_, "INSERT OR REPLACE INTO kayit(anahtar, veri) VALUES(?, ?)")
          .bagla(1, ad)
          .bagla(2, deger.dump(-1, ' ', false, Json::error_handler_t::replace))
          .adim() != SQLITE_DONE)
    yazilamadi_ = true;
}

std::optional<Json> Kutu::kayit_oku(const std::string& ad) {
  std::lock_guard<std::mutex> l(kilit_);
  if (!_ac()) return std::nullopt;
  Komut k(db_, "SELECT veri FROM kayit WHERE anahtar = ?");
  if (k.bagla(1, ad).adim() != SQLITE_ROW) return std::nullopt;
  Json j = Json::parse(k.yazi(0), nullptr, false);
  // Any JSON value may be stored here, null included, so only text that cannot be parsed counts as
  // missing.
  if (j.is_discarded()) return std::nullopt;
  return j;
}

std::vector<std::string> Kutu::ara(const std::string& klasor, const std::string& sorgu, int en_cok) {
  std::vector<std::string> v;
  const std::string ifade = sorgu_ifadesi(sorgu);
  std::lock_guard<std::mutex> l(kilit_);
  if (ifade.empty() || !_ac()) return v;
  // Message rows carry no folder and so match whichever one is asked for. DISTINCT returns a key
  // once when both its summary and its message match. The order of the results is not set.
  Komut k(db_, "SELECT DISTINCT anahtar FROM dizin WHERE dizin MATCH ? AND (klasor = ? OR klasor = '') LIMIT ?");
  k.bagla(1, "metin : (" + ifade + ")").bagla(2, klasor).bagla(3, static_cast<std::int64_t>(en_cok));
  while (k.adim() == SQLITE_ROW) v.push_back(k.yazi(0));
  return v;
}

// Tells whether a write has failed; a later write that succeeds does not clear it.
bool Kutu::yazilamadi() const {
  std::lock_guard<std::mutex> l(kilit_);
  return yazilamadi_;
}

// Closes before removing the files, and sets silindi_ so that jobs still queued find no store
// instead of creating a new one.
void Kutu::kapat_ve_sil() {
  std::lock_guard<std::mutex> l(kilit_);
  sqlite3_close(db_);
  db_ = nullptr;
  silindi_ = true;
  sil(eposta_);
}

void Kutu::sil(const std::string& eposta) {
  std::error_code e;
  const std::filesystem::path yol = dosyasi(eposta);
  for (const char* ek : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(yol.string() + ek, e);
}

}  // namespace vardelin::yerel_kutu
