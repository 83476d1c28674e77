#pragma once

// A colony held in memory and filled for an attack: buildings, stock, buffered production and a
// garrison, on its own real services.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "colony_attacks/in_memory_colony_combat_source.h"
#include "core/save/resource_inventory_snapshot.h"
#include "defence/garrison_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_buffer.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "fleets/fleet_unit_request.h"

namespace QuarnHalvane::Testing {

class DefendingColony {
 public:
  DefendingColony(std::string_view ownerId, int32_t colonyObjectId, const Core::GameDatabase* database,
                  Core::GameClock* clock)
      : colony(ownerId, colonyObjectId, database, clock), database(database) {}

  ColonyAttacks::InMemoryColonyCombatSource& Colony() { return colony; }

  // Off the map, so that no slot rules stand in the way.
  Economy::BuildingInstance& Build(std::string_view kind, int32_t level) {
    const Core::BuildingDefinition* definition = database->GetBuilding(kind);
    EXPECT_NE(definition, nullptr) << kind;
    return colony.Buildings()->Create(definition, Core::GridCell{-1, -1}, level, Core::ConstructionState::Idle);
  }

  // Past any capacity.
  void Stock(std::string_view resource, double amount) {
    colony.Resources()->ForceAdd(database->GetResource(resource), amount);
  }

  // Buffered in full; whatever the stock has room for flows on into it.
  void Buffer(std::string_view resource, double amount) {
    Core::ResourceInventorySnapshot snapshot = colony.ProductionBuffer()->ToSnapshot();
    snapshot.Amounts[resource] = amount;
    colony.ProductionBuffer()->LoadFromSnapshot(&snapshot);
  }

  // Trained at home, then stationed.
  void Station(const std::vector<Fleets::FleetUnitRequest>& lines) {
    for (const Fleets::FleetUnitRequest& line : lines) colony.Units()->AddReady(line.UnitId, line.Tier, line.Count);
    ASSERT_EQ(colony.Garrison()->TrySetComposition(lines), Defence::GarrisonResult::Success);
  }

  double Held(std::string_view resource) {
    const Core::ResourceDefinition* definition = database->GetResource(resource);
    return colony.Resources()->Get(definition) + colony.ProductionBuffer()->Get(definition);
  }

 private:
  ColonyAttacks::InMemoryColonyCombatSource colony;
  const Core::GameDatabase* database;
};

}  // namespace QuarnHalvane::Testing
