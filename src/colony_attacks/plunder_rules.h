#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "combat/combat_outcome.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}

namespace QuarnHalvane::ColonyAttacks {

// Amounts by resource id.
using ResourceAmounts = std::map<std::string, double, std::less<>>;

// What a victorious attacker may carry home of a colony's exposed stock.
struct PlunderRules {
  static constexpr double ExposedFraction = 0.8;
  static constexpr double MarchCostEntitlementShare = 0.25;
  static constexpr double WaterEntitlementHours = 1;
  static constexpr double CrystalEntitlementHours = 2;

  // Every loop, rounding pass and report line goes in this order.
  static constexpr std::array<std::string_view, 4> Resources{"Metal", "Ionex", "Water", "EnergyCrystal"};

  static double EntitlementShare(Combat::CombatOutcome attackerOutcome);
  // 1 for the first plunder of the day, 0.5 for the second, 0 from the third on.
  static double RepeatShare(int32_t previousSuccessfulPlunders);
  // What a full march of reference warships at the level costs; empty without a reference
  // warship with tonnage and a tier at the level.
  static ResourceAmounts FullCombatMarchCost(const Core::GameDatabase* database, int32_t commandCentreLevel);
};

}  // namespace QuarnHalvane::ColonyAttacks
