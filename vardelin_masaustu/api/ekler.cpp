/*
 * Turns a file on disk into the JSON entry that an outgoing message carries for an attachment.
 * ek_nesnesi reads the whole file into memory, then takes the type from the name alone and the
 * content as Base64 text. A folder, a failed open or a failed read ends in an exception before the
 * entry is built.
 */
#include "vardelin_masaustu/api/ekler.hpp"

#include <glib.h>

#include <cerrno>
#include <system_error>
#include <vector>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace vardelin::api {
namespace {

// A fixed table, so the type does not depend on the system's MIME database.
const std::map<std::string, std::string_view, std::less<>>& MIME_TABLOSU() {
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

// Changes ASCII letters only, whatever the locale, so bytes of UTF-8 sequences pass untouched. The
// table's keys are lower case: "PDF" must become "pdf" before the lookup.
std::string ascii_kucuk(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::runtime_error okunamadi(const std::filesystem::path& yol, const std::string& neden) {
  return std::runtime_error("Ek okunamadı: " + yol.filename().string() + " (" + neden + ").");
}

}  // namespace

std::string_view mime_turu(const std::filesystem::path& ad) {
  // A leading dot alone (".bashrc") is a hidden name, not an extension.
  const std::string uzanti = ad.filename().extension().string();
  // A name that ends in a dot has the extension ".", of size 1, and gets the default. Only the
  // last extension counts: "yedek.TAR.GZ" is looked up as "gz".
  if (uzanti.size() > 1) {
    const auto& t = MIME_TABLOSU();
    if (auto it = t.find(ascii_kucuk(uzanti.substr(1))); it != t.end()) return it->second;
  }
  return "application/octet-stream";
}

std::string base64(std::string_view veri) {
  // GLib allocates the text, so g_free must release it, also when copying it into the string
  // throws.
  std::unique_ptr<gchar, decltype(&g_free)> k(
      g_base64_encode(reinterpret_cast<const guchar*>(veri.data()), veri.size()), &g_free);
  return k ? std::string(k.get()) : std::string();
}

Json ek_nesnesi(const std::filesystem::path& yol) {
  std::error_code e;
  // A folder can open as a stream and fail only when read, so it is ruled out first. With the
  // error code a missing path does not throw here; the failed open below reports it.
  if (std::filesystem::is_directory(yol, e)) throw okunamadi(yol, "bir klasör");
  // Cleared so that a failed open cannot report the reason of some earlier call.
  errno = 0;
  std::ifstream dosya(yol, std::ios::binary);
  if (!dosya) throw okunamadi(yol, errno ? std::generic_category().message(errno) : "açılamadı");
  std::string icerik;
  std::vector<char> tampon(1 << 16);
  // The last read is usually short and sets the fail state, yet its bytes count, hence the gcount
  // test. 150000 bytes arrive as 65536, 65536 and 18928; the next read yields 0 and ends the loop.
  while (dosya.read(tampon.data(), static_cast<std::streamsize>(tampon.size())) || dosya.gcount() > 0)
    icerik.append(tampon.data(), static_cast<std::size_t>(dosya.gcount()));
  // End of file and a read error both end the loop; without this test a truncated file would be
  // attached.
  if (dosya.bad()) throw okunamadi(yol, "okuma hatası");

  Json ek = Json::object();
  ek["filename"] = yol.filename().string();
  ek["mime_type"] = std::string(mime_turu(yol));
  ek["content"] = base64(icerik);
  return ek;
}

}  // namespace vardelin::api
