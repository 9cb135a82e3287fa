// Helpers for tests that drive the real application and window.
#pragma once

#include <adwaita.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vardelin_masaustu/app/ana_pencere.hpp"

namespace vardelin::test {

// Whether a label, button or editable below `kok` shows `metin`.
bool yazi_var(GtkWidget* kok, std::string_view metin);

// The first button below `kok` (itself included) labelled `etiket`, or null.
GtkWidget* dugme_bul(GtkWidget* kok, std::string_view etiket);

// The first descendant of `kok` (itself included) of type `tur`.
GtkWidget* bul(GtkWidget* kok, GType tur);

// Asks for a new frame of the widget's window and waits until it was painted.
bool kare_cizilsin(GtkWidget* w);

// Turns the toolkit's animations off (transitions jump to their end), so that
// a picture taken after the next frame shows the settled page.
void animasyonsuz();

// The widget as drawn once it is on screen, or nothing when it never drew.
GdkTexture* ciz(GtkWidget* w);

// Draws the widget into a PNG at `yol` (its folder is created) and returns
// how many distinct colours the picture has (0 when nothing was drawn): a
// blank page has one or two.
std::size_t ekran_kaydet(GtkWidget* w, const std::string& yol);

// Writes the window as `klasor`/`ad`.png and, in the dark style,
// `klasor`/`ad`-koyu.png, each once animations and transitions have ended;
// the test fails when either picture is blank. The style goes back to the
// desktop's choice afterwards.
void ekran_cifti(GtkWidget* w, const std::string& klasor, const std::string& ad);

// GTK's own file chooser while it is open (portals off), or nothing.
GtkWindow* secici_penceresi();

// Colour of the widget's centre pixel as 0xRRGGBB.
std::optional<std::uint32_t> orta_piksel(GtkWidget* w);

}  // namespace vardelin::test

// A registered, activated application with its one main window. The
// application is registered once per test program (its bus exports keep it
// alive until the process ends); each test gets a new window.
class UygulamaTesti : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static AdwApplication* uygulama();
  AnaPencere* pencere() const;
  static int etkinlestirme_sayisi();
};
