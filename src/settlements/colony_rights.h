#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "core/world_geometry.h"

namespace QuarnHalvane::Settlements {

// Why a settlement may or may not be founded. Values fixed.
enum class ColonyFoundResult : int32_t {
  Success = 0,
  SlotsExhausted = 1,
  CommandCentreTooLow = 2,
  RegionMilestoneMissing = 3,
  OutsideAllianceTerritory = 4,
  TargetOccupied = 5,
  NotASettlementSite = 6,
};

std::string_view NameOf(ColonyFoundResult result);

// The founding rules: at most three settlements; the Nth needs a Command Centre of level 9 × N,
// and the second and third a world region of depth N reached.
struct ColonyRights {
  static constexpr int32_t MaxColonies = 3;

  static int32_t CommandCentreFor(int32_t slotNumber) {
    return slotNumber >= 1 && slotNumber <= MaxColonies ? 9 * slotNumber : std::numeric_limits<int32_t>::max();
  }
  // 0 for no milestone.
  static int32_t MilestoneFor(int32_t slotNumber) { return slotNumber == 2 || slotNumber == 3 ? slotNumber : 0; }
  // The invalid region counts as nothing reached.
  static bool MilestoneMet(Core::WorldRegion reached, int32_t required) {
    return required == 0 || (reached != Core::WorldRegion::Invalid && static_cast<int32_t>(reached) >= required);
  }
  // The slot count, then the Command Centre, then the region milestone.
  static ColonyFoundResult CheckProgress(int32_t slotNumber, int32_t commandCentreLevel,
                                         Core::WorldRegion deepestReached);
  // A saved region number; one naming no region counts as nothing reached.
  static Core::WorldRegion RegionOf(int32_t saved);
};

}  // namespace QuarnHalvane::Settlements
