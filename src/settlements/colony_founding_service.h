#pragma once

#include <cstdint>
#include <functional>

#include "core/world_geometry.h"
#include "settlements/colony_rights.h"

namespace QuarnHalvane::Settlements {

// The founding rights over the facts the session supplies as functions; any of them may be
// absent, and an absent fact never grants a right.
class ColonyFoundingService {
 public:
  using LevelFunction = std::function<int32_t()>;
  using RegionFunction = std::function<Core::WorldRegion()>;
  using SquareTest = std::function<bool(const Core::WorldCoordinate&)>;

  // `territoryControls` answers whether the player's alliance territory controls a square.
  ColonyFoundingService(LevelFunction commandCentreLevel, LevelFunction slotsHeld, RegionFunction deepestReached,
                        SquareTest territoryControls, SquareTest isSettlementSite, SquareTest isSiteFree);

  // 0 without the function.
  int32_t SlotsHeld() const;
  int32_t NextSlot() const { return SlotsHeld() + 1; }

  ColonyFoundResult CheckProgress() const;
  // The site rules alone, for a packed settlement: the site kind, then occupation, then territory.
  ColonyFoundResult CanRedeploy(const Core::WorldCoordinate& target) const;
  ColonyFoundResult CanFound(const Core::WorldCoordinate& target) const;

 private:
  LevelFunction commandCentreLevel;
  LevelFunction slotsHeld;
  RegionFunction deepestReached;
  SquareTest territoryControls;
  SquareTest isSettlementSite;
  SquareTest isSiteFree;
};

}  // namespace QuarnHalvane::Settlements
