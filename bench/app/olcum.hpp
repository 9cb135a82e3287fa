// Start-up measurement shared by the start-up benchmarks: runs a program with
// the first-frame hook armed and reads back the time of its first frame (from
// the fork) and its resident memory then.
#pragma once

#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vardelin::bench {

struct Olcum {
  double ms;
  double mb;
  std::vector<std::string> kutuphaneler;  // the shared libraries mapped then
};

// `mod` is the value of VARDELIN_ILK_KARE: "1" for the first frame, "liste"
// for the first frame that shows the inbox list.
inline bool olc(const char* program, Olcum& o, const char* mod = "1") {
  std::fflush(stdout);  // nothing buffered is written twice by the child
  int boru[2];
  if (pipe(boru) != 0) return false;
  const gint64 basla = g_get_monotonic_time();
  const pid_t p = fork();
  if (p == 0) {
    dup2(boru[1], STDOUT_FILENO);
    close(boru[0]);
    setenv("VARDELIN_ILK_KARE", mod, 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(boru[1]);
  std::string cikti;
  char tampon[256];
  for (ssize_t n; (n = read(boru[0], tampon, sizeof tampon)) > 0;) cikti.append(tampon, static_cast<size_t>(n));
  close(boru[0]);
  int durum = 0;
  waitpid(p, &durum, 0);
  long long an = 0;
  long kb = 0;
  const auto yer = cikti.find("ilk-kare ");
  if (yer == std::string::npos || std::sscanf(cikti.c_str() + yer, "ilk-kare %lld %ld", &an, &kb) != 2) return false;
  o = {static_cast<double>(an - basla) / 1000.0, static_cast<double>(kb) / 1024.0, {}};
  for (std::size_t i = 0; (i = cikti.find("kutuphane ", i)) != std::string::npos && i < yer;) {
    const std::size_t son = cikti.find('\n', i);
    o.kutuphaneler.push_back(cikti.substr(i + 10, son - i - 10));
    i = son;
  }
  return true;
}

inline double orta(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace vardelin::bench
