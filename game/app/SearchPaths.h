#pragma once
// The folders under the resource root the game finds its files in, in lookup order.
#include <array>

inline constexpr std::array<const char*, 6> kGameSearchPaths = {"Armatures", "misc",     "scenes",
                                                                "sounds",    "starsPop", "promotion"};
