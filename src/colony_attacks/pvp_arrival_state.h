#pragma once

#include <cstdint>

namespace QuarnHalvane::ColonyAttacks {

// Where a march slot stands as a colony attack waiting at its target. Values fixed.
enum class PvpArrivalState : int32_t {
  // Not a colony attack waiting at its target.
  None = 0,
  ReadyForPvpResolution = 1,
  TargetLost = 2,
  RecoveryProtectedAtArrival = 3,
};

}  // namespace QuarnHalvane::ColonyAttacks
