#pragma once

#include <cstdint>

namespace QuarnHalvane::Frontier {

// What a frontier target search came to.
enum class FrontierSearchStatus208 : int32_t {
  Found = 0,
  WaitingForWorld = 1,
  WaitingForColony = 2,
  LevelUnavailable = 3,
  ResourceLocked = 4,
  NoEligibleTarget = 5,
};

}  // namespace QuarnHalvane::Frontier
