#pragma once

namespace QuarnHalvane::Fleets {

// The hourly gathering rate of a node or a mine signal: a base rate with its bonus multiplier,
// neither counting below 0.
struct GatheringRules {
  static double PerHour(double basePerHour, double resolvedMultiplier);
};

}  // namespace QuarnHalvane::Fleets
