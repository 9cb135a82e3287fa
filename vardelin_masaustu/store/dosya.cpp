/*
 * Replaces files whole by writing a new file beside the target and renaming it over, narrows
 * folder and file permissions to the owner, and checks and trims UTF-8 text. The settings code
 * goes through it both ways: reading is dosya_oku then gecerli_utf8, saving is sahip_klasoru then
 * atomik_yaz, in that order because the new file is created inside the target's folder. Write
 * failures throw filesystem_error, while a failed read gives nullopt and klasoru_sikilastir passes
 * over errors.
 */
#include "vardelin_masaustu/store/dosya.hpp"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vardelin::store {
namespace fs = std::filesystem;

namespace {

// The static inside a function exists from its first use, so the hook can be set or read whatever
// the order of static initialization.
std::function<void()>& kanca_yeri() {
  static std::function<void()> kanca;
  return kanca;
}

[[noreturn]] void hata_at(const char* ne, const fs::path& yol, std::error_code e) {
  throw fs::filesystem_error(ne, yol, e);
}

// Reads errno, so it has to be called before anything else that may change it.
[[noreturn]] void errno_hatasi(const char* ne, const fs::path& yol) {
  hata_at(ne, yol, std::error_code(errno, std::generic_category()));
}

// A name for the new file next to the target that no other writer picks:
// the exclusive create below retries on the rare clash.
fs::path gecici_ad(const fs::path& hedef) {
  // The counter separates writers within the process, the random part those of different
  // processes: "ayarlar.json" may become ".ayarlar.json.yeni-0-1234". Staying in the same folder
  // keeps the later rename on one filesystem.
  static std::atomic<unsigned> sayac{0};
  thread_local std::mt19937 uretec{std::random_device{}()};
  const std::string ek = std::to_string(sayac.fetch_add(1)) + "-" + std::to_string(uretec() & 0xffffff);
  return hedef.parent_path() / utf8_yol("." + yol_utf8(hedef.filename()) + ".yeni-" + ek);
}

// One code point of UTF-8 at `i`, strictly decoded; false on a bad sequence.
bool kod_coz(std::string_view s, std::size_t i, std::uint32_t& kod, std::size_t& uzunluk) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The smallest code point that needs the given length; a lower value means an overlong form.
  // `kod` and `uzunluk` may be changed even when the result is false.
  std::uint32_t en_az = 0;
  if (c < 0x80) {
    kod = c;
    uzunluk = 1;
    return true;
  }
  if ((c & 0xE0) == 0xC0) {
    kod = c & 0x1Fu, uzunluk = 2, en_az = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    kod = c & 0x0Fu, uzunluk = 3, en_az = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    kod = c & 0x07u, uzunluk = 4, en_az = 0x10000;
  } else {
    return false;
  }
  if (s.size() - i < uzunluk) return false;
  for (std::size_t k = 1; k < uzunluk; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return false;
    kod = (kod << 6) | (d & 0x3Fu);
  }
  // E2 82 AC gives 0x20AC and passes. C0 80 gives 0, below 0x80, and is refused; ED A0 80 gives
  // the surrogate 0xD800 and is refused too.
  return kod >= en_az && kod <= 0x10FFFF && (kod < 0xD800 || kod > 0xDFFF);
}

// Counts the separators 0x1C to 0x1F and the no-break spaces as blank, but not the zero-width
// space 0x200B.
bool bosluk_mu(std::uint32_t k) {
  return (k >= 0x09 && k <= 0x0D) || (k >= 0x1C && k <= 0x20) || k == 0x85 || k == 0xA0 || k == 0x1680 ||
         (k >= 0x2000 && k <= 0x200A) || k == 0x2028 || k == 0x2029 || k == 0x202F || k == 0x205F || k == 0x3000;
}

#ifdef _WIN32

void hepsini_yaz(int fd, std::string_view parca, const fs::path& yol) {
  while (!parca.empty()) {
    // _write returns the count as an int, so a part is capped at a size that fits one.
    const unsigned n = parca.size() > 0x10000000 ? 0x10000000u : static_cast<unsigned>(parca.size());
    const int yazilan = _write(fd, parca.data(), n);
    if (yazilan < 0) errno_hatasi("dosya yazılamadı", yol);
    parca.remove_prefix(static_cast<std::size_t>(yazilan));
  }
}

#else

void hepsini_yaz(int fd, std::string_view parca, const fs::path& yol) {
  while (!parca.empty()) {
    // write may take fewer bytes than asked; the loop goes on with the rest.
    const ssize_t yazilan = ::write(fd, parca.data(), parca.size());
    if (yazilan < 0) {
      if (errno == EINTR) continue;
      errno_hatasi("dosya yazılamadı", yol);
    }
    parca.remove_prefix(static_cast<std::size_t>(yazilan));
  }
}

#endif

}  // namespace

// Going through char8_t tells the path that the bytes are UTF-8; plain char would be read in the
// code page on Windows.
fs::path utf8_yol(const std::string& metin) { return fs::path(std::u8string(metin.begin(), metin.end())); }

std::string yol_utf8(const fs::path& yol) {
  const std::u8string u = yol.u8string();
  return std::string(u.begin(), u.end());
}

std::optional<std::string> dosya_oku(const fs::path& yol) {
  std::ifstream giris(yol, std::ios::binary);
  if (!giris) return std::nullopt;
  std::string icerik;
  char tampon[8192];
  // The last, short read fails but still leaves bytes in gcount: 10000 bytes arrive as 8192 and
  // 1808. An empty file gives an empty string, not nullopt.
  while (giris.read(tampon, sizeof tampon) || giris.gcount() > 0)
    icerik.append(tampon, static_cast<std::size_t>(giris.gcount()));
  if (giris.bad()) return std::nullopt;
  return icerik;
}

void atomik_yaz(const fs::path& hedef, std::string_view icerik, bool yalniz_sahip) {
  fs::path gecici;
  int fd = -1;
  for (int deneme = 0;; ++deneme) {
    gecici = gecici_ad(hedef);
#ifdef _WIN32
    fd = _wopen(gecici.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    // O_EXCL refuses an existing name, so the file is this writer's own. An owner-only file starts
    // as 0600, before any content is in it.
    fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, yalniz_sahip ? 0600 : 0666);
#endif
    if (fd >= 0) break;
    if (errno != EEXIST || deneme >= 100) errno_hatasi("dosya oluşturulamadı", gecici);
  }

  // Whatever fails from here on, the new file goes and the target stays.
  struct Temizlik {
    fs::path yol;
    // A pointer, so that the cleanup sees the -1 set after closing and does not close the
    // descriptor twice.
    int* fd;
    bool bitti = false;
    ~Temizlik() {
      if (bitti) return;
#ifdef _WIN32
      if (*fd >= 0) _close(*fd);
#else
      if (*fd >= 0) ::close(*fd);
#endif
      // The error_code form does not throw, which matters while another exception is already
      // unwinding.
      std::error_code e;
      fs::remove(yol, e);
    }
  } temizlik{gecici, &fd};

#ifndef _WIN32
  // The umask may have taken the owner's bits; the token file is 0600 exactly.
  if (yalniz_sahip && ::fchmod(fd, 0600) != 0) errno_hatasi("izin verilemedi", gecici);
#endif

  // Split so that the test hook runs with the file half written: 5 bytes go out as 2 and 3.
  const std::size_t yarim = icerik.size() / 2;
  hepsini_yaz(fd, icerik.substr(0, yarim), gecici);
  if (auto& kanca = kanca_yeri()) kanca();
  hepsini_yaz(fd, icerik.substr(yarim), gecici);

#ifdef _WIN32
  if (_commit(fd) != 0) errno_hatasi("dosya diske yazılamadı", gecici);
  const int kapanis = _close(fd);
#else
  // Flushed before the rename; otherwise a crash could leave the target's name on incomplete
  // content.
  if (::fsync(fd) != 0) errno_hatasi("dosya diske yazılamadı", gecici);
  const int kapanis = ::close(fd);
#endif
  fd = -1;
  if (kapanis != 0) errno_hatasi("dosya kapatılamadı", gecici);

#ifdef _WIN32
  if (yalniz_sahip) {
    std::error_code e;
    // MoveFileExW cannot replace a read-only target.
    if (fs::exists(hedef, e)) fs::permissions(hedef, fs::perms::owner_write, fs::perm_options::add, e);
  }
  if (!MoveFileExW(gecici.c_str(), hedef.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    hata_at("dosya yerine konamadı", hedef, std::error_code(static_cast<int>(GetLastError()), std::system_category()));
  temizlik.bitti = true;
#else
  if (::rename(gecici.c_str(), hedef.c_str()) != 0) errno_hatasi("dosya yerine konamadı", hedef);
  temizlik.bitti = true;
  // The rename itself reaches the disk with the folder; a failure here
  // leaves a complete file either way, so it is not reported.
  const fs::path klasor = hedef.has_parent_path() ? hedef.parent_path() : fs::path(".");
  const int kfd = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (kfd >= 0) {
    (void)::fsync(kfd);
    ::close(kfd);
  }
#endif
}

void sahip_klasoru(const fs::path& klasor) {
#ifdef _WIN32
  fs::create_directories(klasor);
#else
  // Parents get the default mode; only the last folder is made private.
  if (klasor.has_parent_path() && klasor.parent_path() != klasor) fs::create_directories(klasor.parent_path());
  // An existing entry is accepted here, and stat then checks that it is a folder, following a
  // link.
  if (::mkdir(klasor.c_str(), 0700) != 0 && errno != EEXIST) errno_hatasi("klasör oluşturulamadı", klasor);
  struct stat st {};
  if (::stat(klasor.c_str(), &st) != 0) errno_hatasi("klasör okunamadı", klasor);
  if (!S_ISDIR(st.st_mode)) hata_at("klasör değil", klasor, std::make_error_code(std::errc::not_a_directory));
  // The umask may have left the owner without a bit, an older version or
  // the user may have opened it to others.
  if ((st.st_mode & 07777) != 0700 && ::chmod(klasor.c_str(), 0700) != 0)
    errno_hatasi("klasörün izni verilemedi", klasor);
#endif
}

void klasoru_sikilastir(const fs::path& klasor) {
#ifndef _WIN32
  std::error_code e;
  // Does not follow links: a folder that is itself a link is left alone.
  if (fs::symlink_status(klasor, e).type() != fs::file_type::directory) return;
  (void)::chmod(klasor.c_str(), 0700);
  fs::recursive_directory_iterator it(klasor, fs::directory_options::skip_permission_denied, e), son;
  for (; !e && it != son; it.increment(e)) {
    const fs::path yol = it->path();
    struct stat st {};
    if (::lstat(yol.c_str(), &st) != 0) continue;
    // lstat reports a link as neither kind, so its target keeps its mode. A folder is opened up
    // before the increment descends into it. A file of 0644 becomes 0600, one of 0755 becomes
    // 0700.
    if (S_ISDIR(st.st_mode)) {
      if ((st.st_mode & 07777) != 0700) (void)::chmod(yol.c_str(), 0700);
    } else if (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
      (void)::chmod(yol.c_str(), st.st_mode & 0700);
    }
  }
#else
  (void)klasor;
#endif
}

bool gecerli_utf8(std::string_view metin) {
  std::uint32_t kod = 0;
  std::size_t uzunluk = 0;
  for (std::size_t i = 0; i < metin.size(); i += uzunluk)
    if (!kod_coz(metin, i, kod, uzunluk)) return false;
  return true;
}

std::string kirp(std::string_view metin) {
  std::uint32_t kod = 0;
  std::size_t uzunluk = 0;
  std::size_t bas = 0;
  while (bas < metin.size() && kod_coz(metin, bas, kod, uzunluk) && bosluk_mu(kod)) bas += uzunluk;
  std::size_t son = metin.size();
  while (son > bas) {
    std::size_t i = son - 1;
    while (i > bas && (static_cast<unsigned char>(metin[i]) & 0xC0) == 0x80) --i;
    // The code point must end exactly at `son`. For 61 C2 A0, `i` steps back from 2 to 1, decodes
    // 0xA0 with length 2, and `son` becomes 1. A bad sequence ends the trimming and is kept.
    if (!kod_coz(metin, i, kod, uzunluk) || i + uzunluk != son || !bosluk_mu(kod)) break;
    son = i;
  }
  return std::string(metin.substr(bas, son - bas));
}

namespace test {
void yazma_kancasi(std::function<void()> kanca) { kanca_yeri() = std::move(kanca); }
}  // namespace test

}  // namespace vardelin::store
