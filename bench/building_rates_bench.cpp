// The rates production and the energy grid read from every building on every window: a colony
// of 30 buildings, half of them mines with four areas each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"

namespace {

using QuarnHalvane::Core::BuildingDefinition;
using QuarnHalvane::Core::BuildingLevelData;
using QuarnHalvane::Core::ConstructionState;
using QuarnHalvane::Core::ResourceDefinition;
using QuarnHalvane::Core::SubUnitLevelData;
using QuarnHalvane::Economy::BuildingInstance;

// The fixture points into itself: the level records hold the addresses of metal and water, and
// each instance is given the address of mine or reactor. A Colony must therefore stay where it was
// built. The buildings are declared last, so they are destroyed before the definitions.
struct Colony {
  ResourceDefinition metal;
  ResourceDefinition water;
  BuildingDefinition mine;
  BuildingDefinition reactor;
  std::vector<std::unique_ptr<BuildingInstance>> buildings;

  Colony() {
    metal.id = "Metal";
    water.id = "Water";
    mine.id = "MetalMine";
    mine.usesSubUnits = true;
    mine.subUnitUnlocks = {{1, 4}};
    reactor.id = "VoidReactor";
    for (int level = 1; level <= 10; ++level) {
      BuildingLevelData record;
      record.consumptionPerHour = {{&water, 5.0 * level}};
      record.energyFuelPerHour = {{&metal, 1.0 * level}};
      record.energyConsumption = 2.0f;
      record.subUnitEfficiencyBonus = 0.05f * static_cast<float>(level);
      // push_back copies the record, so the mine's level is stored before production is set and
      // carries none itself; the mine's production figures are in its sub-unit levels. The
      // reactor's copy keeps the consumption and fuel too.
      mine.levels.push_back(record);
      record.productionPerHour = {{&metal, 10.0 * level}, {&water, 4.0 * level}};
      reactor.levels.push_back(record);
      SubUnitLevelData area;
      area.productionPerHour = {{&metal, 60.0 * level}, {&water, 6.0 * level}};
      area.energyConsumption = 12.0f;
      mine.subUnitLevels.push_back(area);
    }
    // Levels stay within the ten records above: i = 12 is a mine at level 3, i = 13 a reactor at
    // level 4.
    for (int i = 0; i < 30; ++i) {
      const bool isMine = i % 2 == 0;
      auto building =
          std::make_unique<BuildingInstance>("b" + std::to_string(i), isMine ? &mine : &reactor,
                                             QuarnHalvane::Core::GridCell{i, i}, 1 + i % 10, ConstructionState::Idle);
      // Area levels wrap within 1 to 10 as well: the mine at i = 8 gets 9, 10, 1 and 2.
      if (isMine)
        for (int area = 0; area < 4; ++area) building->AddSubUnit().RestoreLevel(1 + (i + area) % 10);
      buildings.push_back(std::move(building));
    }
  }

  // The sum mixes unlike quantities and means nothing as a figure; it makes each amount read count
  // towards a result the benchmarks keep.
  double ReadAll() const {
    double sum = 0.0;
    for (const auto& building : buildings) {
      for (const auto& amount : building->GetProductionPerHour()) sum += amount.amount;
      for (const auto& amount : building->GetConsumptionPerHour()) sum -= amount.amount;
      sum += building->GetEnergyConsumption();
    }
    return sum;
  }
};

// Cached: what every window after the first pays.
void BM_BuildingRatesCached(benchmark::State& state) {
  Colony colony;
  for (auto _ : state) benchmark::DoNotOptimize(colony.ReadAll());
}
BENCHMARK(BM_BuildingRatesCached);

// Every cache rebuilt: the window after a completion or a new sub-unit.
void BM_BuildingRatesAfterChange(benchmark::State& state) {
  Colony colony;
  for (auto _ : state) {
    // The marking is timed together with the reads that follow it.
    for (const auto& building : colony.buildings) building->MarkDirty();
    benchmark::DoNotOptimize(colony.ReadAll());
  }
}
BENCHMARK(BM_BuildingRatesAfterChange);

}  // namespace
