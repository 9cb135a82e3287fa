/*
 * Holds the two non-template helpers of the layer: the report for exceptions caught at the C
 * boundary and the one-shot timer that uses it.
 */
#include "vardelin_masaustu/gobj.hpp"

#include <cstdio>
#include <exception>
#include <string>

namespace vardelin::gobj {

// Rethrows to learn the type, which needs an exception being handled; outside a catch block that
// would end the program.
void kacan_hata() noexcept {
  std::string satir = "Vardelin: geri çağrıda ";
  try {
    throw;
  } catch (const std::exception& e) {
    satir += std::string("hata: ") + e.what();
  } catch (...) {
    satir += "bilinmeyen hata";
  }
  satir += '\n';
  std::fwrite(satir.data(), 1, satir.size(), stderr);
  std::fflush(stderr);
}

guint bir_kez_sonra(guint ms, std::function<void()> fn) {
  // The destroy callback frees the copy of fn whether the timer fires or is removed early.
  return g_timeout_add_full(
      G_PRIORITY_DEFAULT, ms,
      [](gpointer veri) -> gboolean {
        try {
          (*static_cast<std::function<void()>*>(veri))();
        } catch (...) {
          kacan_hata();
        }
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(fn)),
      [](gpointer veri) { delete static_cast<std::function<void()>*>(veri); });
}

}  // namespace vardelin::gobj
