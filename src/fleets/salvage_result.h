#pragma once

#include <cstdint>

namespace QuarnHalvane::Fleets {

// The answer to a salvage order, in the order the checks run. Values fixed.
enum class SalvageResult : int32_t {
  Success = 0,
  InvalidSlot = 1,
  SlotEmpty = 2,
  FleetHasDeparted = 3,
  NoPropulsiveHull = 4,
  NoPlayerColony = 5,
  FleetStillLoaded = 6,
  NoSalvager = 7,
  NoSalvageCapacity = 8,
  TargetNotFound = 9,
  TargetExpired = 10,
  TargetDepleted = 11,
  AlreadySalvagingTarget = 12,
  TargetIsOrigin = 13,
  NotEnoughFlux = 14,
  ServerAuthorityRequired = 15,
};

}  // namespace QuarnHalvane::Fleets
