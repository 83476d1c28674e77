#pragma once

#include <cstdint>

namespace QuarnHalvane::Defence {

// Repairs are priced and timed as repairing the equivalent number of reference warships.
class DefenseRepairRules {
 public:
  // ceil(0.7 × 200 × level), at least level 1.
  static int32_t BatchCapacity(int32_t commandCentreLevel);
  static double EquivalentHulls(double missingHealth, double referenceTierHealth);
  // hulls × unit cost × 0.7, rounded half away from zero.
  static double ResourceCost(double equivalentHulls, double unitCost);
  static double BaseSeconds(double equivalentHulls, int32_t commandCentreLevel);
  // 1 at level 1, 2 at level 30.
  static double SpeedMultiplier(int32_t defenceControlLevel);
  static int64_t Seconds(double equivalentHulls, int32_t commandCentreLevel, int32_t defenceControlLevel);
};

}  // namespace QuarnHalvane::Defence
