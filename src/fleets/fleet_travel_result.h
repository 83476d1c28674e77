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

// The result's name as reports and request texts spell it.
constexpr const char* FleetTravelResultName(FleetTravelResult result) {
  using R = FleetTravelResult;
  switch (result) {
    case R::Success:
      return "Success";
    case R::InvalidSlot:
      return "InvalidSlot";
    case R::SlotEmpty:
      return "SlotEmpty";
    case R::AlreadyTravelling:
      return "AlreadyTravelling";
    case R::NotTravelling:
      return "NotTravelling";
    case R::NoPropulsiveHull:
      return "NoPropulsiveHull";
    case R::NoPlayerColony:
      return "NoPlayerColony";
    case R::InvalidTarget:
      return "InvalidTarget";
    case R::TargetIsOrigin:
      return "TargetIsOrigin";
    case R::FleetStillLoaded:
      return "FleetStillLoaded";
    case R::InsufficientDiamond:
      return "InsufficientDiamond";
  }
  return "Unknown";
}

}  // namespace QuarnHalvane::Fleets
