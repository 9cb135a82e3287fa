// Attachments of an outgoing message: file read whole, Base64 and MIME type.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {

// The MIME type of a file name by its extension (any letter case);
// "application/octet-stream" when none is known.
std::string_view mime_turu(const std::filesystem::path& ad);

// RFC 4648 Base64, standard alphabet, "=" padding, no line breaks.
std::string base64(std::string_view veri);

// {"filename", "mime_type", "content"} of one file, read now. A file that
// cannot be read raises std::runtime_error with a text for the user.
Json ek_nesnesi(const std::filesystem::path& yol);

}  // namespace vardelin::api
