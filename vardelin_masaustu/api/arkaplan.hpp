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

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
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
  bool istek_gitti = false;  // ApiError: no answer, but the whole request went out
  bool durduruldu = false;   // stopped at the user's request (Durduruldu)

  static Hata yakala(std::exception_ptr e);
  bool oturum_bitti() const { return api_hatasi && status == 401; }
  // No answer came at all: no connection, or none in time.
  bool cevap_yok() const { return api_hatasi && status == 0; }
  // The service refused the session.
  bool reddedildi() const { return api_hatasi && (status == 401 || status == 403); }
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

// How far one transfer has come: bytes of the request body written and of
// the answer body read; a total is 0 while it is not known.
struct Ilerleme {
  std::uint64_t gonderilen = 0, gonderilecek = 0;
  std::uint64_t alinan = 0, alinacak = 0;
  bool operator==(const Ilerleme&) const = default;
};
using IlerlemeFn = std::function<void(const Ilerleme&)>;

namespace detail {
template <class F, class R>
class GorevT;
}

// The link between one long task and the screen that started it: progress
// goes from the worker to the interface thread, a stop request the other
// way. Made with std::make_shared and given to one run_async; the work keeps
// a copy. It holds no callback, so any thread may drop the last reference.
class Takip : public std::enable_shared_from_this<Takip> {
 public:
  // A screen cannot show more than a few changes a second.
  static constexpr std::chrono::milliseconds ARALIK{200};

  // Any thread: asks the work to stop; a transfer sees it at its next
  // progress call.
  void durdur() { durdur_ = true; }
  bool durdurulsun() const { return durdur_; }

  // Worker: the transfer's state now. It reaches the task's progress
  // callback at most once per ARALIK, the latest state each time; `hemen`
  // sends it without waiting (a point the screen must show at once). Nothing
  // is delivered once the task's outcome has been.
  void bildir(const Ilerleme& i, bool hemen = false);

 private:
  template <class F, class R>
  friend class detail::GorevT;
  static int teslim(void* veri);

  std::atomic<bool> durdur_{false};
  std::mutex kilit_;
  Ilerleme son_, gonderilen_;
  bool bekliyor_ = false;  // a delivery is queued on the main loop
  bool hic_gonderilmedi_ = true;
  std::chrono::steady_clock::time_point son_zaman_{};
  const IlerlemeFn* hedef_ = nullptr;  // interface thread only; cleared with the task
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
  GorevT(F is, typename TamamTuru<R>::type ok, HataFn fail, std::shared_ptr<Takip> takip = {}, IlerlemeFn ilerleme = {})
      : is_(std::move(is)),
        ok_(std::move(ok)),
        fail_(std::move(fail)),
        takip_(std::move(takip)),
        ilerleme_(std::move(ilerleme)) {
    if (takip_ && ilerleme_) takip_->hedef_ = &ilerleme_;
  }
  ~GorevT() override { ayril(); }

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

  // A progress callback, too, must be destroyed on the interface thread.
  bool geri_var() const override {
    return static_cast<bool>(ok_) || static_cast<bool>(fail_) || static_cast<bool>(ilerleme_);
  }

  void teslim_et() override {
    ayril();  // no progress after the outcome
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
  void ayril() {
    if (takip_ && takip_->hedef_ == &ilerleme_) takip_->hedef_ = nullptr;
  }

  std::optional<F> is_;
  typename TamamTuru<R>::type ok_;
  HataFn fail_;
  std::shared_ptr<Takip> takip_;
  IlerlemeFn ilerleme_;
  std::variant<std::monostate, Deger, Hata> sonuc_;  // nothing yet, the value, the failure
};

}  // namespace detail

template <class F>
void run_async(F is_, typename TamamTuru<std::invoke_result_t<F&>>::type ok = {}, HataFn fail = {}) {
  using R = std::invoke_result_t<F&>;
  detail::havuza_at(std::make_unique<detail::GorevT<F, R>>(std::move(is_), std::move(ok), std::move(fail)));
}

// The same with progress: `ilerleme` runs on the interface thread with the
// states that the work reports through `takip` (which the work captures
// itself), until the outcome is delivered. Destroyed like the other callbacks.
template <class F>
void run_async(std::shared_ptr<Takip> takip, IlerlemeFn ilerleme, F is_,
               typename TamamTuru<std::invoke_result_t<F&>>::type ok = {}, HataFn fail = {}) {
  using R = std::invoke_result_t<F&>;
  detail::havuza_at(std::make_unique<detail::GorevT<F, R>>(std::move(is_), std::move(ok), std::move(fail),
                                                           std::move(takip), std::move(ilerleme)));
}

// Called once, on the interface thread, when the application's run has ended:
// outcomes are no longer delivered, and the call waits for tasks already
// running or queued. The main loop may never run again after it, so the call
// itself destroys, unrun, every callback that was still to be delivered. A
// task started after it is not run; its callbacks are destroyed at once.
void arkaplan_bitir();

// A serial queue on a thread of its own, for work that must not wait behind
// the pool's service calls nor run two at a time (a database connection):
// tasks run one after the other in the order given, and their outcomes come
// back to the main loop exactly like run_async's, through the same delivery.
// arkaplan_bitir waits for every queue's work as it does for the pool's.
class SiraliKuyruk {
 public:
  SiraliKuyruk();
  // Work already queued still runs. The destructor waits for it, unless it
  // runs on the queue's own thread (the last owner was a task's capture):
  // then arkaplan_bitir does.
  ~SiraliKuyruk();
  SiraliKuyruk(const SiraliKuyruk&) = delete;
  SiraliKuyruk& operator=(const SiraliKuyruk&) = delete;

  // From the interface thread. After arkaplan_bitir the task is destroyed
  // here, unrun.
  void at(std::unique_ptr<detail::Gorev> gorev);

  struct Ic;

 private:
  std::shared_ptr<Ic> ic_;
};

namespace detail {
// Hands a task to the main loop's delivery as it is: one that has run gets
// its callback called there; one that has not is only destroyed there (a
// callback that must be released on the interface thread).
void teslime_ver(std::unique_ptr<Gorev> gorev);
}  // namespace detail

}  // namespace vardelin::api
