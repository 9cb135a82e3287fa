// Background task runner: blocking work runs on a pool of four worker threads
// and its outcome comes back to the main loop as an idle callback. A callback
// never runs inside run_async, at most one of the two runs, once, and outcomes
// arrive in the order their tasks finished.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "vardelin_masaustu/api/json.hpp"

namespace vardelin::api {

// A task's failure as the interface sees it: the text to show, and whether it
// is an ApiError with which status.
struct Hata {
  std::exception_ptr istisna;
  std::string mesaj;
  bool api_hatasi = false;
  int status = 0;  // meaningful only for an ApiError
  Json veri = Json::object();

  static Hata yakala(std::exception_ptr e);
  bool oturum_bitti() const { return api_hatasi && status == 401; }
};

using HataFn = std::function<void(const Hata&)>;

template <class R>
struct TamamTuru {
  using type = std::function<void(R)>;
};
template <>
struct TamamTuru<void> {
  using type = std::function<void()>;
};

namespace detail {
// Queues work on the pool; the work returns the delivery to run on the main loop
// (or nothing when there is none).
void havuza_at(std::function<std::function<void()>()> is_);
void hata_satiri(const Hata& h);
}  // namespace detail

template <class F>
void run_async(F is_, typename TamamTuru<std::invoke_result_t<F&>>::type ok = {}, HataFn fail = {}) {
  using R = std::invoke_result_t<F&>;
  detail::havuza_at([is_ = std::move(is_), ok = std::move(ok),
                     fail = std::move(fail)]() mutable -> std::function<void()> {
    try {
      if constexpr (std::is_void_v<R>) {
        is_();
        if (!ok) return {};
        return [ok = std::move(ok)] { ok(); };
      } else {
        R sonuc = is_();
        if (!ok) return {};
        return [ok = std::move(ok), sonuc = std::move(sonuc)]() mutable { ok(std::move(sonuc)); };
      }
    } catch (...) {
      Hata h = Hata::yakala(std::current_exception());
      if (!fail) {
        detail::hata_satiri(h);
        return {};
      }
      return [fail = std::move(fail), h = std::move(h)] { fail(h); };
    }
  });
}

// Called once when the application's run has ended: outcomes are no longer
// delivered, and the call waits for tasks already running or queued.
void arkaplan_bitir();

}  // namespace vardelin::api
