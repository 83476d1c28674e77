#pragma once

#include <cstdint>

namespace QuarnHalvane::Fleets {

// The answer to every travel order, in the order dispatch checks. Values fixed.
enum class FleetTravelResult : int32_t {
  Success = 0,
  InvalidSlot = 1,
  SlotEmpty = 2,
  AlreadyTravelling = 3,
  NotTravelling = 4,
  NoPropulsiveHull = 5,
  NoPlayerColony = 6,
  InvalidTarget = 7,
  TargetIsOrigin = 8,
  FleetStillLoaded = 9,
  InsufficientDiamond = 10,
};

}  // namespace QuarnHalvane::Fleets
