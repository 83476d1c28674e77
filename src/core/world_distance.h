#pragma once

#include <cstdint>
#include <limits>

#include "core/world_geometry.h"

namespace QuarnHalvane::Core {

// The one travel-time model of the world map. Distances are in squares between cell
// centres; speeds are unit travel speeds (10 covers 12 squares a minute); times are whole
// seconds. A march that cannot arrive takes Unreachable seconds: add it to a time with
// Engine::SaturatingAdd, never with a plain +.
class WorldDistance {
 public:
  static constexpr double BaseMinutes = 3.0;
  static constexpr double SquaresPerMinute = 12.0;
  static constexpr double ReferenceTravelSpeed = 10.0;
  static constexpr int64_t Unreachable = std::numeric_limits<int64_t>::max();

  // Euclidean distance; NaN when either coordinate is invalid.
  static double Between(const WorldPoint& from, const WorldPoint& to);
  static double Between(const WorldCoordinate& from, const WorldCoordinate& to);

  // Squares per minute, 0 for a speed that is not above 0.
  static double MapSpeedFor(double slowestTravelSpeed);
  // 0 up to 100 squares, rising piecewise to 0.15 from 750 on; 0 for NaN.
  static double DistancePenalty(double distance);
  // 1 - penalty × (1 - saving); the saving is rounded to 6 decimals and held to 0..1, and
  // NaN saves nothing.
  static double NavigationSpeedFactor(double distance, double penaltySaving);

  // Infinity for a speed or a bonus under which the fleet never arrives.
  static double MarchMinutesAt(double distance, double slowestTravelSpeed, double speedBonus);
  // Whole seconds rounded up; Unreachable when the minutes are not finite.
  static int64_t MarchSecondsAt(double distance, double slowestTravelSpeed, double speedBonus);
  static int64_t MarchSecondsWithNavigation(double distance, double slowestTravelSpeed, double speedBonus,
                                            double penaltySaving);

  // At the reference speed.
  static double MarchMinutes(double distance, double speedBonus);
  static double MarchMinutes(const WorldCoordinate& from, const WorldCoordinate& to, double speedBonus);
  static double MarchMinutes(double fromX, double fromY, double toX, double toY, double speedBonus);
  static int64_t MarchSeconds(double distance, double speedBonus);

  // A gathering fleet's way out: the march with navigation less the base minutes, at least
  // 1 s; Unreachable for a non-finite or negative distance, a speed that is not finite and
  // positive, or a non-finite navigation.
  static int64_t GatherOutboundSeconds208(double distance, double effectiveSpeed, double navigation);

  // Whole seconds rounded up; Unreachable for anything not finite or not below 2^63.
  static int64_t CeilSeconds(double seconds);
  // The input guard the outbound legs (a gathering's, a hunt's) share.
  static bool OutboundInputsUsable(double distance, double effectiveSpeed, double navigation);
};

}  // namespace QuarnHalvane::Core
