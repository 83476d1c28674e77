#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "fleets/mission_consequence.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct FleetSlotSaveData;
struct FleetUnitEntry;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Combat {
struct CombatReportSide;
}

namespace QuarnHalvane::Fleets {

// Writes a battle report back into the march slot that fought it: intact and damaged hulls stay
// aboard, permanent losses and robots lost in the pool become debris, and a fleet left without
// a hull that can fly is lost whole with what it carries. Pure over the slot it is given.
struct CombatConsequence {
  // Replaces the slot's entries; without a slot or game data nothing changes.
  static MissionConsequence Apply(Core::FleetSlotSaveData* slot, const Combat::CombatReportSide* side,
                                  const Core::GameDatabase* database);
  // The entries with units whose unit is a known robot, in order.
  static std::vector<const Core::FleetUnitEntry*> RobotLinesOf(const Core::FleetSlotSaveData* slot,
                                                               const Core::GameDatabase* database);
  // What each line loses of `total` lost units: none below 1, all at or above the lines' sum,
  // else in proportion, the first largest line taking the rounding remainder.
  static std::vector<std::pair<const Core::FleetUnitEntry*, int32_t>> Spread(
      const std::vector<const Core::FleetUnitEntry*>& lines, int64_t total);
  static bool HasPropulsive(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database);
};

}  // namespace QuarnHalvane::Fleets
