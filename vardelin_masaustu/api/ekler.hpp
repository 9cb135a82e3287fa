// Attachments of an outgoing message: file read whole, Base64 and MIME type.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {

// The MIME type of a file name by its extension (any letter case);
// "application/octet-stream" when none is known.
std::string_view mime_turu(const std::filesystem::path& ad);

// RFC 4648 Base64, standard alphabet, "=" padding, no line breaks.
std::string base64(std::string_view veri);

// Why `yol` cannot be an attachment, or nothing when it can: only a regular
// file (a link to one counts) on a file system that stores it. A folder, a
// device, a pipe or a socket is none, nor a file of the kernel's own file
// systems (/proc, /sys), which report a size of 0 whatever they hold. A
// file that cannot be opened gives nothing here: reading it fails later.
std::optional<std::string> ek_engeli(const std::filesystem::path& yol);

// Which file a path named when it was attached: its device, inode, size and
// modification time, and whether the path was a link. A message that waits
// in the outbox is sent with its attachments only while each path still
// names that very file: one replaced meanwhile (by a link to a private key,
// by another file) is refused rather than sent.
struct EkKimligi {
  bool var = false;  // the file could be looked at when attached
  bool bag = false;  // the path was a link (then followed, the file compared)
  std::uint64_t aygit = 0, dugum = 0, boyut = 0;
  std::int64_t zaman_ns = 0;
  bool operator==(const EkKimligi&) const = default;
};

// The identity of the file at `yol` now (`var` false when it cannot be looked
// at). Blocking: off the interface thread.
EkKimligi ek_kimligi(const std::filesystem::path& yol);

// The refusal of an attachment that is no longer the file attached.
std::string ek_degisti_yazisi(const std::filesystem::path& yol);

// {"filename", "mime_type", "content"} of one file, read now, at most
// `en_cok` bytes of it. A file that cannot be an attachment or cannot be
// read raises std::runtime_error with a text for the user; so does one that
// holds more than `en_cok` bytes when it is read, whatever size it reported.
// `okunan`, when given, receives the number of bytes read. With `beklenen`,
// the file opened must be that one (a link at the path is not followed
// unless the path was one when attached), else ek_degisti_yazisi is raised;
// the bytes are read from what was checked.
Json ek_nesnesi(const std::filesystem::path& yol, std::uint64_t en_cok = UINT64_MAX, std::uint64_t* okunan = nullptr,
                const EkKimligi* beklenen = nullptr);

}  // namespace vardelin::api
