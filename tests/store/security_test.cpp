// The child-process runner and the macOS back-end, against a stand-in
// `security` program placed first on PATH that records every run.
#include <signal.h>

#include <fstream>
#include <thread>
#include <vector>

#include "tests/store/ortak.hpp"
#include "vardelin_masaustu/store/surec.hpp"

namespace vardelin::store::deneme {
namespace {

using namespace std::chrono_literals;

const std::string SUNUCU = "https://posta.vardelin.example";

// ---- The runner ----

TEST(Surec, GirdiCiktiVeDurum) {
  const std::string buyuk(1 << 20, 'x');  // more than any pipe buffer
  struct Durum {
    const char* ad;
    std::vector<std::string> argv;
    std::string girdi, cikti, hata_cikti;
    int durum;
  };
  // For the large text, cat writes back while it is still being fed, so input and output must be
  // served together or both sides block on full pipes. A program that exits without reading must
  // not bring down the caller through the broken pipe. An end by signal is reported as the
  // negative signal number, here -9.
  const Durum durumlar[] = {
      {"girdiyi geri verir", {"cat"}, "satır\n", "satır\n", "", 0},
      {"büyük girdi ve çıktı aynı anda", {"cat"}, buyuk, buyuk, "", 0},
      {"iki çıktı ayrı", {"sh", "-c", "printf out; printf err >&2; exit 3"}, "", "out", "err", 3},
      {"girdiyi okumayan program", {"sh", "-c", "exit 0"}, buyuk, "", "", 0},
      {"sinyalle biten program", {"sh", "-c", "kill -9 $$"}, "", "", "", -9},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const auto sonuc = surec_calistir(d.argv, d.girdi, 30s);
    EXPECT_EQ(sonuc.durum, d.durum);
    // Compared as a bool so that a failure prints a size and not a megabyte of text.
    EXPECT_TRUE(sonuc.cikti == d.cikti) << sonuc.cikti.size() << " bytes";
    EXPECT_EQ(sonuc.hata_cikti, d.hata_cikti);
  }
}

TEST(Surec, OlmayanProgramHataVerir) {
  EXPECT_THROW(surec_calistir({"vardelin-olmayan-program"}, "", 30s), SurecHatasi);
}

bool yasiyor(pid_t pid) {
  std::ifstream durum("/proc/" + std::to_string(pid) + "/stat");
  std::string satir;
  if (!std::getline(durum, satir)) return false;
  // The program name stands in parentheses and may itself contain spaces or ")", so the search
  // starts from the end. In "12 (sleep) S 1" the state letter is two places after the last ")". Z
  // is a process that has ended but not yet been collected, which counts as gone.
  const auto kapanis = satir.rfind(')');
  return kapanis != std::string::npos && satir.size() > kapanis + 2 && satir[kapanis + 2] != 'Z';
}

// A program over its time is stopped together with what it started.
TEST(Surec, SuresiDolanGrubuylaDurdurulur) {
  const fs::path klasor = gecici_klasor();
  const fs::path pid_dosyasi = klasor / "pid";
  // The shell puts sleep in the background, writes its pid and waits. Stopping only the shell
  // would leave sleep running for the rest of its 60 seconds, which is what this test looks for.
  const std::string betik = "sleep 60 & echo $! > '" + pid_dosyasi.string() + "'; wait";
  EXPECT_THROW(surec_calistir({"sh", "-c", betik}, "", 300ms), SurecHatasi);

  const auto pid_metni = oku(pid_dosyasi);
  ASSERT_TRUE(pid_metni);
  // stoi stops at the newline echo adds. The loop below waits up to 500 * 10 ms, 5 seconds, and
  // ends early once the process is gone.
  const pid_t torun = std::stoi(*pid_metni);
  // SIGKILL has been sent; wait for the kernel to finish the process.
  for (int i = 0; i < 500 && yasiyor(torun); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(yasiyor(torun));
  fs::remove_all(klasor);
}

// ---- The macOS back-end ----

struct Kayit {
  std::vector<std::string> argv;
  std::string girdi;
};

// Members are initialised in declaration order, so the two paths exist before the variables. They
// are destroyed in reverse and before the base class, so PATH is restored before DepoTesti deletes
// the folder it points into.
class SahteSecurity : public DepoTesti {
 protected:
  explicit SahteSecurity(std::optional<std::string> no_keyring = std::nullopt)
      : DepoTesti(ArkaUc::macos, std::move(no_keyring)),
        durum_(kok() / "security-durumu"),
        program_(kok() / "yol"),
        yol_("PATH", (kok() / "yol").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")),
        dizin_("SAHTE_SECURITY_DIZIN", durum_.string()),
        mod_("SAHTE_SECURITY_MOD", std::nullopt) {
    fs::create_directories(durum_);
    fs::create_directories(program_);
    fs::create_symlink(SAHTE_SECURITY, program_ / "security");
    test::security_suresi(30s);
  }
  // The time limit is shared by the whole program, so a test that shortens it must not pass that
  // on to the next.
  ~SahteSecurity() override { test::security_suresi(10s); }

  // Sets the variable directly; mod_ still puts back the value from before the test.
  void mod(const char* m) { ::setenv("SAHTE_SECURITY_MOD", m, 1); }

  // Without a log file the first getline fails and the list is empty, which is how tests see that
  // the tool was never run.
  std::vector<Kayit> kayitlar() const {
    std::vector<Kayit> sonuc;
    std::ifstream f(durum_ / "kayit.jsonl");
    for (std::string satir; std::getline(f, satir);) {
      const Json j = Json::parse(satir);
      sonuc.push_back({j["argv"].get<std::vector<std::string>>(), j["girdi"].get<std::string>()});
    }
    return sonuc;
  }

  Json ogeler() const {
    const auto metin = oku(durum_ / "ogeler.json");
    return metin ? Json::parse(*metin) : Json::array();
  }

  // Replaces the whole item file with one item, bypassing kasa_yaz, so a test can store text
  // exactly as given.
  void oge_koy(const std::string& parola) const {
    yaz(durum_ / "ogeler.json",
        Json::array({{{"servis", SERVIS()}, {"hesap", SUNUCU}, {"etiket", "x"}, {"parola", parola}}}).dump());
  }

 private:
  fs::path durum_, program_;
  OrtamDegiskeni yol_, dizin_, mod_;
};

TEST_F(SahteSecurity, YazmaGirdidenGiderVeGeriOkunur) {
  ASSERT_TRUE(macos::kasa_yaz(SUNUCU, "gizli-token"));

  // One save makes two runs: the add command, then a lookup that reads the item back, since the
  // exit status alone does not prove that it was stored.
  const auto k = kayitlar();
  ASSERT_EQ(k.size(), 2u);
  EXPECT_EQ(k[0].argv, std::vector<std::string>{"-i"});
  EXPECT_EQ(k[0].girdi, "add-generic-password -U -s \"" + SERVIS() + "\" -a \"" + SUNUCU +
                            "\" -l \"Vardelin oturumu\" -w \"gizli-token\"\n");
  EXPECT_EQ(k[1].argv, (std::vector<std::string>{"find-generic-password", "-s", SERVIS(), "-a", SUNUCU, "-w"}));
  // Arguments can be seen in the system's process list, so the token may appear only in the text
  // sent to standard input.
  for (const auto& kayit : k)
    for (const auto& a : kayit.argv) EXPECT_EQ(a.find("gizli-token"), std::string::npos) << a;

  EXPECT_EQ(
      ogeler(),
      Json::array(
          {{{"servis", SERVIS()}, {"hesap", SUNUCU}, {"etiket", "Vardelin oturumu"}, {"parola", "gizli-token"}}}));
}

TEST_F(SahteSecurity, TirnakVeOzelKarakterlerAktarilir) {
  // The add command is a line that the tool splits by itself, so quotes, backslashes and blanks
  // must survive quoting. "-w" must arrive as a value and not as an option.
  const std::string tokenler[] = {"a\"b", "a\\b\\", "a b\tc", "'tek'", "çğ€\U0001F600", "-w", "\\\"", "x\"; y"};
  for (const auto& t : tokenler) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(macos::kasa_yaz(SUNUCU, t));
    EXPECT_EQ(macos::kasa_oku(SUNUCU), t);
    EXPECT_EQ(ogeler().size(), 1u);  // the second save updated the item
  }
}

TEST_F(SahteSecurity, OkumaBosluklariKirpar) {
  // A zero-width space is not white space.
  const std::pair<std::string, std::string> durumlar[] = {
      {"abc", "abc"}, {" abc\t", "abc"},          {"\u00a0abc\u3000\u2028\u0085", "abc"},
      {"a b", "a b"}, {"\u200babc", "\u200babc"},
  };
  // The item holds the untrimmed text, so the trimming seen here is done by kasa_oku. Blanks
  // inside the token, as in "a b", stay.
  for (const auto& [kayitli, beklenen] : durumlar) {
    oge_koy(kayitli);
    EXPECT_EQ(macos::kasa_oku(SUNUCU), beklenen);
  }
}

TEST_F(SahteSecurity, OlmayanOgeOkunmazSilinmesiHataDegil) {
  EXPECT_EQ(macos::kasa_oku(SUNUCU), std::nullopt);
  EXPECT_NO_THROW(macos::kasa_sil(SUNUCU));
  oge_koy("t");
  macos::kasa_sil(SUNUCU);
  EXPECT_EQ(ogeler(), Json::array());
  EXPECT_EQ(kayitlar().back().argv,
            (std::vector<std::string>{"delete-generic-password", "-s", SERVIS(), "-a", SUNUCU}));
}

// A line end would let the rest of the text run as a command of its own.
TEST_F(SahteSecurity, SatirSonuIcerenDegerAraciCagirmaz) {
  EXPECT_FALSE(macos::kasa_yaz(SUNUCU, "t\ndelete-keychain x"));
  // The explicit length keeps the NUL and the "u"; built from the bare literal, the string would
  // end after "t".
  EXPECT_FALSE(macos::kasa_yaz(SUNUCU, std::string("t\0u", 3)));
  EXPECT_FALSE(macos::kasa_yaz("https://a\r.example", "t"));
  EXPECT_FALSE(macos::kasa_yaz(SUNUCU, std::string(5000, 't')));  // longer than the tool's line
  EXPECT_TRUE(kayitlar().empty());
}

TEST_F(SahteSecurity, AracHatalari) {
  // When the tool itself reports an error, nothing throws, unlike the hanging tool further down.
  mod("hata");
  EXPECT_FALSE(macos::kasa_yaz(SUNUCU, "t"));
  EXPECT_EQ(macos::kasa_oku(SUNUCU), std::nullopt);
  EXPECT_NO_THROW(macos::kasa_sil(SUNUCU));

  // Status 0 after a command that stored nothing is not a success.
  mod("sessiz_hata");
  EXPECT_FALSE(macos::kasa_yaz(SUNUCU, "t"));

  mod("asili");
  // Each of the three calls waits out the full limit, so it is cut from the fixture's 30 seconds.
  test::security_suresi(500ms);
  EXPECT_THROW(macos::kasa_yaz(SUNUCU, "t"), SurecHatasi);
  EXPECT_THROW(macos::kasa_oku(SUNUCU), SurecHatasi);
  EXPECT_THROW(macos::kasa_sil(SUNUCU), SurecHatasi);
}

TEST_F(SahteSecurity, AracYoksaHataVerir) {
  OrtamDegiskeni yol("PATH", (kok() / "bos").string());
  EXPECT_THROW(macos::kasa_yaz(SUNUCU, "t"), SurecHatasi);
  EXPECT_THROW(macos::kasa_oku(SUNUCU), SurecHatasi);
}

// The token store over this back-end.
TEST_F(SahteSecurity, DepoAnahtarZinciriniKullanir) {
  save_token(SUNUCU, "t1");
  save_token(SUNUCU, "t2");
  EXPECT_FALSE(fs::exists(TOKEN_FILE()));
  EXPECT_EQ(load_token(SUNUCU), "t2");
  clear_token(SUNUCU);
  EXPECT_EQ(ogeler(), Json::array());
  EXPECT_EQ(load_token(SUNUCU), std::nullopt);
}

TEST_F(SahteSecurity, AsiliAracDepoyuDosyayaDondurur) {
  mod("asili");
  test::security_suresi(500ms);
  // The back-end throws here, as AracHatalari shows; the store absorbs that and writes the file.
  // Loading and clearing meet the same hanging tool and must still reach the file.
  save_token(SUNUCU, "t");
  EXPECT_EQ(oku(TOKEN_FILE()), R"({"https://posta.vardelin.example": "t"})");
  EXPECT_EQ(load_token(SUNUCU), "t");
  clear_token(SUNUCU);
  EXPECT_FALSE(fs::exists(TOKEN_FILE()));
}

class KapaliSahteSecurity : public SahteSecurity {
 protected:
  // The "1" becomes VARDELIN_NO_KEYRING, set by the base class before the fixed values are read
  // again.
  KapaliSahteSecurity() : SahteSecurity("1") {}
};

TEST_F(KapaliSahteSecurity, AracHicCagrilmaz) {
  save_token(SUNUCU, "t");
  EXPECT_EQ(load_token(SUNUCU), "t");
  clear_token(SUNUCU);
  EXPECT_EQ(load_token(SUNUCU), std::nullopt);
  // Checked last so that it covers the save, both loads and the clear.
  EXPECT_TRUE(kayitlar().empty());
}

}  // namespace
}  // namespace vardelin::store::deneme
