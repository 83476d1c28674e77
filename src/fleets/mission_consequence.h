#pragma once

#include "core/debris_outcome.h"

namespace QuarnHalvane::Fleets {

// What a battle left of a march slot: whether anything is aboard to fly home, and the debris of
// what was lost for good. Both flags are set together: only a propulsive hull keeps lines aboard.
struct MissionConsequence {
  bool HasSurvivors = false;
  bool HasPropulsiveSurvivor = false;
  Core::DebrisOutcome Debris;

  bool operator==(const MissionConsequence&) const = default;
};

}  // namespace QuarnHalvane::Fleets
