#include "settlements/colony_dispatch.h"

namespace QuarnHalvane::Settlements {
namespace {

std::string_view TravelName(Fleets::FleetTravelResult result) {
  using R = Fleets::FleetTravelResult;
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

}  // namespace

std::string_view NameOf(ColonyDispatchResult result) {
  switch (result) {
    case ColonyDispatchResult::Success:
      return "Success";
    case ColonyDispatchResult::NoArkAboard:
      return "NoArkAboard";
    case ColonyDispatchResult::CannotFound:
      return "CannotFound";
    case ColonyDispatchResult::TravelRefused:
      return "TravelRefused";
    case ColonyDispatchResult::AlreadyColonising:
      return "AlreadyColonising";
    case ColonyDispatchResult::ServerAuthorityRequired:
      return "ServerAuthorityRequired";
  }
  return "Unknown";
}

ColonyDispatch ColonyDispatch::CannotFound(ColonyFoundResult found) {
  ColonyDispatch dispatch(ColonyDispatchResult::CannotFound);
  dispatch.found = found;
  return dispatch;
}

ColonyDispatch ColonyDispatch::TravelRefused(Fleets::FleetTravelResult travel) {
  ColonyDispatch dispatch(ColonyDispatchResult::TravelRefused);
  dispatch.travel = travel;
  return dispatch;
}

std::string ColonyDispatch::ToString() const {
  if (result == ColonyDispatchResult::CannotFound) return "CannotFound:" + std::string(NameOf(found));
  if (result == ColonyDispatchResult::TravelRefused) return "TravelRefused:" + std::string(TravelName(travel));
  return std::string(NameOf(result));
}

}  // namespace QuarnHalvane::Settlements
