// The macOS keychain back-end through the system's `security` tool. The
// token goes to the tool on its standard input (interactive mode), never
// among the arguments of a process, where any user could read it.
#include <atomic>

#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/kasa.hpp"
#include "vardelin_masaustu/store/store.hpp"
#include "vardelin_masaustu/store/surec.hpp"

namespace vardelin::store::macos {
namespace {

constexpr const char* ETIKET = "Vardelin oturumu";

// Interactive mode reads a line into a 4096-byte buffer; a longer line
// would be cut into pieces, so such a write is left to the token file.
constexpr std::size_t SATIR_SINIRI = 4000;

std::atomic<long long> sure_ms{10000};

SurecSonucu _security(std::vector<std::string> argumanlar, const std::string& girdi = {}) {
  argumanlar.insert(argumanlar.begin(), "security");
  return surec_calistir(argumanlar, girdi, std::chrono::milliseconds(sure_ms.load()));
}

// Interactive mode splits a line at white space and takes a double-quoted
// piece whole, with a backslash escaping the next character.
std::string tirnakla(const std::string& s) {
  std::string sonuc = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') sonuc += '\\';
    sonuc += c;
  }
  return sonuc + '"';
}

// A line end would end the command early and let the rest of the text run
// as a command of its own; no quoting prevents that.
bool satira_sigar(const std::string& s) { return s.find_first_of(std::string("\n\r\0", 3)) == std::string::npos; }

}  // namespace

bool kasa_yaz(const std::string& sunucu, const std::string& token) {
  if (!satira_sigar(sunucu) || !satira_sigar(token)) return false;
  const std::string satir = "add-generic-password -U -s " + tirnakla(SERVIS()) + " -a " + tirnakla(sunucu) + " -l " +
                            tirnakla(ETIKET) + " -w " + tirnakla(token) + "\n";
  if (satir.size() > SATIR_SINIRI) return false;
  if (_security({"-i"}, satir).durum != 0) return false;
  // Some versions of the tool end interactive mode with status 0 after a
  // failed command, so the item is read back before reporting success.
  return kasa_oku(sunucu) == token;
}

std::optional<std::string> kasa_oku(const std::string& sunucu) {
  const auto sonuc = _security({"find-generic-password", "-s", SERVIS(), "-a", sunucu, "-w"});
  if (sonuc.durum != 0) return std::nullopt;
  if (!gecerli_utf8(sonuc.cikti)) throw SurecHatasi("security geçersiz UTF-8 döndürdü");
  return kirp(sonuc.cikti);
}

void kasa_sil(const std::string& sunucu) { _security({"delete-generic-password", "-s", SERVIS(), "-a", sunucu}); }

}  // namespace vardelin::store::macos

namespace vardelin::store::test {
void security_suresi(std::chrono::milliseconds sure) { macos::sure_ms = sure.count(); }
}  // namespace vardelin::store::test
