#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fleets/fleet_travel_result.h"
#include "settlements/colony_rights.h"

namespace QuarnHalvane::Settlements {

// Values fixed.
enum class ColonyDispatchResult : int32_t {
  Success = 0,
  NoArkAboard = 1,
  CannotFound = 2,
  TravelRefused = 3,
  AlreadyColonising = 4,
  ServerAuthorityRequired = 5,
};

std::string_view NameOf(ColonyDispatchResult result);

// What sending an ark came to: the overall result, with the rights or travel refusal behind it.
class ColonyDispatch {
 public:
  static ColonyDispatch Succeeded() { return ColonyDispatch(ColonyDispatchResult::Success); }
  static ColonyDispatch Refused(ColonyDispatchResult result) { return ColonyDispatch(result); }
  static ColonyDispatch CannotFound(ColonyFoundResult found);
  static ColonyDispatch TravelRefused(Fleets::FleetTravelResult travel);

  ColonyDispatchResult Result() const { return result; }
  // Success unless the result is CannotFound.
  ColonyFoundResult Found() const { return found; }
  // Success unless the result is TravelRefused.
  Fleets::FleetTravelResult Travel() const { return travel; }
  bool IsSuccess() const { return result == ColonyDispatchResult::Success; }

  // "CannotFound:TargetOccupied", "TravelRefused:NoPlayerColony", else the result's name.
  std::string ToString() const;

 private:
  explicit ColonyDispatch(ColonyDispatchResult result) : result(result) {}

  ColonyDispatchResult result;
  ColonyFoundResult found = ColonyFoundResult::Success;
  Fleets::FleetTravelResult travel = Fleets::FleetTravelResult::Success;
};

}  // namespace QuarnHalvane::Settlements
