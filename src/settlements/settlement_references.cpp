/*
 * Answers what a settlement yields and can store from the main colony's four figures, which are
 * read once and kept. The first lookup that reaches All reads them in one go; Find turns a kind
 * into its slot there, and BaseProduction hands the figure to PerHour and StorageCapacity, which
 * scale it.
 */
#include "settlements/settlement_references.h"

#include <algorithm>

#include "settlements/settlement_production.h"
#include "settlements/settlement_rules.h"

namespace QuarnHalvane::Settlements {

const std::array<SettlementReferences::Reference, 4>& SettlementReferences::All() const {
  // Buildings changed in the database after this first read are not seen.
  if (!references) {
    const auto& kinds = SettlementRules::ResourceBuildings;
    std::array<Reference, 4> read{};
    if (database != nullptr) {
      for (size_t index = 0; index < kinds.size(); ++index) {
        read[index].perHour =
            SettlementProduction::MainLv30BaseProduction(database, kinds[index], read[index].resource);
      }
    }
    references = read;
  }
  return *references;
}

const SettlementReferences::Reference* SettlementReferences::Find(ColonyBuildingKind kind) const {
  const auto& kinds = SettlementRules::ResourceBuildings;
  const auto found = std::find(kinds.begin(), kinds.end(), kind);
  if (found == kinds.end()) return nullptr;
  // Kinds and figures share one order, so the kind's position is also the figure's.
  return &All()[static_cast<size_t>(found - kinds.begin())];
}

double SettlementReferences::BaseProduction(ColonyBuildingKind kind, const Core::ResourceDefinition*& resource) const {
  // Reset first, so that the early returns leave no resource of an earlier call behind.
  resource = nullptr;
  if (database == nullptr) return 0;
  const Reference* reference = Find(kind);
  if (reference == nullptr) return 0;
  resource = reference->resource;
  return reference->perHour;
}

double SettlementReferences::PerHour(ColonyBuildingKind kind, int32_t level, Core::WorldRegion region,
                                     const Core::ResourceDefinition*& resource) const {
  const double base = BaseProduction(kind, resource);
  // Written as a negation so that NaN gives 0 too.
  if (!(base > 0)) return 0;
  // A mine of 3600 an hour, at level 1 in the Outer region: 3600 * 0.1 * 0.4 = 144.
  return base * SettlementProduction::ShareOfMainLv30(level, region);
}

double SettlementReferences::StorageCapacity(ColonyBuildingKind kind, int32_t headquartersLevel,
                                             int32_t warehouseLevel) const {
  if (!SettlementRules::IsResourceBuilding(kind)) return 0;
  const Core::ResourceDefinition* resource = nullptr;
  return SettlementRules::StorageCapacityOf(BaseProduction(kind, resource), kind, headquartersLevel, warehouseLevel);
}

}  // namespace QuarnHalvane::Settlements
