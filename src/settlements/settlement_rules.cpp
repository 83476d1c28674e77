#include "settlements/settlement_rules.h"

#include <algorithm>

#include "settlements/settlement_production.h"

namespace QuarnHalvane::Settlements {

int32_t SettlementRules::CapFor(ColonyBuildingKind kind, int32_t headquartersLevel) {
  if (kind == ColonyBuildingKind::Headquarters) return HeadquartersMaxLevel;
  if (headquartersLevel < 1) return 0;
  // Computed in 64 bits: a corrupt level must not wrap the doubling.
  return static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(headquartersLevel), BuildingMaxLevel));
}

int32_t SettlementRules::MaxLevelOf(ColonyBuildingKind kind) {
  return kind == ColonyBuildingKind::Headquarters ? HeadquartersMaxLevel : BuildingMaxLevel;
}

bool SettlementRules::IsResourceBuilding(ColonyBuildingKind kind) {
  return std::find(ResourceBuildings.begin(), ResourceBuildings.end(), kind) != ResourceBuildings.end();
}

double SettlementRules::StorageCapacity(const Core::GameDatabase* database, ColonyBuildingKind kind,
                                        int32_t headquartersLevel, int32_t warehouseLevel) {
  if (!IsResourceBuilding(kind)) return 0;
  const Core::ResourceDefinition* resource = nullptr;
  const double base = SettlementProduction::MainLv30BaseProduction(database, kind, resource);
  return StorageCapacityOf(base, kind, headquartersLevel, warehouseLevel);
}

double SettlementRules::StorageCapacityOf(double base, ColonyBuildingKind kind, int32_t headquartersLevel,
                                          int32_t warehouseLevel) {
  if (!IsResourceBuilding(kind)) return 0;
  const double headquartersShare = CapFor(kind, headquartersLevel) / 10.0 * 0.4;
  const double warehouseShare = warehouseLevel >= 1 ? warehouseLevel / 10.0 * 0.4 : 0.0;
  return base * 4 * (headquartersShare + warehouseShare);
}

}  // namespace QuarnHalvane::Settlements
