// The scrolling page of a header, a long text view and a footer: the text
// view is given only what of it is on screen, and the page still scrolls,
// follows the focus and follows the text view's own scrolling as one page.
#include "vardelin_masaustu/widgets/govdeli_sayfa.hpp"

#include <adwaita.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/ortak/dongu.hpp"
#include "tests/ortak/pencere.hpp"

using namespace vardelin;
using test::bekle_ki;

namespace {

constexpr int ARALIK = 16;
constexpr int PENCERE_H = 400;

class GovdeliSayfaTesti : public testing::Test {
 protected:
  void SetUp() override {
    pencere_ = GTK_WINDOW(gtk_window_new());
    gtk_window_set_default_size(pencere_, 500, PENCERE_H);
    ust_dugme_ = gtk_button_new_with_label("Üstteki");
    ust_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(ust_), gtk_label_new("Konu"));
    gtk_box_append(GTK_BOX(ust_), ust_dugme_);
    alt_ = gtk_button_new_with_label("Alttaki");
    govde_ = GTK_TEXT_VIEW(gtk_text_view_new());
    gtk_text_view_set_editable(govde_, FALSE);
    gtk_text_view_set_cursor_visible(govde_, FALSE);
    gtk_text_view_set_wrap_mode(govde_, GTK_WRAP_WORD_CHAR);
    std::string metin;
    for (int i = 0; i < 400; ++i) metin += "Satır " + std::to_string(i) + " biraz yazı\n";
    metin += "son";
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(govde_), metin.c_str(), -1);
    sayfa_ = widgets::govdeli_sayfa_yeni(ust_, govde_, alt_, ARALIK);
    kaydirma_ = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(kaydirma_), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(kaydirma_), GTK_WIDGET(sayfa_));
    gtk_window_set_child(pencere_, kaydirma_);
    gtk_window_present(pencere_);
    ASSERT_TRUE(bekle_ki([this] { return gtk_widget_get_mapped(GTK_WIDGET(govde_)); }));
    // All of the text laid out: the page's height stops growing.
    ASSERT_TRUE(bekle_ki([this] { return toplam() > 400 * 10 && test::kare_cizilsin(GTK_WIDGET(sayfa_)) && sabit(); }));
  }
  void TearDown() override { gtk_window_destroy(pencere_); }

  GtkAdjustment* dikey() { return gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(kaydirma_)); }
  double deger() { return gtk_adjustment_get_value(dikey()); }
  double boy() { return gtk_adjustment_get_page_size(dikey()); }
  double toplam() { return gtk_adjustment_get_upper(dikey()); }
  bool sabit() {
    const double once = toplam();
    test::kare_cizilsin(GTK_WIDGET(sayfa_));
    return toplam() == once;
  }
  void kaydir(double v) {
    gtk_adjustment_set_value(dikey(), v);
    ASSERT_TRUE(test::kare_cizilsin(GTK_WIDGET(sayfa_)));
  }
  // Where `w` is on the page's screen: its top and bottom.
  std::pair<double, double> yeri(GtkWidget* w) {
    graphene_rect_t r;
    EXPECT_TRUE(gtk_widget_compute_bounds(w, GTK_WIDGET(sayfa_), &r));
    return {r.origin.y, r.origin.y + r.size.height};
  }
  bool gorunur(GtkWidget* w) {
    const auto [ust, alt] = yeri(w);
    return ust >= 0 && alt <= boy();
  }
  // Where a character of the text shows on the page's screen.
  double satir_y(int satir) {
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(govde_), &it, satir);
    GdkRectangle r;
    gtk_text_view_get_iter_location(govde_, &it, &r);
    int x = 0, y = 0;
    gtk_text_view_buffer_to_window_coords(govde_, GTK_TEXT_WINDOW_WIDGET, r.x, r.y, &x, &y);
    return yeri(GTK_WIDGET(govde_)).first + y;
  }

  GtkWindow* pencere_ = nullptr;
  GtkWidget *kaydirma_ = nullptr, *ust_ = nullptr, *ust_dugme_ = nullptr, *alt_ = nullptr;
  GtkTextView* govde_ = nullptr;
  GovdeliSayfa* sayfa_ = nullptr;
};

// The text view never gets more than the screen, wherever the page is; the
// page is as tall as its three parts, and the parts stay in their places.
TEST_F(GovdeliSayfaTesti, MetinYalnizEkrandakiKadarYerAlir) {
  auto yukseklik = [&](GtkWidget* w) {
    int h = 0;
    gtk_widget_measure(w, GTK_ORIENTATION_VERTICAL, gtk_widget_get_width(GTK_WIDGET(sayfa_)), nullptr, &h, nullptr,
                       nullptr);
    return h;
  };
  const int ust_h = yukseklik(ust_), alt_h = yukseklik(alt_), metin_h = yukseklik(GTK_WIDGET(govde_));
  EXPECT_EQ(toplam(), ust_h + ARALIK + metin_h + alt_h);
  struct Durum {
    const char* ad;
    double v;
  } const durumlar[] = {{"top", 0}, {"middle", 2000}, {"bottom", 1e9}};
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    kaydir(d.v);
    EXPECT_LE(gtk_widget_get_height(GTK_WIDGET(govde_)), boy());
    // The header right above the text, the footer right below it, at
    // their places on the page.
    EXPECT_DOUBLE_EQ(yeri(ust_).first, -deger());
    EXPECT_NEAR(satir_y(0), ust_h + ARALIK - deger(), 1);
    EXPECT_DOUBLE_EQ(yeri(alt_).first, ust_h + ARALIK + metin_h - deger());
  }
  // Scrolled to the end, the footer shows at the bottom.
  EXPECT_TRUE(gorunur(alt_));
  EXPECT_DOUBLE_EQ(yeri(alt_).second, boy());
}

// The focus moving to the header or footer scrolls it into view.
TEST_F(GovdeliSayfaTesti, OdakUstVeAltiGosterir) {
  ASSERT_FALSE(gorunur(alt_));
  gtk_widget_grab_focus(alt_);
  ASSERT_TRUE(bekle_ki([this] { return test::kare_cizilsin(GTK_WIDGET(sayfa_)) && gorunur(alt_); }));
  gtk_widget_grab_focus(ust_dugme_);
  ASSERT_TRUE(bekle_ki([this] { return test::kare_cizilsin(GTK_WIDGET(sayfa_)) && gorunur(ust_dugme_); }));
  // Back to the text from the header: it shows, the page stays where it was.
  kaydir(0);
  gtk_widget_grab_focus(GTK_WIDGET(govde_));
  ASSERT_TRUE(test::kare_cizilsin(GTK_WIDGET(sayfa_)));
  EXPECT_EQ(deger(), 0);
}

// The text view scrolling itself (to a mark, by keys) moves the whole page:
// the line it scrolled to is on screen.
TEST_F(GovdeliSayfaTesti, MetninKendiKaydirmasiSayfayiKaydirir) {
  GtkTextBuffer* b = gtk_text_view_get_buffer(govde_);
  for (int satir : {300, 50, 399}) {
    SCOPED_TRACE(satir);
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_line(b, &it, satir);
    gtk_text_buffer_place_cursor(b, &it);
    gtk_text_view_scroll_mark_onscreen(govde_, gtk_text_buffer_get_insert(b));
    ASSERT_TRUE(bekle_ki([&] {
      test::kare_cizilsin(GTK_WIDGET(sayfa_));
      const double y = satir_y(satir);
      return y >= 0 && y < boy();
    }));
  }
  // Ctrl+Home, as the text view's key binding does it, brings its start
  // back.
  g_signal_emit_by_name(govde_, "move-cursor", GTK_MOVEMENT_BUFFER_ENDS, -1, FALSE);
  ASSERT_TRUE(bekle_ki([&] {
    test::kare_cizilsin(GTK_WIDGET(sayfa_));
    return satir_y(0) >= 0 && satir_y(0) < boy();
  }));
}

}  // namespace
