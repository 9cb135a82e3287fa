/*
 * Caps glibc's malloc arenas and trims its heaps from a low-priority idle callback; with another C
 * library both functions do nothing.
 */
#include "vardelin_masaustu/app/bellek.hpp"

#include <glib.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vardelin::app {

void yigin_ayari() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 2);
#endif
}

void bellegi_birak() {
#if defined(__GLIBC__)
  static guint bekleyen = 0;  // interface thread only
  if (bekleyen) return;
  bekleyen = g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer) -> gboolean {
        // Cleared so that a later call can queue a new trim.
        bekleyen = 0;
        malloc_trim(0);
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
#endif
}

}  // namespace vardelin::app
