// The first-frame hook runs inside the frame clock's C code. An exception
// from it is reported on standard error; the window goes on drawing and the
// program on running.
#include "vardelin_masaustu/app/ilk_kare.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/gobj.hpp"

namespace {

using vardelin::test::bekle_ki;

// A readiness check that cannot be copied: the hook copies it on the first
// tick, inside the frame clock.
struct KopyalanamazKosul {
  KopyalanamazKosul() = default;
  KopyalanamazKosul(KopyalanamazKosul&&) noexcept = default;
  KopyalanamazKosul(const KopyalanamazKosul&) { throw std::runtime_error("koşul kopyalanamadı"); }
  bool operator()() const { return true; }
};

TEST(IlkKare, KancadanKacanHataBildirilirPencereCizmeyeDevamEder) {
  g_setenv("VARDELIN_ILK_KARE", "liste", TRUE);
  GtkWidget* w = gtk_window_new();
  vardelin::app::ilk_kare_olcumu(GTK_WINDOW(w), std::function<bool()>(KopyalanamazKosul{}));

  testing::internal::CaptureStderr();
  gtk_window_present(GTK_WINDOW(w));
  GdkFrameClock* saat = gtk_widget_get_frame_clock(w);
  ASSERT_NE(saat, nullptr);
  int boyanan = 0;
  vardelin::gobj::baglan(saat, "after-paint", [&boyanan](GdkFrameClock*) { ++boyanan; });
  // The hook's tick comes before the first paint.
  ASSERT_TRUE(bekle_ki([&] { return boyanan > 0; }));
  // Xvfb's renderer may add lines of its own.
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("Vardelin: geri çağrıda hata: koşul kopyalanamadı\n"));

  // Still alive: the next frame is drawn as well.
  const int once = boyanan;
  gtk_widget_queue_draw(w);
  EXPECT_TRUE(bekle_ki([&] { return boyanan > once; }));
  gtk_window_destroy(GTK_WINDOW(w));
  g_unsetenv("VARDELIN_ILK_KARE");
}

}  // namespace
