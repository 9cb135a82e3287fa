// Work held back until a widget has been painted: never before the first
// frame that draws it, at once once one has, and never for a widget gone.
#include "vardelin_masaustu/widgets/boyandiktan_sonra.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/gobj.hpp"

using namespace vardelin;
using test::bekle_ki;

namespace {

class BoyandiktanSonra : public testing::Test {
 protected:
  void SetUp() override {
    pencere_ = GTK_WINDOW(gtk_window_new());
    etiket_ = gtk_label_new("Gelen kutusu");
    gtk_window_set_child(pencere_, etiket_);
  }
  void TearDown() override { gtk_window_destroy(pencere_); }
  GtkWindow* pencere_ = nullptr;
  GtkWidget* etiket_ = nullptr;
};

TEST_F(BoyandiktanSonra, IlkKaredenSonraCalisirBoyanmissaHemen) {
  // The frames painted, counted, and how many there were when the work ran.
  int boyanan = 0, calistiginda = -1;
  widgets::boyandiktan_sonra(etiket_, [&] { calistiginda = boyanan; });
  gtk_window_present(pencere_);
  GdkFrameClock* saat = gtk_widget_get_frame_clock(GTK_WIDGET(pencere_));
  ASSERT_NE(saat, nullptr);
  gobj::baglan(
      saat, "after-paint", [&boyanan](GdkFrameClock*) { ++boyanan; }, pencere_);
  ASSERT_TRUE(bekle_ki([&] { return calistiginda >= 0; }));
  EXPECT_GE(calistiginda, 1) << "ran before the widget's first frame was painted";

  // Painted once: later work runs at once, in the caller.
  bool hemen = false;
  widgets::boyandiktan_sonra(etiket_, [&] { hemen = true; });
  EXPECT_TRUE(hemen);
}

TEST_F(BoyandiktanSonra, GidenWidgetIcinCalismaz) {
  bool calisti = false;
  widgets::boyandiktan_sonra(etiket_, [&] { calisti = true; });
  // The label goes before any frame; a second piece of work, on a widget
  // that stays and is never shown, runs after the longest wait and tells
  // that the first one's time has passed too.
  gtk_window_set_child(pencere_, nullptr);
  GtkWidget* kalan = g_object_ref_sink(gtk_label_new("kalan"));
  bool ikinci = false;
  widgets::boyandiktan_sonra(kalan, [&] { ikinci = true; });
  ASSERT_TRUE(bekle_ki([&] { return ikinci; }, 5000));
  EXPECT_FALSE(calisti);
  g_object_unref(kalan);
}

}  // namespace
