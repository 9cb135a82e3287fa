// The program's command line, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Sonuc {
  int durum;
  std::string cikti, hata;
};

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string tirnakla(const std::string& s) {
  std::string t = "'";
  for (char c : s) t += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return t + "'";
}

// Runs the program with `args`; standard output and error go to files.
Sonuc calistir(const std::vector<std::string>& args) {
  const fs::path d = fs::temp_directory_path() / ("komut-" + std::to_string(::getpid()));
  fs::create_directories(d);
  // A program that never ends fails its test with what it printed, rather
  // than holding the whole run until CTest's own limit.
  std::string komut = "timeout -k 10 120 " + tirnakla(VARDELIN_PROGRAMI);
  for (const auto& a : args) komut += " " + tirnakla(a);
  komut += " >" + tirnakla((d / "out").string()) + " 2>" + tirnakla((d / "err").string());
  const int ham = std::system(komut.c_str());
  return {WIFEXITED(ham) ? WEXITSTATUS(ham) : -1, oku(d / "out"), oku(d / "err")};
}

const std::regex SURUM_SATIRI(
    R"(Vardelin 2\.0\.0 · GTK [1-9][0-9]*\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*) · libadwaita [1-9][0-9]*\.(0|[1-9][0-9]*)\n)");

TEST(KomutSatiri, SurumHerYerdeKazanir) {
  const fs::path png = fs::temp_directory_path() / "surum-ile.png";
  const std::vector<std::vector<std::string>> durumlar = {
      {"--surum"},
      {"--ekran-goruntusu", png.string(), "--surum"},
      {"--surum", "--ekran-goruntusu", png.string()},
      {"--bilinmeyen", "baska", "--surum"},
      {"--version"},
      {"--ekran-goruntusu", png.string(), "--version"},
  };
  for (const auto& args : durumlar) {
    const Sonuc s = calistir(args);
    EXPECT_EQ(s.durum, 0);
    EXPECT_TRUE(std::regex_match(s.cikti, SURUM_SATIRI)) << s.cikti;
    EXPECT_FALSE(fs::exists(png));
    EXPECT_FALSE(fs::exists(png.string() + ".txt"));
  }
}

TEST(KomutSatiri, EkranGoruntusuYolsuzsaHataVerir) {
  const Sonuc s = calistir({"--ekran-goruntusu"});
  EXPECT_EQ(s.durum, 2);
  EXPECT_TRUE(s.cikti.empty());
  EXPECT_NE(s.hata.find("--ekran-goruntusu"), std::string::npos);
}

TEST(KomutSatiri, EkranGoruntusuPngVeSurumDosyasiYazar) {
  const fs::path png = fs::temp_directory_path() / "pencere.resim";
  fs::remove(png);
  const Sonuc s = calistir({"--ekran-goruntusu", png.string()});
  ASSERT_EQ(s.durum, 0) << "exit status (124: still running after 120 s) " << s.durum << ", stderr:\n" << s.hata;
  EXPECT_TRUE(std::regex_match(s.cikti, SURUM_SATIRI)) << s.cikti;
  const std::string resim = oku(png);
  ASSERT_GT(resim.size(), 1000u);
  EXPECT_EQ(resim.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // ".txt" goes after whatever extension the path has.
  EXPECT_EQ(oku(png.string() + ".txt"), s.cikti);
}

TEST(KomutSatiri, DigerArgumanlarUygulamayaGider) {
  // The two screenshot arguments are taken out; an unknown option still
  // reaches the application's own option handling, which refuses it.
  const fs::path png = fs::temp_directory_path() / "bilinmeyen.png";
  const Sonuc s = calistir({"--ekran-goruntusu", png.string(), "--bilinmeyen-secenek"});
  EXPECT_NE(s.durum, 0);
  EXPECT_NE(s.hata.find("bilinmeyen-secenek"), std::string::npos) << s.hata;
  EXPECT_EQ(s.hata.find("ekran-goruntusu"), std::string::npos) << s.hata;
}

TEST(KomutSatiri, YardimSecenekleriAnlatirVeTemizBiter) {
  // Help ends the process inside the run; a start already under way must
  // not be caught by the exit (it used to print a GLib critical about
  // invalid UTF-8 as the program's strings went). Run a few times: it was a
  // race, lost most of the time.
  for (const char* secenek : {"--help", "--help-all", "--help-all", "--help-all", "-h"}) {
    SCOPED_TRACE(secenek);
    const Sonuc s = calistir({secenek});
    EXPECT_EQ(s.durum, 0);
    EXPECT_NE(s.cikti.find("--surum"), std::string::npos) << s.cikti;
    EXPECT_NE(s.cikti.find("--version"), std::string::npos) << s.cikti;
    // The usage line names the mail link it opens; the screenshot mode is
    // a developer's and is not listed among the user's options.
    EXPECT_TRUE(std::regex_search(s.cikti, std::regex(R"(\n +vardelin \[[^\]\n]+\] \[mailto:ADRES…\]\n)"))) << s.cikti;
    EXPECT_EQ(s.cikti.find("ekran-goruntusu"), std::string::npos) << s.cikti;
    EXPECT_EQ(s.hata, "");
  }
}

}  // namespace
