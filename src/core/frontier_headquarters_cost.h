#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace QuarnHalvane::Core {

// The price of founding an alliance headquarters. The frontier's network charges it and the
// colony's spending quotes it, so it sits where both can read it.
struct FrontierHeadquartersCost {
  // Resource id -> amount, in this order.
  static constexpr std::array<std::pair<std::string_view, int64_t>, 3> Amounts = {{
      {"Metal", 600'000},
      {"Ionex", 240'000},
      {"EnergyCrystal", 60'000},
  }};
};

}  // namespace QuarnHalvane::Core
