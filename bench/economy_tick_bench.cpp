// One simulation tick of the colony economy: due constructions checked and production run for
// the second, in a colony of 60 buildings (half of them mines with areas, a few upgrading)
// with 40 modifiers in force.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/countdown.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'700'000'000;
// Both kinds get this many level records. Buildings start at 1 to 9, leaving a next level to
// upgrade to, while areas use the full 1 to 10.
constexpr int32_t Levels = 10;

struct Colony {
  // The database and the clock are declared before the services that hold pointers to them, so
  // they are destroyed after those services.
  Core::GameDatabase database;
  std::vector<const Core::ResourceDefinition*> resources;
  Testing::FakeClock clock{Start};
  std::unique_ptr<Economy::ResourceInventory> inventory;
  std::unique_ptr<Economy::ProductionSystem> production;
  std::unique_ptr<Economy::BuildingManager> manager;

  Colony() {
    for (const char* id : {"Metal", "Water", "Ionex", "EnergyCrystal"}) {
      auto resource = std::make_unique<Core::ResourceDefinition>();
      resource->id = id;
      resource->sortOrder = static_cast<int32_t>(resources.size());
      resource->baseCapacity = 1e12;  // never full: every tick stores
      resources.push_back(database.AddResource(std::move(resource)));
    }
    // The resources must be registered by now, because AddKind indexes all four of them.
    const Core::BuildingDefinition* mine = AddKind("Mine", true);
    const Core::BuildingDefinition* plant = AddKind("Plant", false);
    inventory = std::make_unique<Economy::ResourceInventory>(&database, &clock.Clock());
    // Nothing here produces EnergyCrystal, so the plants live off this stock. Thirty plants at
    // level 9 or below use at most 540 an hour before modifiers, so a million lasts over 1,800
    // simulated hours.
    for (const auto* resource : resources) inventory->ForceAdd(resource, 1e6);
    production = std::make_unique<Economy::ProductionSystem>(inventory.get(), nullptr, &clock.Clock(), Start);
    manager = std::make_unique<Economy::BuildingManager>(&database, &clock.Clock(), inventory.get(), production.get(),
                                                         nullptr);
    // Even numbers are mines and odd ones plants, laid out in three rows of 20 so that no two
    // share a cell: building 45 is a plant of level 1 at (5, 2). The upgrades fall on 0, 12, 24,
    // 36 and 48, all of them mines.
    for (int32_t i = 0; i < 60; ++i) {
      const bool isMine = i % 2 == 0;
      Economy::BuildingInstance& building = manager->Create(isMine ? mine : plant, Core::GridCell{i % 20, i / 20},
                                                            1 + i % (Levels - 1), Core::ConstructionState::Idle);
      if (isMine)
        for (int32_t area = 0; area < 4; ++area) building.AddSubUnit().RestoreLevel(1 + (i + area) % Levels);
      // A few jobs running, none of them ending during the measurement.
      if (i % 12 == 0) building.StartUpgrade(Core::Countdown(Start, Start + 1'000'000'000));
      building.MarkDirty();
    }
    // Of the 40, ten act on storage capacity and thirty on production, and eight are
    // multiplicative. Even numbers name a resource, for example 10 gives index 5 % 4 = 1, Water;
    // odd ones carry no id.
    for (int32_t i = 0; i < 40; ++i) {
      const Core::ModifierTarget target =
          i % 4 == 3 ? Core::ModifierTarget::StorageCapacity : Core::ModifierTarget::ResourceProduction;
      const std::string resourceId = i % 2 == 0 ? resources[static_cast<size_t>(i / 2) % 4]->id : std::string();
      // Each iteration advances one second, so even the earliest of these ends is a billion
      // iterations away and the modifier count stays constant.
      const int64_t end = i % 3 == 0 ? Core::ProductionModifier::Never : Start + 1'000'000'000 + i;
      production->AddModifier(Core::ProductionModifier(
          "source:" + std::to_string(i), 1.05f, end, target, resourceId,
          i % 5 == 0 ? Core::ModifierOperation::Multiplicative : Core::ModifierOperation::Additive));
    }
    manager->RefreshStorageCapacity();
  }

  // Builds a kind with one record per level in ascending order, so level n sits at index n - 1.
  // The database takes ownership and the returned pointer is only borrowed.
  const Core::BuildingDefinition* AddKind(const std::string& id, bool withAreas) {
    auto kind = std::make_unique<Core::BuildingDefinition>();
    kind->id = id;
    kind->footprint = {1, 1};
    kind->usesSubUnits = withAreas;
    if (withAreas) kind->subUnitUnlocks = {{1, 4}};
    for (int32_t level = 1; level <= Levels; ++level) {
      Core::BuildingLevelData record;
      record.upgradeCost = {{resources[0], 100.0 * level}};
      record.constructionTimeSeconds = 60 * level;
      // The bonus rotates through the resources by level: level 1 stores 500 more Water, level 4
      // 2,000 more Metal.
      record.storageBonus = {{resources[static_cast<size_t>(level) % 4], 500.0 * level}};
      record.subUnitEfficiencyBonus = 0.02f * static_cast<float>(level);
      // A kind has its output either here or in its area records below, not in both. A plant of
      // level 5 makes 200 Water and 50 Ionex an hour and uses 10 EnergyCrystal.
      if (!withAreas) {
        record.productionPerHour = {{resources[1], 40.0 * level}, {resources[2], 10.0 * level}};
        record.consumptionPerHour = {{resources[3], 2.0 * level}};
      }
      kind->levels.push_back(record);
      if (withAreas) {
        Core::SubUnitLevelData area;
        area.productionPerHour = {{resources[0], 60.0 * level}};
        area.constructionTimeSeconds = 30 * level;
        kind->subUnitLevels.push_back(area);
      }
    }
    return database.AddBuilding(std::move(kind));
  }
};

void BM_EconomyTick(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Colony colony;
  for (auto _ : state) {
    // The clock moves first, so that every pass settles a new second instead of repeating one
    // already produced.
    colony.clock.Advance(1);
    benchmark::DoNotOptimize(colony.manager->CompleteFinishedConstructions());
    colony.production->Tick();
  }
  state.counters["buildings"] = static_cast<double>(colony.manager->Count());
  state.counters["modifiers"] = static_cast<double>(colony.production->ModifierService().Count());
}
BENCHMARK(BM_EconomyTick)->Unit(benchmark::kMicrosecond);

}  // namespace
