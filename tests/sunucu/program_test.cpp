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

TEST(Program, HataliKullanimSifirdanFarkliBiter) {
  for (std::vector<std::string> a : {std::vector<std::string>{"--bilinmeyen"}, {"--port"},
                                     {"--port", "0", "--veri", "/yok/boyle.json"},
                                     {"--port", "0", "--yenileme", "yok@ornek.example:/dev/null"}}) {
    Program p(a);
    // An empty result means that standard output closed with nothing printed, so no start line
    // came before the failure.
    EXPECT_EQ(p.satir(), "") << a[0];
    EXPECT_NE(p.bekle(), 0) << a[0];
  }
}

}  // namespace
}  // namespace vardelin::sunucu::test
