#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace QuarnHalvane::Core {

// What the frontier shares with the colony economy so far: the price of founding an alliance
// headquarters, which the colony's spending quotes.
struct FrontierNetwork {
  // Resource id -> amount, in this order.
  static constexpr std::array<std::pair<std::string_view, double>, 3> HeadquartersCost = {{
      {"Metal", 600'000.0},
      {"Ionex", 240'000.0},
      {"EnergyCrystal", 60'000.0},
  }};
};

}  // namespace QuarnHalvane::Core
