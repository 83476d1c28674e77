/*
 * Reports the first founding rule that a slot breaks, gives each result its text and maps saved
 * numbers onto regions, keeping no state.
 */
#include "settlements/colony_rights.h"

namespace QuarnHalvane::Settlements {

std::string_view NameOf(ColonyFoundResult result) {
  switch (result) {
    case ColonyFoundResult::Success:
      return "Success";
    case ColonyFoundResult::SlotsExhausted:
      return "SlotsExhausted";
    case ColonyFoundResult::CommandCentreTooLow:
      return "CommandCentreTooLow";
    case ColonyFoundResult::RegionMilestoneMissing:
      return "RegionMilestoneMissing";
    case ColonyFoundResult::OutsideAllianceTerritory:
      return "OutsideAllianceTerritory";
    case ColonyFoundResult::TargetOccupied:
      return "TargetOccupied";
    case ColonyFoundResult::NotASettlementSite:
      return "NotASettlementSite";
  }
  // Reached when the value is none of the enumerators, as a cast integer can be.
  return "Unknown";
}

ColonyFoundResult ColonyRights::CheckProgress(int32_t slotNumber, int32_t commandCentreLevel,
                                              Core::WorldRegion deepestReached) {
  // The range comes first: CommandCentreFor answers the largest int32_t outside 1 to 3, so slot 4
  // at level 99 would otherwise be refused as CommandCentreTooLow.
  if (slotNumber < 1 || slotNumber > MaxColonies) return ColonyFoundResult::SlotsExhausted;
  if (commandCentreLevel < CommandCentreFor(slotNumber)) return ColonyFoundResult::CommandCentreTooLow;
  if (!MilestoneMet(deepestReached, MilestoneFor(slotNumber))) return ColonyFoundResult::RegionMilestoneMissing;
  return ColonyFoundResult::Success;
}

Core::WorldRegion ColonyRights::RegionOf(int32_t saved) {
  // The number is compared before the cast, so 3 gives Inner while 0 and 5 give Invalid.
  return saved >= static_cast<int32_t>(Core::WorldRegion::Outer) &&
                 saved <= static_cast<int32_t>(Core::WorldRegion::Core)
             ? static_cast<Core::WorldRegion>(saved)
             : Core::WorldRegion::Invalid;
}

}  // namespace QuarnHalvane::Settlements
