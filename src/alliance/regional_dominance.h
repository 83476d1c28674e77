#pragma once

#include <cstdint>

namespace QuarnHalvane::Alliance {

// How many towers an alliance may hold, from its regional dominance research.
class RegionalDominance {
 public:
  static constexpr int32_t MaxLevel = 4;

  // 2 below level 1, then two more per level up to MaxLevel: 2, 4, 6, 8, 10.
  static int32_t TowerLimitFor(int32_t researchLevel);
};

}  // namespace QuarnHalvane::Alliance
