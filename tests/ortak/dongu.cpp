#include "tests/ortak/dongu.hpp"

#include <glib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "vardelin_masaustu/api/arkaplan.hpp"

namespace vardelin::test {
namespace {

bool dongude_bekle(const std::function<bool()>& kosul, gint64 ms) {
  const gint64 son = g_get_monotonic_time() + ms * 1000;
  // A ticking source so that a blocking iteration wakes up to re-check. At
  // the lowest priority: when an iteration with the check takes longer than
  // the tick (a sanitizer build, a loaded machine) the tick is always due,
  // and at the default priority it would keep the program's idle sources
  // (finished background work is delivered from one) from ever running.
  const guint tik = g_timeout_add_full(
      G_PRIORITY_LOW, 5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
  bool oldu = kosul();
  while (!oldu && g_get_monotonic_time() < son) {
    g_main_context_iteration(nullptr, TRUE);
    oldu = kosul();
  }
  g_source_remove(tik);
  return oldu;
}

}  // namespace

int bekleme_kati() {
  static const int kat = [] {
    const char* s = g_getenv("VARDELIN_BEKLEME_KATI");
    const int k = s ? std::atoi(s) : 1;
    return k > 0 ? k : 1;
  }();
  return kat;
}

bool bekle_ki(const std::function<bool()>& kosul, int ms) {
  return dongude_bekle(kosul, gint64{ms} * bekleme_kati());
}

bool arkaplan_bosalsin(int ms) {
  // The runner has four workers taking tasks first in first out, and hands
  // outcomes over in the order the work finished. Once four markers run at
  // the same time, every worker has finished what it took before them, so
  // their outcomes come after all earlier ones.
  constexpr int ISCI = 4;
  struct Engel {
    std::mutex m;
    std::condition_variable c;
    int gelen = 0;
    bool birak = false;
  };
  auto e = std::make_shared<Engel>();
  auto teslim = std::make_shared<int>(0);
  for (int i = 0; i < ISCI; ++i)
    api::run_async(
        [e] {
          std::unique_lock k(e->m);
          ++e->gelen;
          e->c.notify_all();
          // Bounded, so that a task that never ends cannot keep the pool.
          e->c.wait_for(k, std::chrono::seconds(30), [&] { return e->gelen >= ISCI || e->birak; });
        },
        [teslim] { ++*teslim; });
  const bool oldu = bekle_ki([&] { return *teslim == ISCI; }, ms);
  if (!oldu) {
    std::lock_guard k(e->m);
    e->birak = true;
    e->c.notify_all();
  }
  return oldu;
}

}  // namespace vardelin::test
