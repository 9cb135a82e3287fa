/*
 * Turns a file on disk into the JSON object of one mail attachment: its name, its MIME type and
 * its content as base64. ek_engeli gives an early verdict on a path. ek_kimligi records which file
 * stood there, and ek_nesnesi takes that record back at the end to refuse a file that was swapped
 * or edited in between. ek_nesnesi opens the file once and does its type check, identity check and
 * reading on that one descriptor. Its failures leave as std::runtime_error with a text for the
 * user.
 */
#include "vardelin_masaustu/api/ekler.hpp"

#include <glib.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "vardelin_masaustu/metin/satir.hpp"

namespace vardelin::api {
namespace {

// A fixed table, so the type does not depend on the system's MIME database.
const std::map<std::string, std::string_view, std::less<>>& MIME_TABLOSU() {
  // Keys are lower case and carry no dot, so a lookup must bring its extension to that form first.
  static const std::map<std::string, std::string_view, std::less<>> t{
      {"7z", "application/x-7z-compressed"},
      {"avi", "video/x-msvideo"},
      {"bmp", "image/bmp"},
      {"bz2", "application/x-bzip2"},
      {"css", "text/css"},
      {"csv", "text/csv"},
      {"doc", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"eml", "message/rfc822"},
      {"epub", "application/epub+zip"},
      {"flac", "audio/flac"},
      {"gif", "image/gif"},
      {"gz", "application/gzip"},
      {"heic", "image/heic"},
      {"htm", "text/html"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"ics", "text/calendar"},
      {"jpeg", "image/jpeg"},
      {"jpg", "image/jpeg"},
      {"js", "text/javascript"},
      {"json", "application/json"},
      {"m4a", "audio/mp4"},
      {"md", "text/markdown"},
      {"mkv", "video/x-matroska"},
      {"mov", "video/quicktime"},
      {"mp3", "audio/mpeg"},
      {"mp4", "video/mp4"},
      {"mpeg", "video/mpeg"},
      {"odp", "application/vnd.oasis.opendocument.presentation"},
      {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
      {"odt", "application/vnd.oasis.opendocument.text"},
      {"ogg", "audio/ogg"},
      {"pdf", "application/pdf"},
      {"png", "image/png"},
      {"ppt", "application/vnd.ms-powerpoint"},
      {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
      {"rar", "application/vnd.rar"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"tar", "application/x-tar"},
      {"tif", "image/tiff"},
      {"tiff", "image/tiff"},
      {"txt", "text/plain"},
      {"vcf", "text/vcard"},
      {"wav", "audio/wav"},
      {"webm", "video/webm"},
      {"webp", "image/webp"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"xml", "application/xml"},
      {"zip", "application/zip"},
  };
  return t;
}

// Touches A to Z only, whatever the locale, so the bytes of a UTF-8 name pass through unchanged.
std::string ascii_kucuk(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

constexpr const char* SINIR_ASILDI = "Eklerin toplamı en çok 20 MB olabilir; ileti gönderilmedi.";

// Returned, not thrown, so that the throw stays visible at the call. Only the last part of the
// path goes into the text.
std::runtime_error okunamadi(const std::filesystem::path& yol, const std::string& neden) {
  return std::runtime_error("Ek okunamadı: " + yol.filename().string() + " (" + neden + ").");
}

}  // namespace

std::string_view mime_turu(const std::filesystem::path& ad) {
  // A leading dot alone (".bashrc") is a hidden name, not an extension.
  const std::string uzanti = ad.filename().extension().string();
  // extension() keeps its dot: "foto.JPG" gives ".JPG", looked up as "jpg", and "a.tar.gz" counts
  // as "gz". A name ending in a dot gives just "." and takes the general type below.
  if (uzanti.size() > 1) {
    const auto& t = MIME_TABLOSU();
    if (auto it = t.find(ascii_kucuk(uzanti.substr(1))); it != t.end()) return it->second;
  }
  return "application/octet-stream";
}

std::string base64(std::string_view veri) {
  // GLib allocates the text, so g_free must release it; the holder does so even if making the
  // std::string throws.
  std::unique_ptr<gchar, decltype(&g_free)> k(
      g_base64_encode(reinterpret_cast<const guchar*>(veri.data()), veri.size()), &g_free);
  return k ? std::string(k.get()) : std::string();
}

namespace {

#ifndef _WIN32
// File systems whose files are made by the kernel as they are read.
bool cekirdek_dosyasi(int fd) {
  struct statfs fs {};
  // A failed query counts as an ordinary file system, so the file is not refused for it.
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0:      // proc
    case 0x62656572:  // sysfs
    case 0x64626720:  // debugfs
    case 0x74726163:  // tracefs
    case 0x27e0eb:    // cgroup
    case 0x63677270:  // cgroup2
    case 0x73636673:  // securityfs
    case 0x6e736673:  // nsfs
    case 0xcafe4a11:  // bpf
    case 0x42494e4d:  // binfmt_misc
    case 0xde5e81e4:  // efivarfs
    case 0x50495045:  // pipefs
      return true;
    default:
      return false;
  }
}

// Gives the reason a descriptor may not be attached, or nothing if it may. The file system is
// asked last because entries under proc, for example, pass as regular files.
std::optional<std::string> engel(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::string("okunamadı");
  if (S_ISDIR(st.st_mode)) return std::string("bir klasör");
  if (!S_ISREG(st.st_mode)) return std::string("sıradan bir dosya değil");
  if (cekirdek_dosyasi(fd)) return std::string("bir sistem dosyası");
  return std::nullopt;
}
#endif

// Opened for reading only, never blocking on a pipe or a device that was
// put where a file stood; with `baglari_izleme` a link at the path is not
// followed.
int ac(const std::filesystem::path& yol, bool baglari_izleme = false) {
#ifdef _WIN32
  (void)baglari_izleme;
  // Without _O_BINARY the runtime would turn CR LF into LF and stop at a Ctrl-Z byte, damaging the
  // attachment.
  return _wopen(yol.c_str(), _O_RDONLY | _O_BINARY);
#else
  // O_NOFOLLOW concerns the last part of the path only; links among its folders are still
  // followed.
  return ::open(yol.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (baglari_izleme ? O_NOFOLLOW : 0));
#endif
}

#ifndef _WIN32
// `bag` comes from the caller because `st` describes a link's target and cannot tell. Device and
// inode say which file it is, size and time whether it changed. Seconds are widened before
// multiplying: 1 s and 500 ns give 1,000,000,500.
EkKimligi kimlik(const struct stat& st, bool bag) {
  EkKimligi k;
  k.var = true;
  k.bag = bag;
  k.aygit = static_cast<std::uint64_t>(st.st_dev);
  k.dugum = static_cast<std::uint64_t>(st.st_ino);
  k.boyut = static_cast<std::uint64_t>(st.st_size);
  k.zaman_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return k;
}
#endif

void kapat(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  ::close(fd);
#endif
}

}  // namespace

std::optional<std::string> ek_engeli(const std::filesystem::path& yol) {
  std::error_code e;
  // With an error code a missing path does not throw. Asking by name also recognises a folder that
  // the user may not open.
  if (std::filesystem::is_directory(yol, e)) return std::string("bir klasör");
#ifdef _WIN32
  if (!std::filesystem::is_regular_file(yol, e)) return std::string("sıradan bir dosya değil");
  return std::nullopt;
#else
  // One that cannot be opened is not judged here: the size check and the
  // send each say so in their own words.
  const int fd = ac(yol);
  if (fd < 0) return std::nullopt;
  auto sonuc = engel(fd);
  kapat(fd);
  return sonuc;
#endif
}

EkKimligi ek_kimligi(const std::filesystem::path& yol) {
#ifdef _WIN32
  (void)yol;
  return {};
#else
  struct stat bag {
  }, st{};
  // lstat tells whether the path itself is a link, stat describes what it leads to. A dangling
  // link fails the second and yields the default value.
  if (::lstat(yol.c_str(), &bag) != 0 || ::stat(yol.c_str(), &st) != 0) return {};
  return kimlik(st, S_ISLNK(bag.st_mode));
#endif
}

std::string ek_degisti_yazisi(const std::filesystem::path& yol) {
  return "“" + metin::gorunen_dosya_adi(yol.filename().string()) +
         "” eklendiğinden beri değişmiş ya da yerine başka bir şey konmuş; ileti gönderilmedi. İletiyi açıp eki "
         "yeniden ekle.";
}

// `en_cok` counts raw bytes before base64: with 10, a file of 10 bytes passes and one of 11
// throws. `okunan` is written only on success. A null `beklenen` skips the identity checks.
Json ek_nesnesi(const std::filesystem::path& yol, std::uint64_t en_cok, std::uint64_t* okunan,
                const EkKimligi* beklenen) {
  std::error_code e;
  if (beklenen && !beklenen->var) throw std::runtime_error(ek_degisti_yazisi(yol));
  if (std::filesystem::is_directory(yol, e)) throw okunamadi(yol, "bir klasör");
  // Cleared so that a value left by an earlier call is not reported as the reason the open failed.
  errno = 0;
  // A link is refused only if the recorded path was not one. Otherwise a link to the moved
  // original would match on inode, size and time.
  const int fd = ac(yol, beklenen && !beklenen->bag);
  if (fd < 0) {
    if (beklenen && errno == ELOOP) throw std::runtime_error(ek_degisti_yazisi(yol));
    throw okunamadi(yol, errno ? std::generic_category().message(errno) : "açılamadı");
  }
  // Closes the descriptor on every way out, the throws below included.
  struct Kapat {
    int fd;
    ~Kapat() { kapat(fd); }
  } kapanis{fd};
#ifndef _WIN32
  // Checked on what was opened, not on the name: nothing can be put in its
  // place between the check and the read.
  if (auto neden = engel(fd)) throw okunamadi(yol, *neden);
  if (beklenen) {
    struct stat st {};
    // The link flag is copied from the record, so it compares equal here; the open has already
    // settled that point.
    if (::fstat(fd, &st) != 0 || kimlik(st, beklenen->bag) != *beklenen)
      throw std::runtime_error(ek_degisti_yazisi(yol));
  }
  // Non-blocking mode served the open only; in the loop below EAGAIN would count as a read error.
  // If the flags cannot be read they are left alone.
  const int bayraklar = ::fcntl(fd, F_GETFL);
  if (bayraklar >= 0) ::fcntl(fd, F_SETFL, bayraklar & ~O_NONBLOCK);
#endif
  std::string icerik;
  std::vector<char> tampon(1 << 16);
  for (;;) {
#ifdef _WIN32
    const int n = _read(fd, tampon.data(), static_cast<unsigned>(tampon.size()));
#else
    const ssize_t n = ::read(fd, tampon.data(), tampon.size());
#endif
    if (n < 0) {
      // A signal came before any byte was read, so nothing is lost by trying again.
      if (errno == EINTR) continue;
      throw okunamadi(yol, "okuma hatası");
    }
    if (n == 0) break;
    // A read may fill only part of the buffer. The content can pass the limit by at most one
    // buffer, 65,536 bytes, before the throw.
    icerik.append(tampon.data(), static_cast<std::size_t>(n));
    // The limit holds for what the file gives, not for what it said it held.
    if (icerik.size() > en_cok) throw std::runtime_error(SINIR_ASILDI);
  }

  if (okunan) *okunan = icerik.size();
  Json ek = Json::object();
  ek["filename"] = yol.filename().string();
  ek["mime_type"] = std::string(mime_turu(yol));
  // Each started group of 3 bytes becomes 4 characters, so the JSON text is about a third larger
  // than the count in `okunan`.
  ek["content"] = base64(icerik);
  return ek;
}

}  // namespace vardelin::api
