// Start-up benchmark: time from starting the program to its first drawn frame,
// and resident memory at that moment, for the client and for a bare libadwaita
// window (the floor), measured alternately in the same run. Prints medians and
// the two ratios; it asserts nothing.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/app/olcum.hpp"

using vardelin::bench::olc;
using vardelin::bench::Olcum;
using vardelin::bench::orta;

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
  std::printf("resident memory at first frame: vardelin %.1f MB, bare window %.1f MB, ratio %.2f (goal <= 1.2)\n", vr,
              cr, vr / cr);
  return 0;
}
