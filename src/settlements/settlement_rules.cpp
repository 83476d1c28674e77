/*
 * Looks up a resource building's hourly reference production and hands it to StorageCapacityOf
 * with both levels; a kind outside the four resource buildings gets 0 before the database is
 * touched.
 */
#include "settlements/settlement_rules.h"

#include "settlements/settlement_production.h"

namespace QuarnHalvane::Settlements {

double SettlementRules::StorageCapacity(const Core::GameDatabase* database, ColonyBuildingKind kind,
                                        int32_t headquartersLevel, int32_t warehouseLevel) {
  if (!IsResourceBuilding(kind)) return 0;
  const Core::ResourceDefinition* resource = nullptr;
  const double base = SettlementProduction::MainLv30BaseProduction(database, kind, resource);
  return StorageCapacityOf(base, kind, headquartersLevel, warehouseLevel);
}

}  // namespace QuarnHalvane::Settlements
