#pragma once

#include <cstdint>

#include "core/save/fleet_save_data.h"
#include "core/world_geometry.h"

namespace QuarnHalvane::Fleets {

// The travel leg record: its arrival time and where the fleet is along it. Every time is held
// to the 64-bit range, so a march that never arrives ends at the largest time, never wraps.
struct FleetLegFactory {
  // The fixed minutes a march spends leaving and arriving, as seconds.
  static constexpr int64_t BaseSeconds = 180;

  // An outbound leg from `from` to `to` at `now`, with a signal leg's preparation (or -1).
  static Core::FleetTravelSaveData Create(const Core::WorldPoint& from, const Core::WorldPoint& to,
                                          const Core::WorldCoordinate& target, Core::TargetKind kind, int32_t targetId,
                                          int64_t now, double speed, double bonus, int32_t preparationSeconds,
                                          double distancePenaltySaving);
  // A leg end moved by some seconds; one that never comes stays never.
  static int64_t Shift(int64_t arrivesAt, int64_t seconds);
  // The fleet's point at `now`; a signal fleet waits at its origin while it prepares.
  static Core::WorldPoint Position(const Core::FleetTravelSaveData& leg, int64_t now);
};

}  // namespace QuarnHalvane::Fleets
