// main() of the interface tests: GTK in test mode (warnings and criticals are
// fatal), libadwaita initialised, then every test.
#include <adwaita.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gtk_test_init(&argc, &argv, nullptr);
  // Test mode runs in the C locale; a program whose screenshots are looked
  // at runs in the one users have (VARDELIN_TEST_YERELI, set by CTest), so
  // that the toolkit's own words are theirs.
  if (const char* yerel = std::getenv("VARDELIN_TEST_YERELI"))
    if (!std::setlocale(LC_ALL, yerel)) std::fprintf(stderr, "locale %s is not generated\n", yerel);
  adw_init();
  return RUN_ALL_TESTS();
}
