#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "colony_attacks/garrison_losses.h"
#include "colony_attacks/plunder_result.h"
#include "combat/combat_outcome.h"
#include "combat/combat_report.h"

namespace QuarnHalvane::ColonyAttacks {

// One colony attack's resolution, or why there was none (Error).
struct PvpResolutionResult {
  int32_t SlotIndex = 0;
  std::string AttackerOwnerId;
  std::string DefenderOwnerId;
  int32_t ColonyObjectId = 0;
  // None when nothing was fought.
  std::optional<Combat::CombatReport> Report;
  Combat::CombatOutcome AttackerOutcome = Combat::CombatOutcome::Draw;
  Combat::CombatOutcome DefenderOutcome = Combat::CombatOutcome::Draw;
  std::string RulesetName;
  double AttackerCompositionRps = 1;
  double DefenderCompositionRps = 1;
  // The attacker's hulls after reclassification, over all its groups.
  int32_t AttackerIntact = 0;
  int32_t AttackerDamaged = 0;
  int32_t AttackerPermanent = 0;
  int32_t AttackerRobotsLost = 0;
  GarrisonLosses DefenderLosses;
  // The structures' health after the battle.
  double CommandCentreHealth = 0;
  double BarrierHealth = 0;
  std::vector<double> TowerHealth;
  bool Breached = false;
  // The defender's recovery protection end when it runs past the battle, else 0.
  int64_t RecoveryProtectionUntil = 0;
  bool FleetReturning = false;
  bool NoActiveDefenders = false;
  std::optional<PlunderResult> Plunder;
  std::optional<std::string> Error;

  bool IsResolved() const { return !Error.has_value(); }
};

}  // namespace QuarnHalvane::ColonyAttacks
