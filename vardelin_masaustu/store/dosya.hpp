// File and text helpers of the store: whole-file reads, atomic replacement,
// strict UTF-8 and trimming.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vardelin::store {

// Paths are carried as UTF-8 text outside this module's file calls.
std::filesystem::path utf8_yol(const std::string& metin);
std::string yol_utf8(const std::filesystem::path& yol);

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> dosya_oku(const std::filesystem::path& yol);

// Replaces `hedef` with `icerik` without ever leaving a partly written file:
// the text goes to a new file in the same folder, is flushed to disk and is
// then renamed over the target. With `yalniz_sahip` the new file is created
// 0600 from the start (on Windows: a target marked read-only is made writable
// first); otherwise it gets the default permissions. On failure the new file
// is removed, the target is untouched and a std::filesystem::filesystem_error
// is thrown.
void atomik_yaz(const std::filesystem::path& hedef, std::string_view icerik, bool yalniz_sahip);

// Creates `klasor` (with any missing parents) for this program's own files:
// the folder itself is made, or tightened to, 0700 so that only its owner
// may list or enter it; parents that are created get the usual permissions.
// Throws std::filesystem::filesystem_error when it cannot be made. (On
// Windows the user's profile folders are already private: it only creates.)
void sahip_klasoru(const std::filesystem::path& klasor);

// Tightens a folder of this program at start: the folder and every folder
// below it to 0700, every file in them to at most the owner's bits (0644
// becomes 0600). Symbolic links are left alone, and a missing folder or an
// entry that cannot be changed is skipped: this never fails.
void klasoru_sikilastir(const std::filesystem::path& klasor);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool gecerli_utf8(std::string_view metin);

// Removes the white-space characters of the project's set (ASCII controls
// 9-13 and 28-31, blank, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000) from both ends of UTF-8 text.
std::string kirp(std::string_view metin);

namespace test {
// Called once per atomic write after the first half of the text has gone to
// the new file; a test throws from it or ends the process to simulate an
// interrupted write. An empty function removes the hook.
void yazma_kancasi(std::function<void()> kanca);
}  // namespace test

}  // namespace vardelin::store
