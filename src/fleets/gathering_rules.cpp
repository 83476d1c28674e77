/*
 * Clamps each factor before multiplying, since two negatives would otherwise yield a positive
 * rate.
 */
#include "fleets/gathering_rules.h"

#include <algorithm>

namespace QuarnHalvane::Fleets {

double GatheringRules::PerHour(double basePerHour, double resolvedMultiplier) {
  return std::max(0.0, basePerHour) * std::max(0.0, resolvedMultiplier);
}

}  // namespace QuarnHalvane::Fleets
