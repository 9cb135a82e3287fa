// The settings folder, the values fixed at start, the settings file, and
// interrupted writes of it, the token file and a draft.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include "tests/store/ortak.hpp"
#include "vardelin_masaustu/store/taslak.hpp"

namespace vardelin::store::deneme {
namespace {

// Checks where settings live, how they are read and merged, and that a save cannot damage what was
// there before. Path rules are tested as a pure function of platform, environment and home folder.
// The other tests work on real files under the fixture's temporary root, comparing bytes and
// permission bits. Paths and the keyring switch are kept after their first reading, so a test that
// changes the environment must reset them before it looks. The last suite runs one
// interrupted-write scenario over three kinds of file and two kinds of interruption.
struct DizinDurumu {
  Platform platform;
  std::optional<std::string> appdata, xdg;
  std::string ev, beklenen;
};

TEST(AyarDizini, PlatformOrtamVeEvKlasorunden) {
  // Each platform looks at its own variable only: Windows at appdata, macOS at neither, the rest
  // at xdg. An unset variable falls back to a path below the home folder, and a trailing separator
  // is not doubled, so "D:\Veri\" gives "D:\Veri\Vardelin".
  const DizinDurumu durumlar[] = {
      {Platform::windows, "C:\\Users\\Ali\\AppData\\Roaming", "/yok/sayilir", "C:\\Users\\Ali",
       "C:\\Users\\Ali\\AppData\\Roaming\\Vardelin"},
      {Platform::windows, "D:\\Veri\\", std::nullopt, "C:\\Users\\Ali", "D:\\Veri\\Vardelin"},
      {Platform::windows, std::nullopt, std::nullopt, "C:\\Users\\Ali", "C:\\Users\\Ali\\AppData\\Roaming\\Vardelin"},
      {Platform::macos, "C:\\yok", "/yok/sayilir", "/Users/ali", "/Users/ali/Library/Application Support/Vardelin"},
      {Platform::diger, "C:\\yok", "/srv/ayar", "/home/ali", "/srv/ayar/vardelin-masaustu"},
      {Platform::diger, std::nullopt, "/srv/ayar/", "/home/ali", "/srv/ayar/vardelin-masaustu"},
      {Platform::diger, std::nullopt, std::nullopt, "/home/ali", "/home/ali/.config/vardelin-masaustu"},
      {Platform::diger, std::nullopt, std::nullopt, "/home/şule", "/home/şule/.config/vardelin-masaustu"},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(ayar_dizini(d.platform, {d.appdata, d.xdg, d.ev}), d.beklenen) << d.beklenen;
  }
}

class Sabitler : public DepoTesti {};

TEST_F(Sabitler, OrtamdanBirKezOkunur) {
  const fs::path ayar = kok() / "ayar" / "vardelin-masaustu";
  EXPECT_EQ(CONFIG_DIR(), ayar);
  EXPECT_EQ(CONFIG_FILE(), ayar / "ayarlar.json");
  EXPECT_EQ(TOKEN_FILE(), ayar / "oturum.json");

  // A later change of the environment has no effect.
  {
    // Both overrides contradict the values already read above, so an accessor that consulted the
    // environment on each call would fail here.
    OrtamDegiskeni baska("XDG_CONFIG_HOME", (kok() / "baska").string());
    OrtamDegiskeni kapali("VARDELIN_NO_KEYRING", "1");
    EXPECT_EQ(CONFIG_DIR(), ayar);
    EXPECT_TRUE(USE_KEYRING());
  }
}

TEST_F(Sabitler, BosXdgDegeriTanimsizSayilir) {
  OrtamDegiskeni ev("HOME", (kok() / "ev").string());
  OrtamDegiskeni bos("XDG_CONFIG_HOME", "");
  // Without this reset CONFIG_DIR() could still answer with the path read under the earlier
  // environment. The same holds after the variable is removed below.
  test::sabitleri_sifirla();
  EXPECT_EQ(CONFIG_DIR(), kok() / "ev" / ".config" / "vardelin-masaustu");

  OrtamDegiskeni yok("XDG_CONFIG_HOME", std::nullopt);
  test::sabitleri_sifirla();
  EXPECT_EQ(CONFIG_DIR(), kok() / "ev" / ".config" / "vardelin-masaustu");
}

TEST_F(Sabitler, YalnizBirParolaDeposunuKapatir) {
  // Only the exact text "1" turns the keyring off. There is no trimming and no reading as a
  // boolean: " 1", "true" and the empty string all leave it on.
  const std::pair<std::optional<std::string>, bool> durumlar[] = {
      {std::nullopt, true}, {"1", false}, {"0", true}, {"true", true}, {"", true}, {" 1", true}, {"1 ", true},
  };
  for (const auto& [deger, beklenen] : durumlar) {
    yeniden_baslat(deger);
    EXPECT_EQ(USE_KEYRING(), beklenen) << (deger ? "\"" + *deger + "\"" : "yok");
  }
}

class Ayarlar : public DepoTesti {};

// An icerik of nullopt means that the file does not exist, which differs from an empty file.
struct BozukAyar {
  const char* ad;
  std::optional<std::string> icerik;
};

TEST_F(Ayarlar, BozukDosyaBosOkunurVeSonrakiKayitYeniden) {
  // Valid JSON that is not an object counts as broken too, as do byte sequences that UTF-8
  // forbids: a stray 0xFF, an overlong form and an encoded surrogate. The last case nests 100000
  // arrays, which a parser recursing once per level could answer with a stack overflow instead of
  // an error.
  const BozukAyar durumlar[] = {
      {"dosya yok", std::nullopt},
      {"boş dosya", ""},
      {"dizi", R"([{"eposta": "a@b"}])"},
      {"sayı", "42"},
      {"metin", R"("eposta")"},
      {"null", "null"},
      {"yarım JSON", R"({"eposta": "a@b")"},
      {"sondaki çöp", R"({"eposta": "a@b"} x)"},
      {"geçersiz UTF-8", "{\"eposta\": \"a\xff@b\"}"},
      {"fazla uzun UTF-8", "{\"eposta\": \"\xc0\xaf\"}"},
      {"UTF-16 vekil", "{\"eposta\": \"\xed\xa0\x80\"}"},
      {"çok derin", "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    std::error_code e;
    // The previous round ended with a good save, so its file has to go before this case sets up
    // its own.
    fs::remove(CONFIG_FILE(), e);
    if (d.icerik) yaz(CONFIG_FILE(), *d.icerik);
    EXPECT_EQ(load_config(), Json::object());
    // A save merges into what can be loaded. Broken content loads as an empty object, so the
    // result holds the new key alone and nothing of the old bytes.
    EXPECT_EQ(save_config({{"eposta", "yeni@vardelin.example"}}), Json({{"eposta", "yeni@vardelin.example"}}));
    EXPECT_EQ(oku(CONFIG_FILE()), "{\n  \"eposta\": \"yeni@vardelin.example\"\n}");
  }
}

TEST_F(Ayarlar, KayitSirayiVeBilinmeyenAnahtarlariKorur) {
  yaz(CONFIG_FILE(), R"({"tema":"koyu","eposta":"eski@x.example","liste":[1,{"a":null}],"bos":{},"dizi":[]})");
  // Under umask 022 a file created with the usual 0666 would end up 0644, so the 0600 expected
  // below must come from the save itself.
  const mode_t eski_maske = ::umask(022);
  const Json sonuc = save_config({{"eposta", "yeni@x.example"}, {"ad", "Şule Çağ"}});
  ::umask(eski_maske);

  const std::string beklenen =
      "{\n"
      "  \"tema\": \"koyu\",\n"
      "  \"eposta\": \"yeni@x.example\",\n"
      "  \"liste\": [\n"
      "    1,\n"
      "    {\n"
      "      \"a\": null\n"
      "    }\n"
      "  ],\n"
      "  \"bos\": {},\n"
      "  \"dizi\": [],\n"
      "  \"ad\": \"Şule Çağ\"\n"
      "}";
  EXPECT_EQ(oku(CONFIG_FILE()), beklenen);
  // The returned value, the file and a fresh load must agree in key order as well: "eposta" is
  // replaced in its second place, while the new "ad" goes to the end.
  EXPECT_EQ(sonuc.dump(2), beklenen);
  EXPECT_EQ(load_config().dump(2), beklenen);
  EXPECT_EQ(izinler(CONFIG_FILE()), 0600u);  // owner-only, as the token file
  // The listing puts a space after each name. A single entry shows that the save left no temporary
  // file behind.
  EXPECT_EQ(dosya_adlari(klasor()), "ayarlar.json ");
}

// Whatever the umask, every file written in the settings folder and the
// folder itself are the owner's only.
TEST_F(Ayarlar, KlasorVeDosyalarYalnizSahibin) {
  // A zero umask removes no bits, so the modes seen below are exactly those the store asked for.
  const mode_t eski_maske = ::umask(0);
  save_config({{"eposta", "a@b.example"}});
  save_token("https://s.example", "tok");
  ::umask(eski_maske);
  EXPECT_EQ(izinler(klasor()), 0700u);
  EXPECT_EQ(izinler(CONFIG_FILE()), 0600u);
}

// An older version left the folder 0755 and the settings 0644: the start
// tightens them and everything below, and leaves symbolic links alone.
TEST_F(Ayarlar, BaslangictaEskiIzinlerDaralir) {
  yaz(CONFIG_FILE(), "{}");
  yaz(klasor() / "taslak-1.json", "{}");
  yaz(klasor() / "alt" / "x", "y");
  yaz(kok() / "disari", "dokunulmaz");
  // The link's target lies outside the folder with mode 0644. Following the link would narrow it
  // to 0600, which the check on "disari" would catch.
  fs::create_symlink(kok() / "disari", klasor() / "bag");
  fs::permissions(kok() / "disari", fs::perms(0644));
  fs::permissions(klasor() / "alt", fs::perms(0755));
  fs::permissions(klasor() / "alt" / "x", fs::perms(0664));
  fs::permissions(CONFIG_FILE(), fs::perms(0644));
  fs::permissions(klasor() / "taslak-1.json", fs::perms(0640));
  fs::permissions(klasor(), fs::perms(0755));

  klasoru_sikilastir(CONFIG_DIR());
  EXPECT_EQ(izinler(klasor()), 0700u);
  // Folders keep the owner's execute bit, without which they could not be entered; files lose it
  // and end at 0600.
  EXPECT_EQ(izinler(klasor() / "alt"), 0700u);
  EXPECT_EQ(izinler(klasor() / "alt" / "x"), 0600u);
  EXPECT_EQ(izinler(CONFIG_FILE()), 0600u);
  EXPECT_EQ(izinler(klasor() / "taslak-1.json"), 0600u);
  EXPECT_EQ(izinler(kok() / "disari"), 0644u);
  klasoru_sikilastir(kok() / "yok");  // a missing folder is no failure
}

TEST_F(Ayarlar, KlasoruUstleriyleOlusturur) {
  OrtamDegiskeni derin("XDG_CONFIG_HOME", (kok() / "a" / "b" / "c").string());
  test::sabitleri_sifirla();
  EXPECT_EQ(load_config(), Json::object());
  EXPECT_FALSE(fs::exists(kok() / "a"));  // reading creates nothing
  save_config({{"eposta", "a@b.example"}});
  EXPECT_EQ(load_config(), Json({{"eposta", "a@b.example"}}));
}

TEST_F(Ayarlar, YazilamayanKlasorHataVerir) {
  // A regular file stands where the parent folder should be, so creating the folder fails even for
  // root, whom a read-only mode would not stop. Saving reports this, while loading treats it as no
  // settings.
  yaz(kok() / "dosya", "klasör değil");
  OrtamDegiskeni xdg("XDG_CONFIG_HOME", (kok() / "dosya").string());
  test::sabitleri_sifirla();
  EXPECT_THROW(save_config({{"eposta", "a@b.example"}}), fs::filesystem_error);
  EXPECT_EQ(load_config(), Json::object());
}

TEST_F(Ayarlar, NesneOlmayanDegerlerReddedilir) {
  EXPECT_THROW(save_config(Json::array({"eposta", "a@b"})), std::invalid_argument);
  // The refusal comes before anything is written.
  EXPECT_FALSE(fs::exists(CONFIG_FILE()));
}

// An interrupted save of either file leaves the previous file whole.
enum class Dosya { ayarlar, oturum, taslak };
// hata throws from inside the write, so cleanup code still runs; olum kills the process, so none
// does.
enum class Kesinti { hata, olum };

struct KesintiDurumu {
  Dosya dosya;
  Kesinti kesinti;
};

class KesintiliYazma : public DepoTesti, public ::testing::WithParamInterface<KesintiDurumu> {
 protected:
  // The token must land in TOKEN_FILE(), since hedef() is read back from disk after each save.
  KesintiliYazma() : DepoTesti(ArkaUc::yok) {}

  fs::path hedef() const {
    switch (GetParam().dosya) {
      case Dosya::ayarlar:
        return CONFIG_FILE();
      case Dosya::oturum:
        return TOKEN_FILE();
      case Dosya::taslak:
        break;
    }
    // The draft's path is derived from server and address. kaydet() writes to this same path, so
    // the test reads the file it saved.
    return taslak_yolu("https://posta.vardelin.example", "a@b.example");
  }
  void kaydet(const std::string& deger) const {
    if (GetParam().dosya == Dosya::ayarlar)
      save_config({{"eposta", deger}});
    else if (GetParam().dosya == Dosya::oturum)
      save_token("https://posta.vardelin.example", deger);
    else
      taslak_yaz(hedef(), {.govde = deger});
  }
};

TEST_P(KesintiliYazma, OncekiDosyaBozulmaz) {
  // Old and new values differ in letters and length, 211 against 4011 characters, so a truncated
  // or mixed file cannot pass for the old one.
  kaydet("eski-deger-" + std::string(200, 'e'));
  const auto onceki = oku(hedef());
  ASSERT_TRUE(onceki);
  const std::string yeni = "yeni-deger-" + std::string(4000, 'y');

  if (GetParam().kesinti == Kesinti::hata) {
    // A failure mid-write (a full disk) reaches the caller; nothing is left.
    test::yazma_kancasi(
        [] { throw fs::filesystem_error("disk dolu", std::make_error_code(std::errc::no_space_on_device)); });
    EXPECT_THROW(kaydet(yeni), fs::filesystem_error);
    // Only the target may remain after an exception. The killed child gets no such check, as it
    // has no chance to remove a partly written file.
    EXPECT_EQ(dosya_adlari(klasor()), hedef().filename().string() + " ");
  } else {
    // The process is killed mid-write.
    const pid_t cocuk = ::fork();
    ASSERT_GE(cocuk, 0);
    if (cocuk == 0) {
      // Set after the fork, the hook exists in the child only. If the write survives it, the child
      // leaves through _exit without running the remaining tests, and the parent's signal check
      // fails.
      test::yazma_kancasi([] { std::raise(SIGKILL); });
      try {
        kaydet(yeni);
      } catch (...) {
      }
      ::_exit(0);
    }
    int durum = 0;
    ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
    ASSERT_TRUE(WIFSIGNALED(durum) && WTERMSIG(durum) == SIGKILL) << "the write was not interrupted";
  }
  EXPECT_EQ(oku(hedef()), onceki);

  // The next save works and leaves one file.
  test::yazma_kancasi({});
  kaydet(yeni);
  // The value is searched for rather than compared, because it is only part of the file, as in the
  // settings JSON.
  EXPECT_NE(oku(hedef())->find(yeni), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    HerDosya, KesintiliYazma,
    ::testing::Values(KesintiDurumu{Dosya::ayarlar, Kesinti::hata}, KesintiDurumu{Dosya::ayarlar, Kesinti::olum},
                      KesintiDurumu{Dosya::oturum, Kesinti::hata}, KesintiDurumu{Dosya::oturum, Kesinti::olum},
                      KesintiDurumu{Dosya::taslak, Kesinti::hata}, KesintiDurumu{Dosya::taslak, Kesinti::olum}),
    [](const auto& bilgi) {
      // The generated names, such as "ayarlar_hata" or "taslak_olum", must be unique and use only
      // letters, digits and underscores for GoogleTest to accept them.
      const Dosya d = bilgi.param.dosya;
      return std::string(d == Dosya::ayarlar  ? "ayarlar"
                         : d == Dosya::oturum ? "oturum"
                                              : "taslak") +
             (bilgi.param.kesinti == Kesinti::hata ? "_hata" : "_olum");
    });

}  // namespace
}  // namespace vardelin::store::deneme
