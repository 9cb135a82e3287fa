// Start-up benchmark: time from starting the program to its first drawn frame,
// and resident memory at that moment, for the client and for a bare libadwaita
// window (the floor), measured alternately in the same run. Prints medians and
// the two ratios, and the shared libraries each has mapped at its first
// frame (those of the client that the bare window has not, by name); it
// asserts nothing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "bench/app/olcum.hpp"
#include "bench/hedef.hpp"

using vardelin::bench::hedef;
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
  const std::vector<std::string> v_kutuphane = o.kutuphaneler;
  olc(argv[2], o);
  const std::vector<std::string> c_kutuphane = o.kutuphaneler;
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
  const std::set<std::string> ciplak(c_kutuphane.begin(), c_kutuphane.end());
  std::string fazla;
  int yazim = 0;
  for (const std::string& k : v_kutuphane) {
    if (ciplak.count(k)) continue;
    const std::string ad = k.substr(k.rfind('/') + 1);
    fazla += " " + ad;
    // The compose dialog's spelling stack has no place on the start.
    for (const char* y : {"libspelling", "libgtksourceview", "libenchant", "libicudata", "libxmlb"})
      if (ad.rfind(y, 0) == 0) ++yazim;
  }
  std::printf("shared libraries mapped at the first frame: vardelin %zu, bare window %zu; vardelin's own:%s\n",
              v_kutuphane.size(), c_kutuphane.size(), fazla.c_str());
  // The table's start-up goals are those of GTK's Cairo renderer.
  const char* cizici = std::getenv("GSK_RENDERER");
  if (cizici && std::strcmp(cizici, "cairo") == 0) {
    hedef("start-up to first frame (cairo), of a bare window", vm / cm, 1.15);
    hedef("resident memory at first frame (cairo), of a bare window", vr / cr, 1.15);
    hedef("compose dialog's spelling libraries mapped at the first frame", yazim, 0);
  }
  return 0;
}
