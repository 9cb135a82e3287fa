// The draft of an unsent message, kept by the client per account in the
// settings folder: the service has no call to store one. The file holds the
// compose dialog's fields and a version, nothing else (no tokens), is
// owner-only and is replaced atomically.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardelin::store {

struct YazTaslagi {
  std::string kime, cc, bcc, konu, govde;
  std::vector<std::string> ekler;  // local paths, UTF-8, in order
  std::string yanit_kimligi, gonderen_adi;
  bool operator==(const YazTaslagi&) const = default;
};

inline constexpr int TASLAK_SURUMU = 1;

// Whether nothing at all is written in it.
bool bos(const YazTaslagi& t);

// The file's text, and the draft read back from it: nothing when the text is
// not valid UTF-8, not JSON, of another version, or has a member of the
// wrong type. Missing text members read as empty.
std::string taslak_metni(const YazTaslagi& t);
std::optional<YazTaslagi> taslak_coz(std::string_view metin);

// The draft file of one account (server address and e-mail address) in
// CONFIG_DIR; the name is derived so that any address makes a safe file name.
// Each open compose dialog keeps a draft of its own: `sira` 0 is the file an
// account always had ("taslak-HASH.json"), a later one "taslak-HASH-N.json".
std::filesystem::path taslak_yolu(const std::string& sunucu, const std::string& hesap, unsigned sira = 0);

// The account's draft files on disk, by `sira`; files set aside as bad are
// not among them. Never throws: a folder that cannot be read has none.
std::vector<std::filesystem::path> taslak_yollari(const std::string& sunucu, const std::string& hesap);

// Removes every draft of the account (signing out). Never throws.
void taslaklari_sil(const std::string& sunucu, const std::string& hesap);

// Writes the draft (0600, atomically; the folder is created). Throws a
// std::filesystem::filesystem_error when it cannot; the previous file then
// stays whole.
void taslak_yaz(const std::filesystem::path& yol, const YazTaslagi& t);

struct TaslakOkuma {
  std::optional<YazTaslagi> taslak;  // set when the file was read
  std::filesystem::path kenara;      // where a bad file was moved, if it was
  bool bozuk = false;                // the file was there but not usable
};

// Reads the draft. A file that cannot be read or understood is renamed aside
// (never deleted: it may hold the only copy of someone's text) and reported
// as bozuk; a missing file is no draft.
TaslakOkuma taslak_oku(const std::filesystem::path& yol);

// Removes the draft; a missing file is fine. Never throws.
void taslak_sil(const std::filesystem::path& yol);

}  // namespace vardelin::store
