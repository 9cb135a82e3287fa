// The shortcuts table as people read it: key names, and README's keyboard
// table, which must say what the program does.
#include "vardelin_masaustu/app/kisayollar.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vardelin::app {
namespace {

// Checks single accelerators against fixed display text, then the program's whole shortcut table
// against the README. The second test gets its expected cells from readme_satirlari and compares
// them with kisayollar() by position, so reordering rows on one side fails as surely as rewording
// them.
TEST(Kisayollar, TusYazisi) {
  const struct {
    const char *hizlandirici, *yazi;
  } durumlar[] = {
      {"<Primary>n", "Ctrl+N"},
      {"<Control>q", "Ctrl+Q"},
      {"<Primary>question", "Ctrl+?"},
      {"<Primary>Return", "Ctrl+Enter"},
      {"<Shift>Tab", "Shift+Tab"},
      {"<Primary><Shift>z", "Ctrl+Shift+Z"},
      {"F5", "F5"},
      {"Delete", "Delete"},
      {"f", "F"},
      {"Page_Up", "Page Up"},
      {"Page_Down", "Page Down"},
      {"space", "Space"},
      {"Escape", "Escape"},
      {"<Alt>Left", "Alt+Left"},
      {"<Primary>slash", "Ctrl+/"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(tus_yazisi(d.hizlandirici), d.yazi) << d.hizlandirici;
}

// README's rows under "### Keyboard": the two cells of each.
std::vector<std::pair<std::string, std::string>> readme_satirlari() {
  std::ifstream f(VARDELIN_README);
  std::string satir;
  bool bolumde = false;
  std::vector<std::pair<std::string, std::string>> v;
  while (std::getline(f, satir)) {
    // Any other heading, deeper ones included, ends the section.
    if (satir.starts_with("#")) bolumde = satir == "### Keyboard";
    // A separator row written "|---|---|" is dropped here too, as no space follows its first bar.
    if (!bolumde || !satir.starts_with("| ") || satir.starts_with("| Keys |")) continue;
    const std::size_t orta = satir.find(" | ");
    if (orta == std::string::npos || !satir.ends_with(" |")) continue;
    // For "| F5 | Yenile |", orta is 4 and the size 15: the cells are substr(2, 2) and substr(7,
    // 6).
    v.emplace_back(satir.substr(2, orta - 2), satir.substr(orta + 3, satir.size() - orta - 5));
  }
  return v;
}

TEST(Kisayollar, ReadmeTablosuAyni) {
  const auto readme = readme_satirlari();
  const auto tablo = kisayollar();
  // Must stop the test on a mismatch, since the loop indexes readme by tablo's size.
  ASSERT_EQ(readme.size(), tablo.size()) << "README's keyboard table and the program's differ in length";
  for (std::size_t i = 0; i < tablo.size(); ++i) {
    EXPECT_EQ(readme[i].first, tuslar_yazisi(tablo[i])) << "row " << i + 1;
    EXPECT_EQ(readme[i].second, tablo[i].aciklama) << "row " << i + 1;
  }
}

}  // namespace
}  // namespace vardelin::app
