// The main window's size and maximized state, kept in the settings file
// under "pencere" between runs.
#pragma once

#include <optional>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::store {

struct PencereOlcusu {
  int genislik = 1280;
  int yukseklik = 820;
  bool buyutulmus = false;
};

// The window's least size: what its narrowest layout needs.
inline constexpr int EN_AZ_GENISLIK = 360;
inline constexpr int EN_AZ_YUKSEKLIK = 560;

// The size to open with from the settings object `ayarlar`: the kept one,
// at least the least size and at most `ekran` (the monitor's size, when it
// is known), or the default 1280 × 820 where nothing usable is kept. A kept
// width or height that is not a whole number, or not positive, counts as
// absent. The default itself is also held within the screen.
PencereOlcusu pencere_olcusu(const Json& ayarlar, std::optional<std::pair<int, int>> ekran = std::nullopt);

// The settings member that keeps `o`, to be merged with save_config.
Json pencere_kaydi(const PencereOlcusu& o);

}  // namespace vardelin::store
