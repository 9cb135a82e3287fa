#include "tests/ortak/dongu.hpp"

#include <glib.h>

namespace vardelin::test {

bool bekle_ki(const std::function<bool()>& kosul, int ms) {
  const gint64 son = g_get_monotonic_time() + gint64{ms} * 1000;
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

void dondur(int ms) { bekle_ki([] { return false; }, ms); }

}  // namespace vardelin::test
