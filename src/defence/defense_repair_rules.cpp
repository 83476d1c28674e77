/*
 * Turns missing health into a number of reference hulls, and that number into a price and a
 * duration. EquivalentHulls comes first, its result feeds ResourceCost and Seconds, and Seconds
 * divides the base time by the Defense Control's speed.
 */
#include "defence/defense_repair_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/units/production_time.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Defence {

namespace {

constexpr int32_t BatchPerCommandCentreLevel = 200;

}  // namespace

int32_t DefenseRepairRules::BatchCapacity(int32_t commandCentreLevel) {
  // Multiplied in 64 bits and then capped, so a huge level cannot overflow.
  const int64_t batch = static_cast<int64_t>(std::max(1, commandCentreLevel)) * BatchPerCommandCentreLevel;
  return Economy::ProductionTime::RepairBatch(
      static_cast<int32_t>(std::min<int64_t>(batch, std::numeric_limits<int32_t>::max())));
}

double DefenseRepairRules::EquivalentHulls(double missingHealth, double referenceTierHealth) {
  // Written as a negated comparison so that NaN also ends in 0. For example, 10'000 missing health
  // at 400 per hull is 25 hulls.
  if (!(missingHealth > 0) || !(referenceTierHealth > 0)) return 0;
  return missingHealth / referenceTierHealth;
}

double DefenseRepairRules::ResourceCost(double equivalentHulls, double unitCost) {
  if (!(equivalentHulls > 0) || !(unitCost > 0)) return 0;
  // 25 hulls at 100 metal each cost 25 × 100 × 0.7 = 1'750.
  return Engine::RoundHalfAwayFromZero(equivalentHulls * unitCost * Economy::ProductionTime::RepairRatio);
}

double DefenseRepairRules::BaseSeconds(double equivalentHulls, int32_t commandCentreLevel) {
  if (!(equivalentHulls > 0)) return 0;
  // More orders than 32 bits hold would take longer than any clock counts.
  const double orders = std::min(std::ceil(equivalentHulls), static_cast<double>(std::numeric_limits<int32_t>::max()));
  return Economy::ProductionTime::RepairRatio *
         Economy::ProductionTime::TotalSeconds(static_cast<int32_t>(orders), BatchCapacity(commandCentreLevel),
                                               Economy::ProductionTime::ShipyardBaseSeconds,
                                               Economy::ProductionTime::Exponent);
}

double DefenseRepairRules::SpeedMultiplier(int32_t defenceControlLevel) {
  // Level 0 counts as level 1, so the divisor in Seconds is at least 1.
  return 1.0 + (std::max(1, defenceControlLevel) - 1) / 29.0;
}

int64_t DefenseRepairRules::Seconds(double equivalentHulls, int32_t commandCentreLevel, int32_t defenceControlLevel) {
  return Engine::RoundHalfAwayFromZeroToInt64(BaseSeconds(equivalentHulls, commandCentreLevel) /
                                              SpeedMultiplier(defenceControlLevel));
}

}  // namespace QuarnHalvane::Defence
