// Opening an account's store (moving a bad file aside), its lifecycle, and
// the write and read transactions every operation goes through.
#include "vardelin_masaustu/depo/depo.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sqlite3.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "vardelin_masaustu/depo/depo_ic.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::depo {

namespace fs = std::filesystem;

namespace {

constexpr const char* YAZILAMADI = "Yerel depoya yazılamadı.";

// The WAL file's size after a write that is folded back into the database
// and cut off at once, rather than left at its largest until the next one.
constexpr std::uintmax_t WAL_SINIRI = 4 * 1024 * 1024;

// What a failed SQLite call says about the file: a disk or folder that
// refuses writes (or another process holding it) leaves the file alone;
// anything else at opening means the file is not a store of ours.
bool reddetme_mi(int ana) {
  switch (ana) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

enum class Acilis { tamam, bozuk, reddedildi };

enum class Hazirlik { tamam, baska_sey, reddedildi };

// Makes the file owner-only before SQLite ever writes to it; the WAL and
// shared-memory files take its permission. A link at the path is never
// followed (its target would become 0600 and a database), and only a
// regular file of this user is taken: anything else is refused and left as
// it is. A folder in its place is for the opening to move aside.
Hazirlik dosyayi_hazirla(const fs::path& yol) {
#ifdef _WIN32
  (void)yol;
  return Hazirlik::tamam;
#else
  const int fd = ::open(yol.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EISDIR ? Hazirlik::baska_sey : Hazirlik::reddedildi;
  struct stat st {};
  bool tamam = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
  tamam = tamam && ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return tamam ? Hazirlik::tamam : Hazirlik::reddedildi;
#endif
}

Acilis ac_dene(const fs::path& yol, const Secenekler& s, std::int64_t siniri, std::unique_ptr<Depo::Baglanti>& b);

// The quick form of the integrity check, on a read-only connection of its
// own so that the store's own stays free: every page and record, without
// matching each index against its table. Only a file that SQLite calls
// damaged fails it; one it cannot read now (locked, vanished) passes.
bool sayfalar_saglam(const fs::path& yol) {
  sqlite3* db = nullptr;
  const std::string y = yol.string();
  bool saglam = true;
  if (sqlite3_open_v2(y.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK) {
      const int kod = sqlite3_step(st);
      if (kod == SQLITE_ROW) {
        const auto* m = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        saglam = m && std::string_view(m) == "ok";
      } else {
        const int ana = kod & 0xff;
        saglam = ana != SQLITE_CORRUPT && ana != SQLITE_NOTADB;
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return saglam;
}

// The name a bad file is moved to: beside it, with the time, never over an
// earlier one.
fs::path kenar_adi(const fs::path& yol) {
  const std::string kok = yol.string() + ".bozuk-" + std::to_string(_simdi());
  fs::path aday = kok;
  std::error_code e;
  for (int n = 2; fs::exists(fs::symlink_status(aday, e)); ++n) aday = kok + "-" + std::to_string(n);
  return aday;
}

// Moves the database and its WAL and shared-memory files aside, keeping
// them together so that SQLite can still open the copy.
bool kenara_al(const fs::path& yol, fs::path& hedef) {
  hedef = kenar_adi(yol);
  std::error_code e;
  fs::rename(yol, hedef, e);
  if (e) return false;
  for (const char* ek : {"-wal", "-shm"}) {
    const fs::path y = yol.string() + ek;
    if (fs::exists(fs::symlink_status(y, e))) fs::rename(y, hedef.string() + ek, e);
  }
  return true;
}

// A store that an older version named by the account's former key takes
// the current name, its WAL and shared-memory files first so that a stop
// halfway leaves the database where the next opening finds it again.
// Removes the files named after the account's current name and the one
// older versions gave it: the database, its WAL and shared-memory files and
// copies moved aside.
void dosyalari_sil(const fs::path& yol, const fs::path& eski_yol) {
  const std::string ad = yol.filename().string();
  const std::string eski = eski_yol.filename().string();
  std::error_code e;
  fs::directory_iterator it(yol.parent_path(), e);
  if (e) return;  // no folder: nothing stored
  for (const auto& g : it) {
    const std::string n = g.path().filename().string();
    if (n.compare(0, ad.size(), ad) == 0 || n.compare(0, eski.size(), eski) == 0) fs::remove_all(g.path());
  }
}

void eski_adi_tasi(const fs::path& eski, const fs::path& yol) {
  std::error_code e;
  if (eski == yol || fs::exists(fs::symlink_status(yol, e)) || !fs::is_regular_file(fs::symlink_status(eski, e)))
    return;
  for (const char* ek : {"-wal", "-shm"}) {
    const fs::path y = eski.string() + ek;
    if (fs::is_regular_file(fs::symlink_status(y, e))) fs::rename(y, yol.string() + ek, e);
  }
  fs::rename(eski, yol, e);
}

}  // namespace

Depo::Depo(std::string hesap, fs::path yol, fs::path eski_yol, const Secenekler& s)
    : hesap_(std::move(hesap)),
      yol_(std::move(yol)),
      eski_yol_(std::move(eski_yol)),
      secenekler_(s),
      sira_(std::make_unique<api::SiraliKuyruk>()) {}

void Depo::_ac() {
  Acilis a = Acilis::reddedildi;
  {
    std::lock_guard k(kilit_);
    const fs::path dizin = yol_.parent_path();
    if (g_mkdir_with_parents(dizin.string().c_str(), 0700) == 0) {
#ifndef _WIN32
      ::chmod(dizin.c_str(), 0700);
#endif
      eski_adi_tasi(eski_yol_, yol_);
      const Secenekler& s = secenekler_;
      siniri_ = s.govde_siniri >= 0 ? s.govde_siniri : govde_siniri(store::load_config());
      a = ac_dene(yol_, s, siniri_, b_);
      if (a == Acilis::bozuk) {
        if (kenara_al(yol_, kenara_alinan_)) {
          a = ac_dene(yol_, s, siniri_, b_);
        } else {
          kenara_alinan_.clear();
          a = Acilis::reddedildi;
        }
      }
    }
    if (a != Acilis::tamam) b_.reset();
    acilis_bekliyor_ = false;
  }
  acildi_.notify_all();
  if (a != Acilis::tamam) _reddedildi();
}

std::unique_lock<std::mutex> Depo::_kilitle() const {
  std::unique_lock k(kilit_);
  acildi_.wait(k, [this] { return !acilis_bekliyor_; });
  return k;
}

namespace {

Acilis ac_dene(const fs::path& yol, const Secenekler& s, std::int64_t siniri, std::unique_ptr<Depo::Baglanti>& b) {
  b.reset();
  const Hazirlik hazirlik = dosyayi_hazirla(yol);
  if (hazirlik == Hazirlik::reddedildi) return Acilis::reddedildi;
  if (hazirlik == Hazirlik::baska_sey) return Acilis::bozuk;
  auto yeni = std::make_unique<Depo::Baglanti>();
  yeni->govde_siniri = siniri;
  const std::string y = yol.string();
  // NOFOLLOW again: a link put in the file's place after the check above
  // is refused by SQLite itself.
  const int kod = sqlite3_open_v2(y.c_str(), &yeni->db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (kod != SQLITE_OK) {
    // A folder or other non-file in its place is moved aside; a file the
    // system refuses to open is left alone.
    std::error_code e;
    return fs::is_regular_file(yol, e) && reddetme_mi(kod & 0xff) ? Acilis::reddedildi : Acilis::bozuk;
  }
  sqlite3* db = yeni->db;
  try {
    sqlite3_extended_result_codes(db, 1);
    // Another instance of the program may hold the file for a moment; this
    // waits on the store's own thread, never on the interface's.
    sqlite3_busy_timeout(db, 5000);
    {
      // The header and the schema: what every statement needs. A file that
      // is not a database fails here; damaged pages further in are left to
      // the page check.
      Sorgu q(db, "SELECT count(*) FROM sqlite_schema");
      q.adim();
    }
    {
      // Nothing is written to a file before it is known to be ours.
      Sorgu v(db, "PRAGMA user_version");
      if (!v.adim() || v.sayi(0) > SURUM() || v.sayi(0) < 0) return Acilis::bozuk;
      if (!_bizim_mi(db, static_cast<int>(v.sayi(0)))) return Acilis::bozuk;
    }
    _calistir(db, "PRAGMA journal_mode = WAL");
    // With WAL, NORMAL never damages the file; a power cut may lose the
    // last transactions of what is a copy of the service's data. The queue
    // and the outbox commit with FULL (Depo::_yaz).
    _calistir(db, "PRAGMA synchronous = NORMAL");
    _calistir(db, "PRAGMA secure_delete = ON");  // a message removed leaves no readable trace in the file
    // After a large write the WAL file shrinks back to this once folded in,
    // instead of keeping its largest size for good.
    _calistir(db, ("PRAGMA journal_size_limit = " + std::to_string(WAL_SINIRI)).c_str());
    _islevleri_kaydet(db);
    _gocleri_uygula(db);
    if (s.en_cok_sayfa > 0) _calistir(db, ("PRAGMA max_page_count = " + std::to_string(s.en_cok_sayfa)).c_str());
  } catch (const SqlHatasi& h) {
    return reddetme_mi(h.ana()) ? Acilis::reddedildi : Acilis::bozuk;
  }
  b = std::move(yeni);
  return Acilis::tamam;
}

// The callback hands its work to the main loop's delivery ready-run, so it
// runs there (or, never run, is destroyed there).
void arayuze_ver(std::function<void()> f, bool calistir) {
  auto bos = [] {};
  auto g = std::make_unique<api::detail::GorevT<decltype(bos), void>>(bos, std::move(f), api::HataFn{});
  if (calistir) g->calis();
  api::detail::teslime_ver(std::move(g));
}

}  // namespace

std::shared_ptr<Depo> Depo::ac(std::string_view hesap, const Secenekler& s) {
  const fs::path dizin = s.dizin.empty() ? depo_dizini() : s.dizin;
  auto d =
      std::shared_ptr<Depo>(new Depo(hesap_anahtari(hesap), depo_yolu(dizin, hesap), _eski_depo_yolu(dizin, hesap), s));
  d->_ac();
  if (d->acik()) {
    // No callback: the outcome shows in the store itself.
    auto denetim = [d] { d->_sayfalari_denetle(); };
    d->sira_->at(std::make_unique<api::detail::GorevT<decltype(denetim), void>>(
        std::move(denetim), std::function<void()>{}, api::HataFn{}));
  }
  return d;
}

std::shared_ptr<Depo> Depo::ac_arkada(std::string_view hesap, const Secenekler& s) {
  const fs::path dizin = s.dizin.empty() ? depo_dizini() : s.dizin;
  auto d =
      std::shared_ptr<Depo>(new Depo(hesap_anahtari(hesap), depo_yolu(dizin, hesap), _eski_depo_yolu(dizin, hesap), s));
  auto acilis = [d] {
    d->_ac();
    if (d->acik()) d->_sayfalari_denetle();
  };
  d->sira_->at(std::make_unique<api::detail::GorevT<decltype(acilis), void>>(std::move(acilis), std::function<void()>{},
                                                                             api::HataFn{}));
  return d;
}

bool Depo::_sayfalari_denetle() {
  if (sayfalar_saglam(yol_)) return true;
  bool reddedildi = false;
  {
    std::lock_guard k(kilit_);
    if (!b_ || silindi_) return false;
    b_.reset();
    fs::path kenar;
    Acilis a = Acilis::reddedildi;
    if (kenara_al(yol_, kenar)) {
      kenara_alinan_ = kenar;
      a = ac_dene(yol_, secenekler_, siniri_, b_);
    }
    if (a != Acilis::tamam) {
      b_.reset();
      reddedildi = true;
    }
  }
  if (reddedildi) _reddedildi();
  return false;
}

fs::path Depo::kenara_alinan() const {
  auto k = _kilitle();
  return kenara_alinan_;
}

Depo::~Depo() {
  // No task of this store is left: each holds the store. The queue's
  // thread ends before the connection closes.
  sira_.reset();
  b_.reset();
  std::lock_guard k(bildirim_kilidi_);
  if (bildir_) arayuze_ver(std::move(bildir_), false);
}

void Depo::sil(std::string_view hesap, const fs::path& dizin) {
  const fs::path d = dizin.empty() ? depo_dizini() : dizin;
  dosyalari_sil(depo_yolu(d, hesap), _eski_depo_yolu(d, hesap));
}

bool Depo::acik() const {
  auto k = _kilitle();
  return b_ != nullptr;
}

bool Depo::yazamiyor() const { return yazamiyor_; }

void Depo::yazamayinca(std::function<void()> bildir) {
  std::lock_guard k(bildirim_kilidi_);
  if (bildirildi_) return;
  if (yazamiyor_) {
    bildirildi_ = true;
    arayuze_ver(std::move(bildir), true);
    return;
  }
  if (bildir_) arayuze_ver(std::move(bildir_), false);
  bildir_ = std::move(bildir);
}

void Depo::_reddedildi() {
  yazamiyor_ = true;
  std::lock_guard k(bildirim_kilidi_);
  if (bildirildi_ || !bildir_) return;
  bildirildi_ = true;
  arayuze_ver(std::move(bildir_), true);
  bildir_ = nullptr;
}

bool Depo::_yaz(const std::function<void(Baglanti&)>& adim, bool zorunlu) {
  auto k = _kilitle();
  auto reddet = [&]() -> bool {
    const bool silinmis = silindi_;
    k.unlock();
    if (!silinmis) _reddedildi();
    if (zorunlu) throw DepoHatasi(YAZILAMADI);
    return false;
  };
  if (!b_) return reddet();
  sqlite3* db = b_->db;
  try {
    if (zorunlu) _calistir(db, "PRAGMA synchronous = FULL");
    _calistir(db, "BEGIN IMMEDIATE");
    adim(*b_);
    _calistir(db, "COMMIT");
    if (zorunlu) _calistir(db, "PRAGMA synchronous = NORMAL");
    // A large write (a listing, a long message) left a large WAL file: it is
    // folded in and truncated now. A reader that holds it only makes this
    // fold in part; the next large write tries again.
    std::error_code e;
    const std::uintmax_t wal = fs::file_size(yol_.string() + "-wal", e);
    if (!e && wal > WAL_SINIRI) sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    return true;
  } catch (const SqlHatasi& h) {
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (zorunlu) sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    (void)h;
    return reddet();
  } catch (...) {
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

bool Depo::_oku(const std::function<void(Baglanti&)>& adim) {
  auto k = _kilitle();
  if (!b_) return false;
  try {
    adim(*b_);
    return true;
  } catch (const SqlHatasi&) {
    return false;
  }
}

void Depo::kapat_ve_sil() {
  auto k = _kilitle();
  silindi_ = true;
  b_.reset();
  dosyalari_sil(yol_, eski_yol_);
}

}  // namespace vardelin::depo
