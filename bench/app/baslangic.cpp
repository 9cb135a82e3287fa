// Start-up benchmark: time from starting the program to its first drawn frame,
// and resident memory at that moment, for the client and for a bare libadwaita
// window (the floor), measured alternately in the same run. Prints medians and
// the two ratios; it asserts nothing.
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Olcum {
  double ms;
  double mb;
};

bool olc(const char* program, Olcum& o) {
  int boru[2];
  if (pipe(boru) != 0) return false;
  const gint64 basla = g_get_monotonic_time();
  const pid_t p = fork();
  if (p == 0) {
    dup2(boru[1], STDOUT_FILENO);
    close(boru[0]);
    setenv("VARDELIN_ILK_KARE", "1", 1);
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
  o = {static_cast<double>(an - basla) / 1000.0, static_cast<double>(kb) / 1024.0};
  return true;
}

double orta(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s VARDELIN BARE_WINDOW [ROUNDS]\n", argv[0]);
    return 2;
  }
  const int tur = argc > 3 ? std::atoi(argv[3]) : 9;
  std::vector<double> v_ms, v_mb, c_ms, c_mb;
  Olcum o{};
  olc(argv[1], o);  // warm the caches for both
  olc(argv[2], o);
  for (int i = 0; i < tur; ++i) {
    if (!olc(argv[1], o)) return std::fprintf(stderr, "vardelin drew no frame\n"), 1;
    v_ms.push_back(o.ms);
    v_mb.push_back(o.mb);
    if (!olc(argv[2], o)) return std::fprintf(stderr, "the bare window drew no frame\n"), 1;
    c_ms.push_back(o.ms);
    c_mb.push_back(o.mb);
  }
  const double vm = orta(v_ms), vr = orta(v_mb), cm = orta(c_ms), cr = orta(c_mb);
  std::printf("start-up to first frame: vardelin %.0f ms, bare libadwaita window %.0f ms, ratio %.2f (goal <= 1.2)\n",
              vm, cm, vm / cm);
  std::printf("resident memory at first frame: vardelin %.1f MB, bare window %.1f MB, ratio %.2f (goal <= 1.2)\n",
              vr, cr, vr / cr);
  return 0;
}
