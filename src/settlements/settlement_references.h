#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/save/settlement_save_data.h"
#include "core/world_geometry.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Settlements {

using Core::ColonyBuildingKind;

// The main colony's four reference figures of one database, read from its building data on
// the first ask and kept as long as this object. Every rate, capacity and boundary of a
// settlement asks for them, so whoever lives as long as the database holds one (the registry)
// and passes it down; nothing outlives it to answer for a database that is gone.
class SettlementReferences {
 public:
  // The database must be filled before the first ask; null gives no production.
  explicit SettlementReferences(const Core::GameDatabase* database) : database(database) {}

  const Core::GameDatabase* Database() const { return database; }
  // Per hour, in `resource` (null when there is none): SettlementProduction::MainLv30BaseProduction.
  double BaseProduction(ColonyBuildingKind kind, const Core::ResourceDefinition*& resource) const;
  // SettlementProduction::PerHour over the kept figure.
  double PerHour(ColonyBuildingKind kind, int32_t level, Core::WorldRegion region,
                 const Core::ResourceDefinition*& resource) const;
  // SettlementRules::StorageCapacity over the kept figure.
  double StorageCapacity(ColonyBuildingKind kind, int32_t headquartersLevel, int32_t warehouseLevel) const;

  struct Reference {
    double perHour = 0;
    const Core::ResourceDefinition* resource = nullptr;
  };
  // The four figures in SettlementRules::ResourceBuildings order, for a settlement that walks
  // all four at every boundary; all zero without a database.
  const std::array<Reference, 4>& All() const;

 private:
  const Reference* Find(ColonyBuildingKind kind) const;

  const Core::GameDatabase* database;
  // One per resource building, in SettlementRules::ResourceBuildings order.
  mutable std::optional<std::array<Reference, 4>> references;
};

}  // namespace QuarnHalvane::Settlements
