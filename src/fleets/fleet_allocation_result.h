#pragma once

#include <cstdint>

namespace QuarnHalvane::Fleets {

// The answer to every slot edit, in the order the edits check. Values fixed.
enum class FleetAllocationResult : int32_t {
  Success = 0,
  InvalidSlot = 1,
  UnknownUnit = 2,
  InvalidTier = 3,
  InvalidQuantity = 4,
  NotEnoughReady = 5,
  ExceedsMarchCapacity = 6,
  UnknownCaptain = 7,
  CaptainNotOnRoster = 8,
  CaptainAlreadyAllocated = 9,
  SlotEmpty = 10,
  FleetHasDeparted = 11,
  FleetStillLoaded = 12,
};

}  // namespace QuarnHalvane::Fleets
