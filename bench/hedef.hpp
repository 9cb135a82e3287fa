// One goal of the benchmarks, on a line of its own that bench/hepsi gathers:
// "goal: <what>: <value> <= <limit>: met" (or "NOT MET"). Every figure is a
// ratio or a count measured in the same run as its baseline.
#pragma once

#include <cstdio>

namespace vardelin::bench {

inline void hedef(const char* ne, double deger, double sinir) {
  std::printf("goal: %s: %.3f <= %.2f: %s\n", ne, deger, sinir, deger <= sinir ? "met" : "NOT MET");
  std::fflush(stdout);
}

}  // namespace vardelin::bench
