#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace QuarnHalvane::Core {

// The alliance's donation table. Its rules live with the alliance; the colony's spending quotes
// a donation from it, so the table sits where both can read it.
struct AllianceEconomyRules {
  // The donatable resources, in the table's order.
  static constexpr std::array<std::string_view, 5> Resources = {"Metal", "Ionex", "Water", "EnergyCrystal", "diamond"};
  // The amount of one donation of each resource, by its position in Resources.
  static constexpr std::array<int64_t, 5> Costs = {1'000, 1'000, 1'000, 1'000, 10};
};

}  // namespace QuarnHalvane::Core
