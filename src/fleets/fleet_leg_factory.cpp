/*
 * Builds the record of a fleet's march and later reads the fleet's place on the map back from it.
 * Create fixes the start and arrival times, using Shift to work a preparation time into the
 * arrival; Position turns those stored times into a fraction of the straight line from origin to
 * destination.
 */
#include "fleets/fleet_leg_factory.h"

#include <algorithm>

#include "core/world_distance.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Fleets {

Core::FleetTravelSaveData FleetLegFactory::Create(const Core::WorldPoint& from, const Core::WorldPoint& to,
                                                  const Core::WorldCoordinate& target, Core::TargetKind kind,
                                                  int32_t targetId, int64_t now, double speed, double bonus,
                                                  int32_t preparationSeconds, double distancePenaltySaving) {
  const int64_t march = Core::WorldDistance::MarchSecondsWithNavigation(Core::WorldDistance::Between(from, to), speed,
                                                                        bonus, distancePenaltySaving);
  Core::FleetTravelSaveData leg;
  leg.OriginX = from.X();
  leg.OriginY = from.Y();
  leg.DestinationX = to.X();
  leg.DestinationY = to.Y();
  leg.TargetPacked = target.PackedIndex();
  leg.Kind = kind;
  leg.TargetObjectId = targetId;
  // For other kinds -1 marks that there is no preparation, and Position tests for it.
  leg.ExplorationPreparationSeconds = kind == Core::TargetKind::ExplorationSignal ? preparationSeconds : -1;
  leg.StartedAt = now;
  leg.ArrivesAt = Engine::SaturatingAdd(now, march);
  // The preparation takes the place of the base seconds: 60 moves the arrival 120 s earlier, 600
  // moves it 420 s later.
  if (preparationSeconds >= 0) leg.ArrivesAt = Shift(leg.ArrivesAt, int64_t{preparationSeconds} - BaseSeconds);
  leg.Disposition = Core::ReturnDisposition::PreserveAllocation;
  return leg;
}

int64_t FleetLegFactory::Shift(int64_t arrivesAt, int64_t seconds) {
  // Without this a negative shift would turn an unreachable arrival into an ordinary time.
  if (arrivesAt == Core::WorldDistance::Unreachable) return arrivesAt;
  return Engine::SaturatingAdd(arrivesAt, seconds);
}

Core::WorldPoint FleetLegFactory::Position(const Core::FleetTravelSaveData& leg, int64_t now) {
  double progress = leg.ProgressAt(now);
  const int32_t preparation = leg.ExplorationPreparationSeconds;
  if (leg.Kind == Core::TargetKind::ExplorationSignal && preparation >= 0) {
    // In double, as ProgressAt: the times of a damaged save must not overflow.
    const double moving = static_cast<double>(leg.StartedAt) + preparation;
    // Progress counts from the end of the preparation. With a start at 1000, 60 s of preparation
    // and arrival at 1260, the span is 200: at 1030 progress is clamped to 0, at 1160 it is 0.5.
    // The minimum of 1 keeps the division valid when arrival is not after the preparation.
    const double span = std::max(1.0, static_cast<double>(leg.ArrivesAt) - moving);
    progress = std::clamp((static_cast<double>(now) - moving) / span, 0.0, 1.0);
  }
  return Core::WorldPoint(leg.OriginX + progress * (leg.DestinationX - leg.OriginX),
                          leg.OriginY + progress * (leg.DestinationY - leg.OriginY));
}

}  // namespace QuarnHalvane::Fleets
