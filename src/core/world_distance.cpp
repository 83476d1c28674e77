/*
 * Turns distances and speeds into march times. The minute formulas work in doubles and report a
 * march that cannot arrive as infinity, which the seconds methods turn into the integer
 * Unreachable. Navigation scales the speed handed to MarchSecondsAt, so the penalty stretches the
 * travel part and leaves the base minutes alone.
 */
#include "core/world_distance.h"

#include <algorithm>
#include <cmath>

#include "engine/text/rounding.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double BaseSeconds = WorldDistance::BaseMinutes * 60.0;

}  // namespace

int64_t WorldDistance::CeilSeconds(double seconds) {
  if (!std::isfinite(seconds)) return Unreachable;
  return Engine::ClampToInt64(std::ceil(seconds));
}

// Stricter than the march formulas, which would take a negative distance as the base minutes and a
// NaN navigation as no saving.
bool WorldDistance::OutboundInputsUsable(double distance, double effectiveSpeed, double navigation) {
  return std::isfinite(distance) && distance >= 0 && std::isfinite(effectiveSpeed) && effectiveSpeed > 0 &&
         std::isfinite(navigation);
}

double WorldDistance::Between(const WorldPoint& from, const WorldPoint& to) {
  const double dx = to.X() - from.X();
  const double dy = to.Y() - from.Y();
  return std::sqrt(dx * dx + dy * dy);
}

double WorldDistance::Between(const WorldCoordinate& from, const WorldCoordinate& to) {
  return Between(from.Centre(), to.Centre());
}

double WorldDistance::MapSpeedFor(double slowestTravelSpeed) {
  // Negated so that NaN, which fails the comparison, also gives 0.
  if (!(slowestTravelSpeed > 0)) return 0.0;
  return slowestTravelSpeed / ReferenceTravelSpeed * SquaresPerMinute;
}

double WorldDistance::DistancePenalty(double distance) {
  if (std::isnan(distance) || distance <= 100.0) return 0.0;
  // The pieces meet at their ends: 175 gives 75 / 150 × 0.05 = 0.025, and 250 gives 0.05.
  if (distance < 250.0) return (distance - 100.0) / 150.0 * 0.05;
  if (distance < 500.0) return 0.05 + (distance - 250.0) / 250.0 * 0.05;
  if (distance < 750.0) return 0.10 + (distance - 500.0) / 250.0 * 0.05;
  return 0.15;
}

double WorldDistance::NavigationSpeedFactor(double distance, double penaltySaving) {
  double saving = 0.0;
  if (!std::isnan(penaltySaving)) {
    saving = std::clamp(Engine::RoundHalfToEven(penaltySaving, 6), 0.0, 1.0);
  }
  return 1.0 - DistancePenalty(distance) * (1.0 - saving);
}

double WorldDistance::MarchMinutesAt(double distance, double slowestTravelSpeed, double speedBonus) {
  // Tested before speed and bonus, so a fleet already in place takes the base minutes even at
  // speed 0 or bonus -1.
  if (distance <= 0) return BaseMinutes;
  if (!(slowestTravelSpeed > 0)) return Infinity;
  const double squaresPerMinute = slowestTravelSpeed / ReferenceTravelSpeed * SquaresPerMinute;
  // A tiny positive speed passes the check above but can underflow to 0 in the division.
  if (squaresPerMinute <= 0) return Infinity;
  if (1.0 + speedBonus <= 0) return Infinity;
  return distance / (squaresPerMinute * (1.0 + speedBonus)) + BaseMinutes;
}

int64_t WorldDistance::MarchSecondsAt(double distance, double slowestTravelSpeed, double speedBonus) {
  const double minutes = MarchMinutesAt(distance, slowestTravelSpeed, speedBonus);
  if (!std::isfinite(minutes)) return Unreachable;
  return CeilSeconds(minutes * 60.0);
}

int64_t WorldDistance::MarchSecondsWithNavigation(double distance, double slowestTravelSpeed, double speedBonus,
                                                  double penaltySaving) {
  // For 600 squares at speed 10 without a saving, the factor 0.88 gives speed 8.8 and 3590 s
  // instead of 3180 s.
  return MarchSecondsAt(distance, NavigationSpeedFactor(distance, penaltySaving) * slowestTravelSpeed, speedBonus);
}

double WorldDistance::MarchMinutes(double distance, double speedBonus) {
  if (distance <= 0) return BaseMinutes;
  if (1.0 + speedBonus <= 0) return Infinity;
  return distance / ((1.0 + speedBonus) * SquaresPerMinute) + BaseMinutes;
}

double WorldDistance::MarchMinutes(const WorldCoordinate& from, const WorldCoordinate& to, double speedBonus) {
  return MarchMinutes(Between(from, to), speedBonus);
}

double WorldDistance::MarchMinutes(double fromX, double fromY, double toX, double toY, double speedBonus) {
  return MarchMinutes(Between(WorldPoint(fromX, fromY), WorldPoint(toX, toY)), speedBonus);
}

int64_t WorldDistance::MarchSeconds(double distance, double speedBonus) {
  return MarchSecondsAt(distance, ReferenceTravelSpeed, speedBonus);
}

int64_t WorldDistance::GatherOutboundSeconds208(double distance, double effectiveSpeed, double navigation) {
  if (!OutboundInputsUsable(distance, effectiveSpeed, navigation)) return Unreachable;
  const int64_t seconds = MarchSecondsWithNavigation(distance, effectiveSpeed, 0.0, navigation);
  // Unreachable must leave before the subtraction, which would turn it into an ordinary, very long
  // time.
  if (seconds == Unreachable) return Unreachable;
  // 12 squares at speed 10 give 240 - 180 = 60 s; distance 0 gives 0, raised to 1.
  return std::max<int64_t>(1, seconds - static_cast<int64_t>(BaseSeconds));
}

}  // namespace QuarnHalvane::Core
