/*
 * Turns a battle's outcome, earlier plunders and the Command Centre level into the shares and
 * march cost that bound a plunder.
 */
#include "colony_attacks/plunder_rules.h"

#include <algorithm>
#include <cmath>

#include "core/game_database.h"
#include "core/march_capacity_rules.h"
#include "core/resource_definition.h"
#include "core/unit_definition.h"

namespace QuarnHalvane::ColonyAttacks {

double PlunderRules::EntitlementShare(Combat::CombatOutcome attackerOutcome) {
  return attackerOutcome == Combat::CombatOutcome::Victory || attackerOutcome == Combat::CombatOutcome::VictoryByRetreat
             ? 1.0
             : 0.0;
}

double PlunderRules::RepeatShare(int32_t previousSuccessfulPlunders) {
  if (previousSuccessfulPlunders == 0) return 1.0;
  // A negative count matches neither case and gives 0, like a third plunder.
  if (previousSuccessfulPlunders == 1) return 0.5;
  return 0.0;
}

ResourceAmounts PlunderRules::FullCombatMarchCost(const Core::GameDatabase* database, int32_t commandCentreLevel) {
  ResourceAmounts cost;
  const Core::UnitDefinition* warship = database != nullptr ? database->ReferenceWarship() : nullptr;
  // Written as a negation so that a NaN tonnage is refused as well.
  if (warship == nullptr || !(warship->tonnage > 0)) return cost;
  const int32_t level = std::max(1, commandCentreLevel);
  // Hulls stay fractional: 1000 t of 30 t ships is 33.33 hulls, which at 6 Metal each cost 200.
  const double hulls = Core::MarchCapacityRules::ForCommandCenterLevel(level) / warship->tonnage;
  const Core::UnitTierData* tier = warship->GetTier(std::max(1, warship->HighestTierAt(level)));
  if (tier == nullptr) return cost;
  for (const Core::ResourceAmount& line : tier->cost) {
    if (!line.IsValid() || !(line.amount > 0) || !std::isfinite(line.amount)) continue;
    // Adds up, so several lines for one resource count together.
    cost[line.resource->id] += hulls * line.amount;
  }
  return cost;
}

}  // namespace QuarnHalvane::ColonyAttacks
