#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/save/settlement_save_data.h"
#include "core/world_geometry.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Settlements {

using Core::ColonyBuildingKind;

// What a settlement building yields: a share of the main colony's building at its top level,
// by the settlement building's level and the region it stands in.
struct SettlementProduction {
  // Sub-units counted for a main-colony building that works with them.
  static constexpr int32_t MainLv30Wells = 4;

  // "MetalMine", "IonexExtractor", "WaterFacility", "CrystalMine"; empty for any other kind.
  static std::optional<std::string_view> MainBuildingIdFor(ColonyBuildingKind kind);
  // Per hour, in `resource` (null when there is none). Reads the building data each time;
  // settlements ask a SettlementReferences, which reads it once.
  static double MainLv30BaseProduction(const Core::GameDatabase* database, ColonyBuildingKind kind,
                                       const Core::ResourceDefinition*& resource);
  static double MainLv30RoofMultiplier(const Core::GameDatabase* database, ColonyBuildingKind kind);
  static double RegionFactor(Core::WorldRegion region) {
    switch (region) {
      case Core::WorldRegion::Outer:
        return 0.4;
      case Core::WorldRegion::Middle:
        return 0.5;
      case Core::WorldRegion::Inner:
        return 0.6;
      case Core::WorldRegion::Core:
        return 0.7;
      default:
        return 0;
    }
  }
  static double ShareOfMainLv30(int32_t level, Core::WorldRegion region) {
    if (level < 1) return 0;
    return level / 10.0 * RegionFactor(region);
  }
  static double PerHour(const Core::GameDatabase* database, ColonyBuildingKind kind, int32_t level,
                        Core::WorldRegion region, const Core::ResourceDefinition*& resource);
};

}  // namespace QuarnHalvane::Settlements
