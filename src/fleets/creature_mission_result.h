#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "combat/combat_outcome.h"
#include "combat/combat_report.h"
#include "core/debris_outcome.h"
#include "core/save/fleet_save_data.h"

namespace QuarnHalvane::Fleets {

// One battle a march slot fought at a creature, or why none was fought.
struct CreatureMissionResult {
  int32_t SlotIndex = 0;
  int64_t ResolvedAt = 0;
  // False for a signal battle.
  bool IsNormalHunt = true;
  bool HasCaptain = false;
  int32_t CreatureObjectId = 0;
  Combat::CombatOutcome Outcome = Combat::CombatOutcome::Draw;
  Combat::CombatReport Report;
  Core::DebrisOutcome Debris;
  // 0 when no field took the wreckage.
  int32_t DebrisFieldId = 0;
  std::optional<Core::FleetCargo> Reward;
  bool CreatureKilled = false;
  bool FleetReturning = false;
  std::optional<std::string> Error;

  bool IsResolved() const { return !Error.has_value(); }
};

}  // namespace QuarnHalvane::Fleets
