#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/save/settlement_save_data.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}

namespace QuarnHalvane::Settlements {

using Core::ColonyBuildingKind;

// Level caps and storage of a settlement's buildings.
struct SettlementRules {
  static constexpr int32_t HeadquartersMaxLevel = 5;
  static constexpr int32_t BuildingMaxLevel = 10;
  // The kinds a new settlement starts with, at level 1.
  static constexpr std::array<ColonyBuildingKind, 5> ArkFounded = {
      ColonyBuildingKind::Headquarters, ColonyBuildingKind::MetalMine, ColonyBuildingKind::IonexExtractor,
      ColonyBuildingKind::WaterFacility, ColonyBuildingKind::CrystalHarvester};
  static constexpr std::array<ColonyBuildingKind, 4> ResourceBuildings = {
      ColonyBuildingKind::MetalMine, ColonyBuildingKind::IonexExtractor, ColonyBuildingKind::WaterFacility,
      ColonyBuildingKind::CrystalHarvester};

  // The highest level the kind may reach under a Headquarters of that level.
  static int32_t CapFor(ColonyBuildingKind kind, int32_t headquartersLevel) {
    if (kind == ColonyBuildingKind::Headquarters) return HeadquartersMaxLevel;
    if (headquartersLevel < 1) return 0;
    // Computed in 64 bits: a corrupt level must not wrap the doubling.
    return static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(headquartersLevel), BuildingMaxLevel));
  }
  // HeadquartersMaxLevel for the Headquarters, BuildingMaxLevel otherwise.
  static int32_t MaxLevelOf(ColonyBuildingKind kind) {
    return kind == ColonyBuildingKind::Headquarters ? HeadquartersMaxLevel : BuildingMaxLevel;
  }
  static bool IsResourceBuilding(ColonyBuildingKind kind) {
    return std::find(ResourceBuildings.begin(), ResourceBuildings.end(), kind) != ResourceBuildings.end();
  }
  // 3.2 hours of reference production at Headquarters 5 and Warehouse 10; 0 for other kinds.
  static double StorageCapacity(const Core::GameDatabase* database, ColonyBuildingKind kind, int32_t headquartersLevel,
                                int32_t warehouseLevel);
  // The same over the reference figure `base`, already read.
  static double StorageCapacityOf(double base, ColonyBuildingKind kind, int32_t headquartersLevel,
                                  int32_t warehouseLevel) {
    if (!IsResourceBuilding(kind)) return 0;
    return base * 4 * StorageShare(headquartersLevel, warehouseLevel);
  }
  // What of four hours of its reference figure a resource building stores: the same for all
  // four, so that a walk over them reads it once.
  static double StorageShare(int32_t headquartersLevel, int32_t warehouseLevel) {
    const double headquartersShare = CapFor(ColonyBuildingKind::MetalMine, headquartersLevel) / 10.0 * 0.4;
    const double warehouseShare = warehouseLevel >= 1 ? warehouseLevel / 10.0 * 0.4 : 0.0;
    return headquartersShare + warehouseShare;
  }
};

}  // namespace QuarnHalvane::Settlements
