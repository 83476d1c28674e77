/*
 * Answers whether a settlement may be founded or re-deployed by asking the supplied functions
 * afresh on each call and keeping no result. CanFound checks progress and then the site rules,
 * which CanRedeploy applies alone.
 */
#include "settlements/colony_founding_service.h"

#include <utility>

namespace QuarnHalvane::Settlements {

ColonyFoundingService::ColonyFoundingService(LevelFunction commandCentreLevel, LevelFunction slotsHeld,
                                             RegionFunction deepestReached, SquareTest territoryControls,
                                             SquareTest isSettlementSite, SquareTest isSiteFree)
    : commandCentreLevel(std::move(commandCentreLevel)),
      slotsHeld(std::move(slotsHeld)),
      deepestReached(std::move(deepestReached)),
      territoryControls(std::move(territoryControls)),
      isSettlementSite(std::move(isSettlementSite)),
      isSiteFree(std::move(isSiteFree)) {}

int32_t ColonyFoundingService::SlotsHeld() const { return slotsHeld ? slotsHeld() : 0; }

// Judges the slot about to be filled: with 2 held it asks about slot 3. Missing facts become level
// 0 and an invalid region.
ColonyFoundResult ColonyFoundingService::CheckProgress() const {
  return ColonyRights::CheckProgress(NextSlot(), commandCentreLevel ? commandCentreLevel() : 0,
                                     deepestReached ? deepestReached() : Core::WorldRegion::Invalid);
}

// The first failing rule is the answer, so an occupied square outside the territory reports
// TargetOccupied.
ColonyFoundResult ColonyFoundingService::CanRedeploy(const Core::WorldCoordinate& target) const {
  if (!target.IsValid() || !isSettlementSite || !isSettlementSite(target)) return ColonyFoundResult::NotASettlementSite;
  if (!isSiteFree || !isSiteFree(target)) return ColonyFoundResult::TargetOccupied;
  if (!territoryControls || !territoryControls(target)) return ColonyFoundResult::OutsideAllianceTerritory;
  return ColonyFoundResult::Success;
}

// Progress hides site trouble: with the slots exhausted, even an occupied square reports the
// progress refusal.
ColonyFoundResult ColonyFoundingService::CanFound(const Core::WorldCoordinate& target) const {
  const ColonyFoundResult progress = CheckProgress();
  return progress == ColonyFoundResult::Success ? CanRedeploy(target) : progress;
}

}  // namespace QuarnHalvane::Settlements
