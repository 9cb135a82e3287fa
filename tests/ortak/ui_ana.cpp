// main() of the interface tests: GTK in test mode (warnings and criticals are
// fatal), libadwaita initialised, then every test.
#include <adwaita.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gtk_test_init(&argc, &argv, nullptr);
  adw_init();
  return RUN_ALL_TESTS();
}
