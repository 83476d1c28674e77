/*
 * Turns distance, speed and navigation into outbound seconds for a hunt. Unusable inputs yield
 * Unreachable; from 24 squares on the ordinary march formula answers alone. Below that, travel
 * time without the base minutes and the preparation time are summed before CeilSeconds, so the sum
 * is rounded once.
 */
#include "core/creature_hunt_travel_208.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/world_distance.h"

namespace QuarnHalvane::Core {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double BaseSeconds = WorldDistance::BaseMinutes * 60.0;
// Twice the near radius: from here on a hunt marches like any fleet.
constexpr double NearHuntLimit = 2.0 * CreatureHuntTravel208::NearRadius;
constexpr double AdditionalPreparationSeconds = 120.0;

}  // namespace

double CreatureHuntTravel208::PreparationSeconds(double distance) {
  if (!std::isfinite(distance) || distance < 0) return NaN;
  // At 18 squares the ramp is (18 - 12) / 12 = 0.5, giving 60 + 120 * 0.5 = 120 s.
  const double ramp = std::clamp((distance - NearRadius) / NearRadius, 0.0, 1.0);
  return NearPreparationSeconds + AdditionalPreparationSeconds * ramp;
}

int64_t CreatureHuntTravel208::OutboundSeconds(double distance, double effectiveSpeed, double navigation) {
  if (!WorldDistance::OutboundInputsUsable(distance, effectiveSpeed, navigation)) {
    return WorldDistance::Unreachable;
  }
  if (distance >= NearHuntLimit) {
    return WorldDistance::MarchSecondsWithNavigation(distance, effectiveSpeed, 0.0, navigation);
  }
  // At distance 0 this stays 0 and the speed is never looked at, leaving just the 60 s
  // preparation.
  double travel = 0.0;
  if (distance > 0) {
    const double speed = WorldDistance::NavigationSpeedFactor(distance, navigation) * effectiveSpeed;
    const double squaresPerMinute = speed / WorldDistance::ReferenceTravelSpeed * WorldDistance::SquaresPerMinute;
    // A speed that underflows to nothing never arrives; it must not count as instant.
    if (!(speed > 0) || !(squaresPerMinute > 0)) return WorldDistance::Unreachable;
    // The base minutes cancel out, leaving distance / squaresPerMinute in seconds.
    travel = (distance / squaresPerMinute + WorldDistance::BaseMinutes) * 60.0 - BaseSeconds;
  }
  return WorldDistance::CeilSeconds(travel + PreparationSeconds(distance));
}

}  // namespace QuarnHalvane::Core
