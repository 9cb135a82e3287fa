#include "vardelin_masaustu/api/arkaplan.hpp"

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "vardelin_masaustu/api/hata.hpp"

namespace vardelin::api {

Hata Hata::yakala(std::exception_ptr e) {
  Hata h;
  h.istisna = e;
  try {
    std::rethrow_exception(e);
  } catch (const ApiError& a) {
    h.mesaj = a.what();
    h.api_hatasi = true;
    h.status = a.status;
    h.veri = a.veri;
  } catch (const std::exception& x) {
    h.mesaj = x.what();
  } catch (...) {
    h.mesaj = "Bilinmeyen bir hata oluştu.";
  }
  return h;
}

namespace {

constexpr std::size_t ISCI_SAYISI = 4;

// Set when the run has ended: late outcomes are dropped.
std::atomic<bool> teslim_kapali{false};

// One pool per process. Workers start as tasks arrive, up to four; further
// tasks wait in one first-in first-out queue.
class Havuz {
 public:
  ~Havuz() { bitir(); }

  void at(std::function<std::function<void()>()> is_) {
    std::lock_guard kilit(mutex_);
    kuyruk_.push_back(std::move(is_));
    if (kuyruk_.size() > bos_isci_ && isciler_.size() < ISCI_SAYISI) {
      isciler_.emplace_back([this] { calis(); });
    } else {
      kosul_.notify_one();
    }
  }

  void bitir() {
    {
      std::lock_guard kilit(mutex_);
      if (kapandi_) return;
      kapandi_ = true;
    }
    kosul_.notify_all();
    for (auto& t : isciler_) t.join();
    isciler_.clear();
  }

 private:
  void calis() {
    std::unique_lock kilit(mutex_);
    for (;;) {
      ++bos_isci_;
      kosul_.wait(kilit, [this] { return kapandi_ || !kuyruk_.empty(); });
      --bos_isci_;
      if (kuyruk_.empty()) return;  // closing and nothing left to run
      auto is_ = std::move(kuyruk_.front());
      kuyruk_.pop_front();
      kilit.unlock();
      teslim_et(is_());
      kilit.lock();
    }
  }

  static void teslim_et(std::function<void()> geri) {
    if (!geri || teslim_kapali.load()) return;
    auto* kutu = new std::function<void()>(std::move(geri));
    // Runs once on the main loop and removes itself. The priority is above
    // redrawing: at the default idle priority a spinner that animates (and so
    // redraws every frame on a slow renderer) starves delivery for good.
    // Pending input still goes first.
    g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer veri) -> gboolean {
          auto* fn = static_cast<std::function<void()>*>(veri);
          if (teslim_kapali.load()) return G_SOURCE_REMOVE;
          try {
            (*fn)();
          } catch (const std::exception& e) {
            std::cerr << "Vardelin: geri çağrıda hata: " << e.what() << std::endl;
          } catch (...) {
            std::cerr << "Vardelin: geri çağrıda bilinmeyen hata" << std::endl;
          }
          return G_SOURCE_REMOVE;
        },
        kutu, [](gpointer veri) { delete static_cast<std::function<void()>*>(veri); });
  }

  std::mutex mutex_;
  std::condition_variable kosul_;
  std::deque<std::function<std::function<void()>()>> kuyruk_;
  std::vector<std::thread> isciler_;
  std::size_t bos_isci_ = 0;
  bool kapandi_ = false;
};

Havuz& havuz() {
  static Havuz h;
  return h;
}

}  // namespace

namespace detail {

void havuza_at(std::function<std::function<void()>()> is_) { havuz().at(std::move(is_)); }

void hata_satiri(const Hata& h) {
  // One write so that lines of concurrent tasks do not interleave.
  const std::string satir = "async hata: " + h.mesaj + "\n";
  std::fwrite(satir.data(), 1, satir.size(), stdout);
  std::fflush(stdout);
}

}  // namespace detail

void arkaplan_bitir() {
  teslim_kapali = true;
  havuz().bitir();
}

}  // namespace vardelin::api
