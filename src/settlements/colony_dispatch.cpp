/*
 * Builds the answers to a dispatch attempt and turns them into text. A refusal by the founding
 * rights or by travel carries its own detail next to the overall result, and ToString joins the
 * two.
 */
#include "settlements/colony_dispatch.h"

namespace QuarnHalvane::Settlements {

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
  // Reached for a number outside the enum, such as 6 cast to it.
  return "Unknown";
}

// The travel detail keeps its Success default, so one detail at most describes a refusal.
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
  // The detail's type picks the NameOf overload, giving for example "CannotFound:TargetOccupied".
  if (result == ColonyDispatchResult::CannotFound) return "CannotFound:" + std::string(NameOf(found));
  if (result == ColonyDispatchResult::TravelRefused)
    return "TravelRefused:" + std::string(Fleets::FleetTravelResultName(travel));
  return std::string(NameOf(result));
}

}  // namespace QuarnHalvane::Settlements
