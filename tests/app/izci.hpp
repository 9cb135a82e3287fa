// A callback capture that notes where its copies are destroyed: the runner
// must destroy every callback on the interface thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vardelin::test {

struct IzKaydi {
  std::thread::id arayuz = std::this_thread::get_id();
  std::atomic<int> canli{0};  // copies alive
  std::atomic<int> cagri{0};  // calls of the callback
  std::mutex m;
  std::vector<std::thread::id> yabanci;  // threads other than `arayuz` that destroyed one

  bool hepsi_gitti() const { return canli.load() == 0; }
  std::size_t yabanci_sayisi() {
    std::lock_guard k(m);
    return yabanci.size();
  }
};

class Izci {
 public:
  explicit Izci(std::shared_ptr<IzKaydi> k) : k_(std::move(k)) { ++k_->canli; }
  Izci(const Izci& o) : k_(o.k_) { ++k_->canli; }
  Izci(Izci&& o) noexcept : k_(std::move(o.k_)) {}
  Izci& operator=(const Izci&) = delete;
  Izci& operator=(Izci&&) = delete;
  ~Izci() {
    if (!k_) return;  // moved from
    if (std::this_thread::get_id() != k_->arayuz) {
      std::lock_guard k(k_->m);
      k_->yabanci.push_back(std::this_thread::get_id());
    }
    --k_->canli;
  }
  void cagrildi() const { ++k_->cagri; }

 private:
  std::shared_ptr<IzKaydi> k_;
};

}  // namespace vardelin::test
