#include "vardelin_masaustu/app/acilis.hpp"

#include <future>

#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::app {
namespace {

// Only the interface thread starts and takes the read.
std::future<std::optional<std::string>> onceden;

}  // namespace

void token_okumaya_basla() {
  if (onceden.valid()) return;
  onceden = std::async(std::launch::async, [] { return store::load_token(SUNUCU()); });
}

std::optional<std::string> token_al() {
  if (onceden.valid()) return onceden.get();
  return store::load_token(SUNUCU());
}

void token_okumasini_bekle() {
  if (onceden.valid()) onceden.wait();
}

}  // namespace vardelin::app
