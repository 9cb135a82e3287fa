// The vardelin-sunucu program: start line, the refresh token file, signals.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/sunucu/ortak.hpp"

namespace vardelin::sunucu::test {
namespace {

// Starts the program with its output on a pipe; the first line it printed.
struct Program {
  // Above 0 only while there is a child to reap; bekle() resets it, so the destructor cannot
  // signal a process that is already gone.
  pid_t pid = -1;
  FILE* cikti = nullptr;

  explicit Program(std::vector<std::string> argumanlar) {
    int boru[2];
    if (pipe(boru) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(boru[1], STDOUT_FILENO);
      // Descriptor 1 now holds the write end, so both originals can go before the exec.
      close(boru[0]);
      close(boru[1]);
      std::vector<char*> argv{const_cast<char*>(VARDELIN_SUNUCU_PROGRAMI)};
      for (auto& a : argumanlar) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers copied
      // from the test process.
      _exit(127);
    }
    // The parent must drop its write end, or satir() would never see end of file from a child that
    // exits without printing.
    close(boru[1]);
    cikti = fdopen(boru[0], "r");
  }
  std::string satir() {
    std::array<char, 256> b{};
    // Blocks until a line or end of file; the newline stays in the result.
    if (!cikti || !std::fgets(b.data(), b.size(), cikti)) return {};
    return b.data();
  }
  // Exit status after SIGTERM, or -1 when it did not end normally.
  int bitir(int sinyal = SIGTERM) {
    if (pid > 0) kill(pid, sinyal);
    return bekle();
  }
  int bekle() {
    int durum = 0;
    if (pid <= 0 || waitpid(pid, &durum, 0) != pid) return -1;
    pid = -1;
    // Death by a signal gives -1, so a 0 from bitir() shows that the program handled the signal
    // and exited by itself.
    return WIFEXITED(durum) ? WEXITSTATUS(durum) : -1;
  }
  ~Program() {
    // Runs when a failed ASSERT left the child alive; SIGKILL cannot be ignored, so the wait ends.
    if (pid > 0) bitir(SIGKILL);
    if (cikti) std::fclose(cikti);
  }
};

TEST(Program, DinliyorSatiriVeYenilemeTokeni) {
  auto dosya = std::filesystem::temp_directory_path() / ("token-" + std::to_string(getpid()));
  Program p({"--port", "0", "--yenileme", DEMO + ":" + dosya.string()});
  std::string satir = p.satir();
  ASSERT_EQ(satir.rfind("dinliyor http://127.0.0.1:", 0), 0u) << satir;
  // Drops the 9 characters of "dinliyor " and the final newline: a line of 31 characters gives an
  // address of 21.
  std::string adres = satir.substr(9, satir.size() - 10);

  struct stat st {};
  // There is no wait here: the token file must be in place before the start line is printed.
  ASSERT_EQ(stat(dosya.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::stringstream ss;
  ss << std::ifstream(dosya).rdbuf();
  std::string token = ss.str();
  EXPECT_FALSE(token.empty());
  EXPECT_EQ(token.find('\n'), std::string::npos);

  auto r = httplib::Client(adres).Post("/tarvo/api/auth/refresh", {{"Authorization", "Bearer " + token}}, "", "");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(p.bitir(SIGTERM), 0);
  std::filesystem::remove(dosya);
}

TEST(Program, KesmeSinyaliyleTemizBiter) {
  Program p({"--port", "0", "--erisim-omru", "5", "--recaptcha", "x"});
  ASSERT_EQ(p.satir().rfind("dinliyor ", 0), 0u);
  EXPECT_EQ(p.bitir(SIGINT), 0);
}

// Runs `program` with `argumanlar` to its end (at most a minute); its exit
// status and what it wrote on standard error.
std::pair<int, std::string> sonuna_kadar(const std::string& program, std::vector<std::string> argumanlar) {
  int boru[2];
  if (pipe(boru) != 0) return {-1, ""};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(boru[1], STDERR_FILENO);
    close(boru[0]);
    close(boru[1]);
    // A program that goes on serving fails the test rather than holding it.
    std::string sinir = "60";
    std::vector<char*> argv{const_cast<char*>("timeout"), sinir.data(), const_cast<char*>(program.c_str())};
    for (auto& a : argumanlar) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(boru[1]);
  std::string hata;
  std::array<char, 512> b{};
  for (ssize_t n; (n = read(boru[0], b.data(), b.size())) > 0;) hata.append(b.data(), static_cast<std::size_t>(n));
  close(boru[0]);
  int durum = 0;
  waitpid(pid, &durum, 0);
  return {WIFEXITED(durum) ? WEXITSTATUS(durum) : -1, hata};
}

TEST(Program, PostaKutusuDosyasiYoksaHangiSecenegiSoyler) {
  // A copy of the program away from the build folder has no demo mailbox
  // beside it: it names the option that gives one, in Turkish, and no path
  // of the tree it was built in.
  namespace fs = std::filesystem;
  const fs::path klasor = fs::temp_directory_path() / ("sunucu-kopya-" + std::to_string(getpid()));
  fs::create_directories(klasor);
  const fs::path kopya = klasor / "vardelin-sunucu";
  fs::copy_file(VARDELIN_SUNUCU_PROGRAMI, kopya, fs::copy_options::overwrite_existing);
  const auto [durum, hata] = sonuna_kadar(kopya.string(), {"--port", "0"});
  EXPECT_EQ(durum, 1) << hata;
  EXPECT_NE(hata.find("--veri DOSYA"), std::string::npos) << hata;
  EXPECT_NE(hata.find("bulunamadı"), std::string::npos) << hata;
  EXPECT_EQ(hata.find(VARDELIN_KAYNAK_KLASORU), std::string::npos) << hata;

  // A mailbox file it cannot read is named, in Turkish.
  const auto [durum2, hata2] = sonuna_kadar(kopya.string(), {"--port", "0", "--veri", (klasor / "yok.json").string()});
  EXPECT_EQ(durum2, 1);
  EXPECT_NE(hata2.find("posta kutusu dosyası okunamadı: " + (klasor / "yok.json").string()), std::string::npos)
      << hata2;
  fs::remove_all(klasor);
}

TEST(Program, HataliKullanimSifirdanFarkliBiter) {
  for (std::vector<std::string> a : {std::vector<std::string>{"--bilinmeyen"},
                                     {"--port"},
                                     {"--port", "0", "--veri", "/yok/boyle.json"},
                                     {"--port", "0", "--yenileme", "yok@ornek.example:/dev/null"}}) {
    Program p(a);
    EXPECT_EQ(p.satir(), "") << a[0];
    EXPECT_NE(p.bekle(), 0) << a[0];
  }
}

}  // namespace
}  // namespace vardelin::sunucu::test
