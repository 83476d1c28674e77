#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"

namespace QuarnHalvane::Bench {

// The kinds of a powered colony of 40 buildings: a void and a fusion reactor burning
// more EnergyCrystal than the crystal mine yields, the four flexible mines and 34 other buildings that draw a little
// and produce a little. The reactors together cover the draw; the void reactor alone does not.
class PoweredColonyData {
 public:
  static constexpr int32_t OtherBuildings = 34;

  PoweredColonyData() {
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
      auto resource = std::make_unique<Core::ResourceDefinition>();
      resource->id = id;
      resource->sortOrder = static_cast<int32_t>(resources.size());
      resource->baseCapacity = 1e15;
      resources.push_back(database.AddResource(std::move(resource)));
    }
    Kind("VoidReactor", [](Core::BuildingLevelData& level) { level.energyOutput = 1000; });
    Kind("FusionReactor", [this](Core::BuildingLevelData& level) {
      level.energyOutput = 1000;
      level.energyFuelPerHour = {{resources[3], 500}};
    });
    for (size_t i = 0; i < Economy::ResourceEnergyAllocations::Ids.size(); ++i) {
      Kind(std::string(Economy::ResourceEnergyAllocations::Ids[i]), [this, i](Core::BuildingLevelData& level) {
        level.energyConsumption = 200;
        level.productionPerHour = {{resources[i], 400.0 + 10.0 * static_cast<double>(i)}};
      });
    }
    for (int32_t i = 0; i < OtherBuildings; ++i) {
      Kind("Works" + std::to_string(i), [this, i](Core::BuildingLevelData& level) {
        level.energyConsumption = 20;
        level.productionPerHour = {{resources[static_cast<size_t>(i) % 3], 5.0 + i}};
      });
    }
  }

  Core::GameDatabase database;
  std::vector<const Core::ResourceDefinition*> resources;

 private:
  template <class Fill>
  void Kind(const std::string& id, Fill fill) {
    auto kind = std::make_unique<Core::BuildingDefinition>();
    kind->id = id;
    Core::BuildingLevelData level;
    fill(level);
    kind->levels.push_back(level);
    database.AddBuilding(std::move(kind));
  }
};

// One such colony, every building at level 1 and registered with production, on the real grid
// (wired as the session wires it) or on none.
struct PoweredColony {
  PoweredColony(const PoweredColonyData& data, Core::GameClock& clock, bool withGrid, int64_t start)
      : inventory(&data.database, &clock), production(&inventory, withGrid ? &grid : nullptr, &clock, start) {
    grid.AttachModifiers(&production.ModifierService(), &clock);
    grid.AttachAllocations(&shares);
    grid.AttachFuelStore([this](const Core::ResourceDefinition* resource) { return inventory.Available(resource); });
    grid.AttachFuelInflow(
        [this](const Core::ResourceDefinition* resource) { return production.NetPerHourFor(resource); });
    for (const Core::BuildingDefinition* kind : data.database.Buildings()) {
      buildings.push_back(std::make_unique<Economy::BuildingInstance>("b-" + kind->id, kind, Core::GridCell{0, 0}, 1,
                                                                      Core::ConstructionState::Idle));
      buildings.back()->SetFlexibleResource(Economy::ResourceEnergyAllocations::IsFlexible(kind->id));
      production.Register(buildings.back().get());
    }
  }

  Economy::ResourceInventory inventory;
  Economy::ResourceEnergyAllocations shares;
  Economy::EnergyGrid grid;
  Economy::ProductionSystem production;
  std::vector<std::unique_ptr<Economy::BuildingInstance>> buildings;
};

}  // namespace QuarnHalvane::Bench
