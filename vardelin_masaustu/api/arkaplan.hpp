// Background task runner: blocking work runs on a pool of four worker threads
// and its outcome comes back to the main loop as an idle callback. A callback
// never runs inside run_async, at most one of the two runs, once, and outcomes
// arrive in the order their tasks finished.
//
// Both callbacks are destroyed on the interface thread (the thread that runs
// the default main context and calls run_async), whichever of them runs, also
// when neither does: a callback may hold a widget reference, and a widget
// must not be released on a worker. The work itself and its captures are
// destroyed on the worker that ran it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "vardelin_masaustu/json.hpp"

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

// One task: its work, its callbacks and, once the work has run, its outcome.
// Made on the interface thread; `calis` runs on a worker, `teslim_et` and the
// destructor on the interface thread again.
class Gorev {
 public:
  virtual ~Gorev() = default;
  // Runs the work, keeps its outcome and destroys the work.
  virtual void calis() = 0;
  // Whether there is a callback, that is, whether the task must come back.
  virtual bool geri_var() const = 0;
  // Calls the callback that the outcome asks for, if it is there.
  virtual void teslim_et() = 0;
};

// Queues a task on the pool. After arkaplan_bitir nothing is queued: the task
// is destroyed on the spot, unrun.
void havuza_at(std::unique_ptr<Gorev> gorev);
void hata_satiri(const Hata& h);

template <class F, class R>
class GorevT final : public Gorev {
 public:
  GorevT(F is, typename TamamTuru<R>::type ok, HataFn fail)
      : is_(std::move(is)), ok_(std::move(ok)), fail_(std::move(fail)) {}

  void calis() override {
    try {
      if constexpr (std::is_void_v<R>) {
        (*is_)();
        sonuc_.template emplace<1>();
      } else {
        sonuc_.template emplace<1>((*is_)());
      }
    } catch (...) {
      sonuc_.template emplace<2>(Hata::yakala(std::current_exception()));
      if (!fail_) hata_satiri(std::get<2>(sonuc_));
    }
    is_.reset();
  }

  bool geri_var() const override { return static_cast<bool>(ok_) || static_cast<bool>(fail_); }

  void teslim_et() override {
    if (sonuc_.index() == 2) {
      if (fail_) fail_(std::get<2>(sonuc_));
    } else if (sonuc_.index() == 1 && ok_) {
      if constexpr (std::is_void_v<R>) {
        ok_();
      } else {
        ok_(std::move(std::get<1>(sonuc_)));
      }
    }
  }

 private:
  using Deger = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
  std::optional<F> is_;
  typename TamamTuru<R>::type ok_;
  HataFn fail_;
  std::variant<std::monostate, Deger, Hata> sonuc_;  // nothing yet, the value, the failure
};

}  // namespace detail

template <class F>
void run_async(F is_, typename TamamTuru<std::invoke_result_t<F&>>::type ok = {}, HataFn fail = {}) {
  using R = std::invoke_result_t<F&>;
  detail::havuza_at(std::make_unique<detail::GorevT<F, R>>(std::move(is_), std::move(ok), std::move(fail)));
}

// Called once, on the interface thread, when the application's run has ended:
// outcomes are no longer delivered, and the call waits for tasks already
// running or queued. The main loop may never run again after it, so the call
// itself destroys, unrun, every callback that was still to be delivered. A
// task started after it is not run; its callbacks are destroyed at once.
void arkaplan_bitir();

}  // namespace vardelin::api
