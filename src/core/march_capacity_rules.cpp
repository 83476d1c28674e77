/*
 * Computes march tonnage from the Command Centre level and adds a capped research share.
 * WithResearch builds on ForCommandCenterLevel, so it throws for the same levels and starts from
 * the saturated value.
 */
#include "core/march_capacity_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/argument_error.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Core {

int32_t MarchCapacityRules::ForCommandCenterLevel(int32_t commandCenterLevel) {
  if (commandCenterLevel < 1) {
    throw Engine::ArgumentOutOfRangeError("commandCenterLevel", "Command Centre level starts at 1. Actual value was " +
                                                                    std::to_string(commandCenterLevel) + ".");
  }
  // Widened before multiplying: the highest level gives about 365 billion, far beyond 32 bits.
  const int64_t capacity =
      int64_t{BaseCapacity} + int64_t{CapacityPerCommandCenterLevel} * (int64_t{commandCenterLevel} - 1);
  return static_cast<int32_t>(std::min<int64_t>(capacity, std::numeric_limits<int32_t>::max()));
}

double MarchCapacityRules::WithResearch(int32_t commandCenterLevel, double researchBonus) {
  // Infinities round to themselves and clamp to the ends; NaN would clamp to NaN.
  double bonus = std::isnan(researchBonus) ? 0.0 : Engine::RoundHalfToEven(researchBonus, 6);
  bonus = std::clamp(bonus, 0.0, MaxResearchBonus);
  // Fractions are kept: level 2 with 0.05 gives 1170 × 1.05 = 1228.5.
  return ForCommandCenterLevel(commandCenterLevel) * (1.0 + bonus);
}

}  // namespace QuarnHalvane::Core
