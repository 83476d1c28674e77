/*
 * Gives order and placement results their names as text, joining the two when the ground was the
 * reason for a refusal.
 */
#include "alliance/alliance_order.h"

namespace QuarnHalvane::Alliance {

const char* TerritoryOrderResultName(TerritoryOrderResult result) {
  using R = TerritoryOrderResult;
  switch (result) {
    case R::Success:
      return "Success";
    case R::NotAMember:
      return "NotAMember";
    case R::RankTooLow:
      return "RankTooLow";
    case R::CannotAfford:
      return "CannotAfford";
    case R::BadPlacement:
      return "BadPlacement";
    case R::NoSuchStructure:
      return "NoSuchStructure";
  }
  // Reached only by a number cast into the enumeration that matches no case. With no default
  // label, a compiler can warn about a new result that has no name here.
  return "Unknown";
}

const char* TerritoryPlacementResultName(TerritoryPlacementResult result) {
  using R = TerritoryPlacementResult;
  switch (result) {
    case R::Success:
      return "Success";
    case R::OutOfBounds:
      return "OutOfBounds";
    case R::LimitReached:
      return "LimitReached";
    case R::NotAdjacent:
      return "NotAdjacent";
    case R::OverlapsRival:
      return "OverlapsRival";
    case R::AlreadyHeld:
      return "AlreadyHeld";
    case R::NoHeadquarters:
      return "NoHeadquarters";
  }
  return "Unknown";
}

std::string AllianceOrder::ToString() const {
  // For other results the factories leave Placement at Success, which would mislead in the text.
  // Ground(OutOfBounds) reads "BadPlacement:OutOfBounds".
  if (Result == TerritoryOrderResult::BadPlacement)
    return std::string("BadPlacement:") + TerritoryPlacementResultName(Placement);
  return TerritoryOrderResultName(Result);
}

}  // namespace QuarnHalvane::Alliance
