#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::gobj {

guint bir_kez_sonra(guint ms, std::function<void()> fn) {
  return g_timeout_add_full(
      G_PRIORITY_DEFAULT, ms,
      [](gpointer veri) -> gboolean {
        (*static_cast<std::function<void()>*>(veri))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(fn)),
      [](gpointer veri) { delete static_cast<std::function<void()>*>(veri); });
}

}  // namespace vardelin::gobj
