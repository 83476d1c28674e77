// The speed-up planner for a 30-day job and at its bound, and the list of busy jobs of a colony
// of 60 buildings (half of them mines with four areas, some buildings and areas busy) with
// production already settled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arena/arena_speedups.h"
#include "core/building_definition.h"
#include "core/countdown.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/items/speedup_planner.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

// Times two separate jobs: planning with speed-up items, which needs just a stock table and a
// length in seconds, and listing busy jobs, which needs a whole colony. The planning benchmarks
// hand Plan a pointer for a byte count and publish that count as a counter after the loop. The
// listing benchmark builds a Colony, moves its clock on and ticks production once before its loop
// starts, so none of that setup is in the measured time.
constexpr int64_t Start = 1'700'000'000;

void BM_PlanThirtyDays(benchmark::State& state) {
  // Each pair is an item's minutes and how many are held: 5,000 + 10,000 + 10,000 + 15,000 +
  // 30,000 = 70,000 minutes, against the 43,200 minutes in 2,592,000 seconds, so the stock
  // outlasts the job.
  const Economy::SpeedupStock stock{{1, 5'000}, {5, 2'000}, {10, 1'000}, {15, 1'000}, {60, 500}};
  int64_t bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Economy::SpeedupPlanner::Plan(2'592'000, stock, &bytes));
  state.counters["table_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlanThirtyDays)->Unit(benchmark::kMicrosecond);

void BM_PlanAtTheBound(benchmark::State& state) {
  // Holds 1,000,000 + 500,000 + 500,000 + 300,000 + 600,000 = 2,900,000 minutes, so the job's
  // length sets the size of the problem, not a shortage of items.
  const Economy::SpeedupStock stock{{1, 1'000'000}, {5, 100'000}, {10, 50'000}, {15, 20'000}, {60, 10'000}};
  // 1,999,939 minutes needed, plus the largest item: the bound of 2,000,000 minutes less one.
  const int64_t seconds = 1'999'940 * 60;
  int64_t bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Economy::SpeedupPlanner::Plan(seconds, stock, &bytes));
  state.counters["table_bytes"] = static_cast<double>(bytes);
  state.counters["table_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PlanAtTheBound)->Unit(benchmark::kMillisecond);

// Members are destroyed in reverse order, so the manager goes before the production, inventory,
// clock and database whose addresses it was given. Keep that order, and keep a Colony where it was
// built, since those addresses lead into it.
struct Colony {
  Core::GameDatabase database;
  const Core::ResourceDefinition* metal = nullptr;
  Testing::FakeClock clock{Start};
  std::unique_ptr<Economy::ResourceInventory> inventory;
  std::unique_ptr<Economy::ProductionSystem> production;
  std::unique_ptr<Economy::BuildingManager> manager;

  Colony() {
    auto resource = std::make_unique<Core::ResourceDefinition>();
    resource->id = "Metal";
    resource->baseCapacity = 1e12;
    // Must be set before AddKind runs, which copies this pointer into the production records.
    metal = database.AddResource(std::move(resource));
    const Core::BuildingDefinition* mine = AddKind("Mine", true);
    const Core::BuildingDefinition* plant = AddKind("Plant", false);
    inventory = std::make_unique<Economy::ResourceInventory>(&database, &clock.Clock());
    production = std::make_unique<Economy::ProductionSystem>(inventory.get(), nullptr, &clock.Clock(), Start);
    manager = std::make_unique<Economy::BuildingManager>(&database, &clock.Clock(), inventory.get(), production.get(),
                                                         nullptr);
    for (int32_t i = 0; i < 60; ++i) {
      const bool isMine = i % 2 == 0;
      Economy::BuildingInstance& building =
          manager->Create(isMine ? mine : plant, Core::GridCell{i % 20, i / 20}, 5, Core::ConstructionState::Idle);
      if (isMine) {
        for (int32_t area = 0; area < 4; ++area) building.AddSubUnit().RestoreLevel(2);
        if (i % 6 == 0) building.GetSubUnit(1)->StartUpgrade(Core::Countdown(Start, Start + 1'000'000));
      }
      // Multiples of 5 give 12 busy buildings and multiples of 6 gave 10 mines a busy area; 0 and
      // 30 have both, so 22 upgrades are started. Their 1,000,000 seconds are still running when
      // the clock stands at Start + 1.
      if (i % 5 == 0) building.StartUpgrade(Core::Countdown(Start, Start + 1'000'000));
      building.MarkDirty();
    }
  }

  const Core::BuildingDefinition* AddKind(const std::string& id, bool withAreas) {
    auto kind = std::make_unique<Core::BuildingDefinition>();
    kind->id = id;
    kind->displayName = id + " Complex";
    kind->footprint = {1, 1};
    kind->usesSubUnits = withAreas;
    if (withAreas) kind->subUnitUnlocks = {{1, 4}};
    for (int32_t level = 1; level <= 10; ++level) {
      Core::BuildingLevelData record;
      record.constructionTimeSeconds = 60 * level;
      // A plant earns through its own level and a mine through its areas' levels: 200 an hour for
      // a level 5 plant, 120 for a level 2 area.
      if (!withAreas) record.productionPerHour = {{metal, 40.0 * level}};
      kind->levels.push_back(record);
      if (withAreas) {
        Core::SubUnitLevelData area;
        area.productionPerHour = {{metal, 60.0 * level}};
        kind->subUnitLevels.push_back(area);
      }
    }
    return database.AddBuilding(std::move(kind));
  }
};

void BM_AvailableSixtyBuildings(benchmark::State& state) {
  // Comes before the colony is built, so that log lines from its construction are not echoed
  // either.
  Engine::Log::SetEchoToStderr(false);
  Colony colony;
  // Production was created at Start, so this second gives Tick a span to settle outside the timed
  // loop.
  colony.clock.Advance(1);
  colony.production->Tick();
  size_t listed = 0;
  for (auto _ : state) {
    std::vector<Economy::ArenaSpeedupJob> jobs = Arena::ArenaSpeedups::Available(
        {&colony.clock.Clock(), colony.production.get(), colony.manager.get(), nullptr, nullptr, nullptr});
    listed = jobs.size();
    benchmark::DoNotOptimize(jobs);
  }
  // The count from the last pass; timings compare fairly only between runs that list the same
  // number.
  state.counters["jobs"] = static_cast<double>(listed);
}
BENCHMARK(BM_AvailableSixtyBuildings)->Unit(benchmark::kMicrosecond);

}  // namespace
