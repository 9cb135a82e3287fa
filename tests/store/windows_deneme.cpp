// Checks of the Credential Manager back-end and the token store for a
// Windows machine. The build compiles and links this program with mingw-w64
// to prove that the store builds for Windows; it is run only on Windows.
#include <windows.h>
// after windows.h, which it needs
#include <wincred.h>

#include <cstdio>
#include <optional>
#include <string>

#include "vardelin_masaustu/store/kasa.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace st = vardelin::store;

namespace {

int hatalar = 0;

void bekle(bool kosul, const char* ne) {
  if (!kosul) {
    std::printf("HATA: %s\n", ne);
    ++hatalar;
  }
}

int credential_sayisi(const std::wstring& hedef) {
  DWORD sayi = 0;
  PCREDENTIALW* liste = nullptr;
  if (!CredEnumerateW(hedef.c_str(), 0, &sayi, &liste)) return 0;
  CredFree(liste);
  return static_cast<int>(sayi);
}

}  // namespace

int main() {
  static_assert(st::WINDOWS && !st::MACOS);
  const std::string sunucu = "https://deneme.vardelin.example";

  st::windows::kasa_sil(sunucu);
  bekle(!st::windows::kasa_oku(sunucu), "silinmiş kayıt okunmamalı");
  st::windows::kasa_sil(sunucu);  // deleting nothing is fine

  bekle(st::windows::kasa_yaz(sunucu, "birinci"), "ilk yazma");
  bekle(st::windows::kasa_yaz(sunucu, "ikinci-\xc3\xa7"), "ikinci yazma");
  bekle(st::windows::kasa_oku(sunucu) == std::optional<std::string>("ikinci-\xc3\xa7"), "son token okunmalı");
  const std::string beklenen = st::SERVIS() + ":" + sunucu;  // ASCII only
  bekle(st::windows::_hedef(sunucu) == std::wstring(beklenen.begin(), beklenen.end()), "hedef adı SERVIS:sunucu");
  bekle(credential_sayisi(st::windows::_hedef(sunucu)) == 1, "tek kayıt kalmalı");

  // A blob that is not UTF-8: the read raises and the store uses its file.
  std::wstring hedef = st::windows::_hedef(sunucu);
  unsigned char bozuk[] = {0xff, 0xfe, 0x41};
  CREDENTIALW kayit{};
  kayit.Type = CRED_TYPE_GENERIC;
  kayit.TargetName = hedef.data();
  kayit.CredentialBlobSize = sizeof bozuk;
  kayit.CredentialBlob = bozuk;
  kayit.Persist = CRED_PERSIST_LOCAL_MACHINE;
  bekle(CredWriteW(&kayit, 0) != FALSE, "bozuk kayıt yazılmalı");
  bool atti = false;
  try {
    (void)st::windows::kasa_oku(sunucu);
  } catch (const std::exception&) {
    atti = true;
  }
  bekle(atti, "geçersiz UTF-8 hata vermeli");

  // The store over this back-end, in a settings folder of its own: the
  // bad credential is skipped and the token file read instead.
  wchar_t gecici[MAX_PATH + 1];
  GetTempPathW(MAX_PATH, gecici);
  _wputenv_s(L"APPDATA", gecici);
  _wputenv_s(L"VARDELIN_NO_KEYRING", L"1");
  st::test::sabitleri_sifirla();
  st::save_token(sunucu, "dosyadan");
  _wputenv_s(L"VARDELIN_NO_KEYRING", L"");
  st::test::sabitleri_sifirla();
  bekle(st::load_token(sunucu) == std::optional<std::string>("dosyadan"), "dosyadaki token okunmalı");
  st::clear_token(sunucu);
  bekle(!st::load_token(sunucu), "silinen token okunmamalı");
  bekle(credential_sayisi(hedef) == 0, "kayıt silinmeli");
  st::save_token(sunucu, "kasadan");
  bekle(credential_sayisi(hedef) == 1, "token kasaya yazılmalı");
  bekle(st::load_token(sunucu) == std::optional<std::string>("kasadan"), "kasadaki token okunmalı");
  st::clear_token(sunucu);

  st::save_config(vardelin::Json{{"eposta", "a@b.example"}});
  bekle(st::load_config()["eposta"] == "a@b.example", "ayar okunmalı");

  std::printf("%s\n", hatalar ? "BAŞARISIZ" : "TAMAM");
  return hatalar ? 1 : 0;
}
