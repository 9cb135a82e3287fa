#include "vardelin_masaustu/api/arkaplan.hpp"

#include <glib.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "vardelin_masaustu/api/hata.hpp"
#include "vardelin_masaustu/gobj.hpp"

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
    h.istek_gitti = a.istek_gitti;
  } catch (const Durduruldu& d) {
    h.mesaj = d.what();
    h.durduruldu = true;
  } catch (const std::exception& x) {
    h.mesaj = x.what();
  } catch (...) {
    h.mesaj = "Bilinmeyen bir hata oluştu.";
  }
  return h;
}

void Takip::bildir(const Ilerleme& i, bool hemen) {
  const auto simdi = std::chrono::steady_clock::now();
  {
    std::lock_guard k(kilit_);
    son_ = i;
    if (bekliyor_) return;  // the queued delivery takes the latest state
    if (!hic_gonderilmedi_ && i == gonderilen_) return;
    if (!hemen && !hic_gonderilmedi_ && simdi - son_zaman_ < ARALIK) return;
    bekliyor_ = true;
    hic_gonderilmedi_ = false;
    son_zaman_ = simdi;
  }
  GSource* k = g_idle_source_new();
  g_source_set_priority(k, G_PRIORITY_HIGH_IDLE);
  g_source_set_callback(k, reinterpret_cast<GSourceFunc>(&Takip::teslim),
                        new std::shared_ptr<Takip>(shared_from_this()),
                        [](gpointer v) { delete static_cast<std::shared_ptr<Takip>*>(v); });
  g_source_attach(k, nullptr);
  g_source_unref(k);
}

int Takip::teslim(void* veri) {
  Takip& t = **static_cast<std::shared_ptr<Takip>*>(veri);
  Ilerleme i;
  {
    std::lock_guard k(t.kilit_);
    t.bekliyor_ = false;
    i = t.son_;
    t.gonderilen_ = i;
  }
  if (t.hedef_ && *t.hedef_) {
    try {
      (*t.hedef_)(i);
    } catch (...) {
      gobj::kacan_hata();
    }
  }
  return G_SOURCE_REMOVE;
}

namespace {

using detail::Gorev;
using GorevPtr = std::unique_ptr<Gorev>;

constexpr std::size_t ISCI_SAYISI = 4;

// Finished tasks on their way to the main loop, first in first out. One idle
// source hands them over one per main-loop iteration, so pending input still
// goes between two callbacks (and a main loop nested in a callback gets the
// next ones). Its priority is above redrawing: at the default
// idle priority a spinner that animates (and so redraws every frame on a slow
// renderer) starves delivery for good.
class Teslim {
 public:
  ~Teslim() { bosalt(); }

  // From a worker. After `kapat` the task is kept for `bosalt` instead.
  void ekle(GorevPtr g) {
    std::lock_guard kilit(mutex_);
    kuyruk_.push_back(std::move(g));
    if (kapali_ || kaynak_ != 0) return;
    GSource* k = g_idle_source_new();
    g_source_set_priority(k, G_PRIORITY_HIGH_IDLE);
    g_source_set_callback(k, &Teslim::dagit, this, nullptr);
    // A callback that runs a nested main loop still lets later outcomes in.
    g_source_set_can_recurse(k, TRUE);
    kaynak_ = g_source_attach(k, nullptr);
    g_source_unref(k);
  }

  void kapat() {
    std::lock_guard kilit(mutex_);
    kapali_ = true;
  }

  // On the interface thread once the workers are done: what was never
  // delivered is destroyed here, unrun, because the main loop may not run
  // again. Destroyed outside the lock: a destructor may start a task.
  void bosalt() {
    std::deque<GorevPtr> kalan;
    {
      std::lock_guard kilit(mutex_);
      kalan.swap(kuyruk_);
      if (kaynak_ != 0) g_source_remove(kaynak_);
      kaynak_ = 0;
    }
    kalan.clear();
  }

 private:
  static gboolean dagit(gpointer veri) {
    auto* t = static_cast<Teslim*>(veri);
    // A nested run of this source may have removed it and a worker may have
    // added the next one: only the source's own id is cleared.
    const guint ben = g_source_get_id(g_main_current_source());
    auto bitti = [t, ben] {
      if (t->kaynak_ == ben) t->kaynak_ = 0;
      return G_SOURCE_REMOVE;
    };
    GorevPtr g;
    {
      std::lock_guard kilit(t->mutex_);
      if (t->kapali_ || t->kuyruk_.empty()) return bitti();
      g = std::move(t->kuyruk_.front());
      t->kuyruk_.pop_front();
    }
    try {
      g->teslim_et();
    } catch (...) {
      gobj::kacan_hata();
    }
    g.reset();
    std::lock_guard kilit(t->mutex_);
    if (t->kapali_ || t->kuyruk_.empty()) return bitti();
    return G_SOURCE_CONTINUE;
  }

  std::mutex mutex_;
  std::deque<GorevPtr> kuyruk_;
  guint kaynak_ = 0;
  bool kapali_ = false;
};

// One pool per process. Workers start as tasks arrive, up to four; further
// tasks wait in one first-in first-out queue.
class Havuz {
 public:
  explicit Havuz(Teslim& teslim) : teslim_(teslim) {}
  ~Havuz() { bitir(); }

  // Gives the task back when the pool is closed.
  GorevPtr at(GorevPtr g) {
    std::lock_guard kilit(mutex_);
    if (kapandi_) return g;
    kuyruk_.push_back(std::move(g));
    if (kuyruk_.size() > bos_isci_ && isciler_.size() < ISCI_SAYISI) {
      isciler_.emplace_back([this] { calis(); });
    } else {
      kosul_.notify_one();
    }
    return nullptr;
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
      GorevPtr g = std::move(kuyruk_.front());
      kuyruk_.pop_front();
      kilit.unlock();
      g->calis();
      // Without callbacks only the work's outcome is left, made here.
      if (g->geri_var()) teslim_.ekle(std::move(g));
      g.reset();
      kilit.lock();
    }
  }

  Teslim& teslim_;
  std::mutex mutex_;
  std::condition_variable kosul_;
  std::deque<GorevPtr> kuyruk_;
  std::vector<std::thread> isciler_;
  std::size_t bos_isci_ = 0;
  bool kapandi_ = false;
};

}  // namespace

struct SiraliKuyruk::Ic {
  std::mutex mutex;
  std::condition_variable kosul;
  std::deque<GorevPtr> kuyruk;
  bool kapali = false;
  std::thread is_parcacigi;
};

namespace {

// Every serial queue that may still have work, so that arkaplan_bitir can
// wait for it.
class Kuyruklar {
 public:
  // Without arkaplan_bitir (a program that never ran the toolkit): the
  // queues still open end here, their work done, before the delivery that
  // their threads hand outcomes to is destroyed.
  ~Kuyruklar() { bitir(); }

  // False after bitir: the queue is closed from the start.
  bool ekle(const std::shared_ptr<SiraliKuyruk::Ic>& k) {
    std::lock_guard kilit(mutex_);
    if (bitti_) return false;
    liste_.push_back(k);
    return true;
  }

  void cikar(const SiraliKuyruk::Ic* k) {
    std::lock_guard kilit(mutex_);
    std::erase_if(liste_, [k](const auto& x) { return x.get() == k; });
  }

  void bitir() {
    std::vector<std::shared_ptr<SiraliKuyruk::Ic>> hepsi;
    {
      std::lock_guard kilit(mutex_);
      bitti_ = true;
      hepsi.swap(liste_);
    }
    for (auto& k : hepsi) {
      {
        std::lock_guard kilit(k->mutex);
        k->kapali = true;
      }
      k->kosul.notify_all();
      if (k->is_parcacigi.joinable() && k->is_parcacigi.get_id() != std::this_thread::get_id()) k->is_parcacigi.join();
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<SiraliKuyruk::Ic>> liste_;
  bool bitti_ = false;
};

// The delivery outlives the pool and the serial queues: they are destroyed,
// and their threads joined, first.
struct Arkaplan {
  Teslim teslim;
  Havuz havuz{teslim};
  Kuyruklar kuyruklar;
};

Arkaplan& arkaplan() {
  static Arkaplan a;
  return a;
}

}  // namespace

namespace detail {

void havuza_at(std::unique_ptr<Gorev> gorev) {
  // A refused task is destroyed here, on the caller's thread.
  arkaplan().havuz.at(std::move(gorev));
}

void teslime_ver(std::unique_ptr<Gorev> gorev) { arkaplan().teslim.ekle(std::move(gorev)); }

void hata_satiri(const Hata& h) {
  // One write so that lines of concurrent tasks do not interleave.
  const std::string satir = "async hata: " + h.mesaj + "\n";
  std::fwrite(satir.data(), 1, satir.size(), stdout);
  std::fflush(stdout);
}

}  // namespace detail

void arkaplan_bitir() {
  Arkaplan& a = arkaplan();
  a.teslim.kapat();
  a.havuz.bitir();
  a.kuyruklar.bitir();
  a.teslim.bosalt();
}

SiraliKuyruk::SiraliKuyruk() : ic_(std::make_shared<Ic>()) {
  if (!arkaplan().kuyruklar.ekle(ic_)) {
    ic_->kapali = true;
    return;
  }
  ic_->is_parcacigi = std::thread([ic = ic_] {
    Teslim& teslim = arkaplan().teslim;
    std::unique_lock kilit(ic->mutex);
    for (;;) {
      ic->kosul.wait(kilit, [&] { return ic->kapali || !ic->kuyruk.empty(); });
      if (ic->kuyruk.empty()) return;  // closed and nothing left to run
      GorevPtr g = std::move(ic->kuyruk.front());
      ic->kuyruk.pop_front();
      kilit.unlock();
      g->calis();
      if (g->geri_var()) teslim.ekle(std::move(g));
      g.reset();
      kilit.lock();
    }
  });
}

SiraliKuyruk::~SiraliKuyruk() {
  {
    std::lock_guard kilit(ic_->mutex);
    ic_->kapali = true;
  }
  ic_->kosul.notify_all();
  if (!ic_->is_parcacigi.joinable() || ic_->is_parcacigi.get_id() == std::this_thread::get_id()) return;
  ic_->is_parcacigi.join();
  arkaplan().kuyruklar.cikar(ic_.get());
}

void SiraliKuyruk::at(std::unique_ptr<detail::Gorev> gorev) {
  {
    std::lock_guard kilit(ic_->mutex);
    if (!ic_->kapali) {
      ic_->kuyruk.push_back(std::move(gorev));
      ic_->kosul.notify_one();
      return;
    }
  }
  gorev.reset();  // refused: destroyed on the caller's thread, outside the lock
}

}  // namespace vardelin::api
