#include "tests/ortak/dongu.hpp"

#include <glib.h>

#include <cstdlib>

namespace vardelin::test {
namespace {

bool dongude_bekle(const std::function<bool()>& kosul, gint64 ms) {
  const gint64 son = g_get_monotonic_time() + ms * 1000;
  // A ticking source so that a blocking iteration wakes up to re-check.
  const guint tik = g_timeout_add(5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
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

void dondur(int ms) { dongude_bekle([] { return false; }, ms); }

}  // namespace vardelin::test
