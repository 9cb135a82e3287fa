// The main window opens at the size it had when the user last closed it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/ortak/dongu.hpp"
#include "tests/ortak/pencere.hpp"
#include "vardelin_masaustu/app/uygulama.hpp"
#include "vardelin_masaustu/store/store.hpp"

using namespace vardelin;
using test::bekle_ki;

namespace {

class PencereOlcusuTesti : public UygulamaTesti {
 protected:
  void SetUp() override {
    std::filesystem::remove(store::CONFIG_FILE());
    UygulamaTesti::SetUp();
  }
  // The window closes as the user closes it, and opens again as at the next start.
  void kapat_ac() {
    gtk_window_close(GTK_WINDOW(pencere()));
    ASSERT_TRUE(bekle_ki([this] { return pencere() == nullptr; }));
    UygulamaTesti::SetUp();
  }
  static Json kayit() { return store::load_config().value("pencere", Json::object()); }
  std::pair<int, int> olcu() {
    int en = 0, boy = 0;
    gtk_window_get_default_size(GTK_WINDOW(pencere()), &en, &boy);
    return {en, boy};
  }
};

TEST_F(PencereOlcusuTesti, KapanistakiOlcuyleAcilir) {
  EXPECT_EQ(olcu(), std::pair(1280, 820));
  gtk_window_set_default_size(GTK_WINDOW(pencere()), 1000, 700);
  // Shown at that size before it closes, as after a user's resize.
  ASSERT_TRUE(bekle_ki([this] { return gtk_widget_get_width(GTK_WIDGET(pencere())) <= 1000; }));
  kapat_ac();
  ASSERT_TRUE(bekle_ki([] { return kayit().value("genislik", 0) == 1000; }));
  EXPECT_EQ(kayit().value("yukseklik", 0), 700);
  EXPECT_EQ(kayit().value("buyutulmus", true), false);
  // The window just opened came before the file was written; the next one reads it.
  gtk_window_destroy(GTK_WINDOW(pencere()));
  UygulamaTesti::SetUp();
  EXPECT_EQ(olcu(), std::pair(1000, 700));
  // The settings file keeps what else it held.
  store::save_config({{"eposta", "a@b.example"}});
  kapat_ac();
  EXPECT_EQ(store::load_config().value("eposta", ""), "a@b.example");
}

TEST_F(PencereOlcusuTesti, EkrandanBuyukOlcuEkranaSigar) {
  store::save_config({{"pencere", {{"genislik", 20000}, {"yukseklik", 15000}, {"buyutulmus", false}}}});
  gtk_window_destroy(GTK_WINDOW(pencere()));
  UygulamaTesti::SetUp();
  GdkMonitor* m = gdk_display_get_monitor_at_surface(gtk_widget_get_display(GTK_WIDGET(pencere())),
                                                     gtk_native_get_surface(GTK_NATIVE(pencere())));
  ASSERT_NE(m, nullptr);
  GdkRectangle alan{};
  gdk_monitor_get_geometry(m, &alan);
  const auto [en, boy] = olcu();
  EXPECT_LE(en, alan.width);
  EXPECT_LE(boy, alan.height);
  EXPECT_GE(en, 360);
}

}  // namespace
