#pragma once

#include <cstdint>
#include <string_view>

namespace QuarnHalvane::Arsenal {

// The display names of the six arena equipment sets, by the set number an item carries.
struct ArenaEquipmentNames {
  static constexpr int32_t SetCount = 6;

  // In English or Turkish. Callers pass only the numbers of existing sets and caption "no set"
  // themselves; any other number has no name (empty).
  static std::string_view Set(int32_t set, bool english);
};

}  // namespace QuarnHalvane::Arsenal
