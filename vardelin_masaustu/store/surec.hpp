// Running a helper program with text on its standard input, its output
// captured and a time limit (POSIX systems).
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace vardelin::store {

struct SurecSonucu {
  int durum = 0;           // exit status; minus the signal number when killed
  std::string cikti;       // standard output
  std::string hata_cikti;  // standard error
};

// A program that could not be started or did not finish in time.
class SurecHatasi : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs argumanlar[0], found through PATH, with the rest as its arguments,
// writes `girdi` to its standard input and closes it. After `sure` the
// program and everything it started in its process group are killed and
// SurecHatasi is thrown; so it is when the program cannot be started.
SurecSonucu surec_calistir(const std::vector<std::string>& argumanlar, const std::string& girdi,
                           std::chrono::milliseconds sure);

}  // namespace vardelin::store
