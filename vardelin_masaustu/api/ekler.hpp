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

// {"filename", "mime_type", "content"} of one file, read now, at most
// `en_cok` bytes of it. A file that cannot be an attachment or cannot be
// read raises std::runtime_error with a text for the user; so does one that
// holds more than `en_cok` bytes when it is read, whatever size it reported.
// `okunan`, when given, receives the number of bytes read.
Json ek_nesnesi(const std::filesystem::path& yol, std::uint64_t en_cok = UINT64_MAX, std::uint64_t* okunan = nullptr);

}  // namespace vardelin::api
