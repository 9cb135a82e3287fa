// A row of the store's action queue or outbox that the screen knows before
// the store has written it: the store's thread writes it later and keeps
// its number then (0 when it was not kept). Both queues of the mailbox name
// their rows so.
#pragma once

#include <cstdint>
#include <exception>
#include <future>
#include <memory>

namespace vardelin::posta {

using DepoSatiri = std::shared_future<std::int64_t>;

// A row whose number is known already (read from the store).
inline DepoSatiri bilinen_satir(std::int64_t satir) {
  std::promise<std::int64_t> soz;
  soz.set_value(satir);
  return soz.get_future().share();
}

// A row still to be written: the writer keeps the number in the promise
// (set_value exactly once, 0 when the write failed).
struct YazilacakSatir {
  std::shared_ptr<std::promise<std::int64_t>> soz = std::make_shared<std::promise<std::int64_t>>();
  DepoSatiri satir = soz->get_future().share();
};

// The row's number once written; 0 when it was not kept or is unknown.
// Blocking: off the interface thread only.
inline std::int64_t satir_numarasi(const DepoSatiri& satir) {
  try {
    return satir.valid() ? satir.get() : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace vardelin::posta
