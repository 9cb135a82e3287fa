// vardelin-depo-doldur ACCOUNT FOLDER COUNT [BODY_BYTES]: writes COUNT
// made-up messages (newest first, ids 0 to COUNT-1) as FOLDER's listing into
// ACCOUNT's local mail store in the user's data folder ($XDG_DATA_HOME), with
// a full message of about BODY_BYTES for each when given, the way the client
// stores what the service gave. The store's other folders are left as they
// are.
#include <glib.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/depo/depo.hpp"

namespace {

bool sayi_oku(const char* s, std::size_t& n) {
  char* son = nullptr;
  const unsigned long long d = std::strtoull(s, &son, 10);
  if (!*s || *son || s[0] == '-') return false;
  n = static_cast<std::size_t>(d);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t sayi = 0, govde = 0;
  if (argc < 4 || argc > 5 || !sayi_oku(argv[3], sayi) || (argc == 5 && !sayi_oku(argv[4], govde))) {
    std::cerr << "usage: vardelin-depo-doldur ACCOUNT FOLDER COUNT [BODY_BYTES]\n";
    return 2;
  }
  int sonuc = 0;
  {
    auto d = vardelin::depo::Depo::ac(argv[1]);
    if (!d->acik()) {
      std::cerr << "vardelin-depo-doldur: the store cannot be written: " << d->yol().string() << "\n";
      return 1;
    }
    vardelin::depo::test::doldur(*d, argv[2], sayi, govde);
    if (d->yazamiyor()) {
      std::cerr << "vardelin-depo-doldur: the disk refused a write\n";
      sonuc = 1;
    }
    // Closed once its own first task (the page check) is done.
    bool bitti = false;
    d->is([](vardelin::depo::Depo&) {}, [&] { bitti = true; });
    d.reset();
    while (!bitti) g_main_context_iteration(nullptr, TRUE);
  }
  vardelin::api::arkaplan_bitir();
  return sonuc;
}
