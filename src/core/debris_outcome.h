#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

// The debris a battle leaves behind.
struct DebrisOutcome {
  int32_t Metal = 0;
  int32_t Ionex = 0;
  int32_t Crystal = 0;
  // Enough to leave a debris field on the map.
  bool MeetsSpawnThreshold = false;

  bool operator==(const DebrisOutcome&) const = default;
};

}  // namespace QuarnHalvane::Core
