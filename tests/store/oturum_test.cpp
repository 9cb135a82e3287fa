// The token file "oturum.json": its written form and permission, reading it
// leniently, other servers, errors, and a build without a password store.
#include <sys/stat.h>

#include <set>
#include <thread>
#include <vector>

#include "tests/store/ortak.hpp"

namespace vardelin::store::deneme {
namespace {

// Checks the token functions with the password store set to none, so save_token, load_token and
// clear_token have only the JSON file at TOKEN_FILE() to work on. Tests either plant text there
// with yaz or let save_token write it, then compare the exact bytes, the permission bits and what
// load_token returns. Reading turns a missing or unusable file into nullopt, while saving and
// deleting let file system errors through. The fixture gives each test a new folder, so no file
// carries over.
const std::string SUNUCU = "https://posta.vardelin.example";

class TokenDosyasi : public DepoTesti {
 protected:
  TokenDosyasi() : DepoTesti(ArkaUc::yok) {}
};

TEST_F(TokenDosyasi, TekSatirKacisliVeYalnizSahibe) {
  struct Durum {
    mode_t maske;
    std::string sunucu, token, beklenen;
  };
  const Durum durumlar[] = {
      {022, SUNUCU, "abc.DEF-123_x", R"({"https://posta.vardelin.example": "abc.DEF-123_x"})"},
      {0, "https://posta.örnek.example", "tök\u2028\"\\/\n",
       R"({"https://posta.\u00f6rnek.example": "t\u00f6k\u2028\"\\/\n"})"},
      {0277, SUNUCU, "\U0001F4E7\x7f", R"({"https://posta.vardelin.example": "\ud83d\udce7\u007f"})"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.beklenen);
    // The mask belongs to the whole process, so it is put back right after the save.
    const mode_t eski = ::umask(d.maske);
    save_token(d.sunucu, d.token);
    ::umask(eski);
    EXPECT_EQ(oku(TOKEN_FILE()), d.beklenen);
    EXPECT_EQ(izinler(TOKEN_FILE()), 0600u);
    EXPECT_EQ(load_token(d.sunucu), d.token);
  }
}

TEST_F(TokenDosyasi, HerkeseAcikDosyaYalnizSahibeKalir) {
  yaz(TOKEN_FILE(), R"({"https://posta.vardelin.example": "eski"})");
  // The mode yaz leaves depends on the umask, so it is set and asserted here; otherwise the 0600
  // below could have been there before the save.
  fs::permissions(TOKEN_FILE(), fs::perms(0644));
  ASSERT_EQ(izinler(TOKEN_FILE()), 0644u);
  save_token(SUNUCU, "yeni");
  EXPECT_EQ(izinler(TOKEN_FILE()), 0600u);
  EXPECT_EQ(oku(TOKEN_FILE()), R"({"https://posta.vardelin.example": "yeni"})");
}

TEST_F(TokenDosyasi, BaskaSunucununDosyasi) {
  const std::string baska = R"({"https://baska.example": "onun"})";
  yaz(TOKEN_FILE(), baska);
  EXPECT_EQ(load_token(SUNUCU), std::nullopt);
  EXPECT_EQ(load_token("https://baska.example"), "onun");

  save_token(SUNUCU, "benim");  // replaces the whole file
  EXPECT_EQ(oku(TOKEN_FILE()), R"({"https://posta.vardelin.example": "benim"})");
  EXPECT_EQ(load_token("https://baska.example"), std::nullopt);

  yaz(TOKEN_FILE(), baska);
  clear_token(SUNUCU);  // deletes the file whatever server it names
  EXPECT_FALSE(fs::exists(TOKEN_FILE()));
}

TEST_F(TokenDosyasi, BozukDosyaHicbirSeyVermez) {
  const std::pair<const char*, std::string> durumlar[] = {
      {"boş", ""},
      {"dizi", R"(["https://posta.vardelin.example", "t"])"},
      {"metin", R"("t")"},
      {"sayı değeri", R"({"https://posta.vardelin.example": 5})"},
      {"null değeri", R"({"https://posta.vardelin.example": null})"},
      {"nesne değeri", R"({"https://posta.vardelin.example": {"t": "t"}})"},
      {"harf büyüklüğü farklı", R"({"HTTPS://POSTA.VARDELIN.EXAMPLE": "t"})"},
      {"sonda eğik çizgi", R"({"https://posta.vardelin.example/": "t"})"},
      {"yarım JSON", R"({"https://posta.vardelin.example": "t")"},
      {"geçersiz UTF-8", "{\"https://posta.vardelin.example\": \"t\xfe\"}"},
  };
  // Each text fails in its own way, yet the caller sees the same nullopt and no exception. The
  // server must match exactly: a different case or a trailing slash counts as another server.
  for (const auto& [ad, icerik] : durumlar) {
    SCOPED_TRACE(ad);
    yaz(TOKEN_FILE(), icerik);
    EXPECT_EQ(load_token(SUNUCU), std::nullopt);
  }
  fs::remove(TOKEN_FILE());
  EXPECT_EQ(load_token(SUNUCU), std::nullopt);
}

TEST_F(TokenDosyasi, BirdenFazlaUyeliDosyadanOkunur) {
  yaz(TOKEN_FILE(), R"({"https://baska.example": "x", "https://posta.vardelin.example": "t"})");
  EXPECT_EQ(load_token(SUNUCU), "t");
}

TEST_F(TokenDosyasi, HicbirSeyYokkenSilmekHataDegil) {
  EXPECT_NO_THROW(clear_token(SUNUCU));
  // Clearing must not create the settings folder as a side effect.
  EXPECT_FALSE(fs::exists(CONFIG_DIR()));
  save_token(SUNUCU, "t");
  clear_token(SUNUCU);
  EXPECT_NO_THROW(clear_token(SUNUCU));
  EXPECT_EQ(load_token(SUNUCU), std::nullopt);
}

TEST_F(TokenDosyasi, DosyaHatalariCagiranaUlasir) {
  yaz(kok() / "dosya", "klasör değil");
  {
    // The settings path now runs through a regular file, so no folder can be made below it. The
    // paths are fixed once read, hence the reset after the change.
    OrtamDegiskeni xdg("XDG_CONFIG_HOME", (kok() / "dosya").string());
    test::sabitleri_sifirla();
    EXPECT_THROW(save_token(SUNUCU, "t"), fs::filesystem_error);
    EXPECT_EQ(load_token(SUNUCU), std::nullopt);
  }
  // The inner variable is restored by now, but the fixed paths would still point below the regular
  // file without this second reset.
  test::sabitleri_sifirla();
  // A token file that cannot be deleted (here: a folder with content).
  fs::create_directories(TOKEN_FILE() / "icerik");
  EXPECT_THROW(clear_token(SUNUCU), fs::filesystem_error);
  EXPECT_EQ(load_token(SUNUCU), std::nullopt);
}

// Saves from several threads never leave a file that reads as anything but
// one of the saved tokens.
TEST_F(TokenDosyasi, EsZamanliKayitlarDosyayiBozmaz) {
  save_token(SUNUCU, "ilk");
  std::set<std::string> yazilanlar{"ilk"};
  std::vector<std::string> okunanlar[4];
  std::vector<std::thread> isler;
  for (int i = 0; i < 4; ++i) {
    // Only the main thread uses this set, and thread i appends only to okunanlar[i], so neither
    // needs a lock. With "ilk" it ends up holding 1 + 4 * 25 = 101 tokens.
    for (int j = 0; j < 25; ++j) yazilanlar.insert("t" + std::to_string(i) + "-" + std::to_string(j));
    isler.emplace_back([i, &okunanlar] {
      for (int j = 0; j < 25; ++j) {
        save_token(SUNUCU, "t" + std::to_string(i) + "-" + std::to_string(j));
        // Another thread may have saved in between, so the token read need not be this thread's
        // own. "(yok)" is not in the set, so a failed read is caught by the check after the joins.
        okunanlar[i].push_back(load_token(SUNUCU).value_or("(yok)"));
      }
    });
  }
  for (auto& is : isler) is.join();
  for (const auto& liste : okunanlar)
    for (const auto& t : liste) EXPECT_TRUE(yazilanlar.count(t)) << t;
  EXPECT_EQ(dosya_adlari(klasor()), "oturum.json ");
  EXPECT_EQ(izinler(TOKEN_FILE()), 0600u);
}

}  // namespace
}  // namespace vardelin::store::deneme
