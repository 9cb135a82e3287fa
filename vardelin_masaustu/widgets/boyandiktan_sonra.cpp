#include "vardelin_masaustu/widgets/boyandiktan_sonra.hpp"

#include <memory>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::widgets {
namespace {

constexpr const char* BOYANDI = "vardelin-boyandi";
// The longest a widget that is never drawn holds the work back.
constexpr guint EN_COK_MS = 1000;

struct Bekleme {
  gobj::ZayifRef<GtkWidget> w;
  std::function<void()> fn;
  bool bitti = false;
  GdkFrameClock* saat = nullptr;  // held by `saat_ref` while a handler is on it
  gobj::Ref<GdkFrameClock> saat_ref;
  gulong boyama = 0;
};

void bitir(const std::shared_ptr<Bekleme>& b, bool boyandi) {
  if (b->boyama) g_signal_handler_disconnect(b->saat, b->boyama);
  b->boyama = 0;
  b->saat_ref = {};
  if (b->bitti) return;
  b->bitti = true;
  auto w = b->w.al();
  if (!w) return;
  if (boyandi) g_object_set_data(G_OBJECT(w.get()), BOYANDI, GINT_TO_POINTER(1));
  auto fn = std::move(b->fn);
  if (fn) fn();
}

}  // namespace

void boyandiktan_sonra(GtkWidget* w, std::function<void()> fn) {
  if (g_object_get_data(G_OBJECT(w), BOYANDI)) {
    if (fn) fn();
    return;
  }
  auto b = std::make_shared<Bekleme>();
  b->w = gobj::ZayifRef<GtkWidget>(w);
  b->fn = std::move(fn);
  // A tick callback asks the frame clock for a frame and runs before its
  // layout and paint; the work comes after that paint, on the main loop.
  gtk_widget_add_tick_callback(
      w,
      [](GtkWidget*, GdkFrameClock* saat, gpointer veri) -> gboolean {
        const std::shared_ptr<Bekleme>& bekleme = *static_cast<std::shared_ptr<Bekleme>*>(veri);
        if (bekleme->bitti || bekleme->boyama) return G_SOURCE_REMOVE;
        bekleme->saat = saat;
        bekleme->saat_ref = gobj::Ref<GdkFrameClock>::paylas(saat);
        bekleme->boyama = gobj::baglan(saat, "after-paint", [bekleme](GdkFrameClock*) {
          gobj::bir_kez_sonra(0, [bekleme] { bitir(bekleme, true); });
        });
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<Bekleme>(b), [](gpointer veri) { delete static_cast<std::shared_ptr<Bekleme>*>(veri); });
  gobj::bir_kez_sonra(EN_COK_MS, [b] { bitir(b, false); });
}

}  // namespace vardelin::widgets
