// The Windows Credential Manager back-end (advapi32): one generic
// credential per server, the token as its UTF-8 blob.
#include <windows.h>
// after windows.h, which it needs
#include <wincred.h>

#include <cstddef>
#include <stdexcept>

#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/kasa.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::store::windows {
namespace {

// The system's record is the one the credential functions take; its layout
// is the documented one: two 32-bit words, two wide-string pointers, the
// file time as two 32-bit halves (low first), the blob size and pointer,
// persistence, the attribute count and array, alias and user name.
static_assert(CRED_TYPE_GENERIC == 1 && CRED_PERSIST_LOCAL_MACHINE == 2);
static_assert(sizeof(DWORD) == 4 && sizeof(FILETIME) == 8);
static_assert(offsetof(CREDENTIALW, Flags) == 0 && offsetof(CREDENTIALW, Type) == 4);
static_assert(offsetof(FILETIME, dwLowDateTime) == 0);

std::wstring genis(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) throw std::runtime_error("geçersiz UTF-8");
  std::wstring sonuc(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), sonuc.data(), n);
  return sonuc;
}

}  // namespace

std::wstring _hedef(const std::string& sunucu) { return genis(SERVIS() + ":" + sunucu); }

bool kasa_yaz(const std::string& sunucu, const std::string& token) {
  std::wstring hedef = _hedef(sunucu);
  std::wstring aciklama = L"Vardelin oturumu";
  std::wstring kullanici = L"Vardelin";
  std::string blob = token;  // the UTF-8 bytes, without a terminator

  CREDENTIALW kayit{};
  kayit.Flags = 0;
  kayit.Type = CRED_TYPE_GENERIC;
  kayit.TargetName = hedef.data();
  kayit.Comment = aciklama.data();
  kayit.LastWritten = FILETIME{0, 0};
  kayit.CredentialBlobSize = static_cast<DWORD>(blob.size());
  kayit.CredentialBlob = blob.empty() ? nullptr : reinterpret_cast<LPBYTE>(blob.data());
  kayit.Persist = CRED_PERSIST_LOCAL_MACHINE;
  kayit.AttributeCount = 0;
  kayit.Attributes = nullptr;
  kayit.TargetAlias = nullptr;
  kayit.UserName = kullanici.data();
  return CredWriteW(&kayit, 0) != FALSE;
}

std::optional<std::string> kasa_oku(const std::string& sunucu) {
  const std::wstring hedef = _hedef(sunucu);
  PCREDENTIALW kayit = nullptr;
  if (!CredReadW(hedef.c_str(), CRED_TYPE_GENERIC, 0, &kayit)) return std::nullopt;
  // Released on every path, also when the blob is not UTF-8.
  struct Birak {
    PCREDENTIALW k;
    ~Birak() { CredFree(k); }
  } birak{kayit};
  std::string token;
  if (kayit->CredentialBlob && kayit->CredentialBlobSize > 0)
    token.assign(reinterpret_cast<const char*>(kayit->CredentialBlob), kayit->CredentialBlobSize);
  if (!gecerli_utf8(token)) throw std::runtime_error("kayıtlı oturum geçersiz UTF-8");
  return token;
}

void kasa_sil(const std::string& sunucu) {
  const std::wstring hedef = _hedef(sunucu);
  CredDeleteW(hedef.c_str(), CRED_TYPE_GENERIC, 0);
}

}  // namespace vardelin::store::windows
