// Research over the shipped catalogue: republishing every research at high levels after a load
// (the goal: under 1 ms), and the start check with its block reason for all of them, which the
// research tree asks four times a second (the goal: under 0.5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/save/research_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

// The fake clock, the production system and the snapshot load all take this one instant, so no
// game time lies between building the colony and loading its levels.
constexpr int64_t Now = 1'800'000'000;

struct Colony {
  Colony() {
    // Turned off before the database loads, so that no log echo reaches stderr during the set-up
    // or the timed loops.
    Engine::Log::SetEchoToStderr(false);
    Core::GameDatabaseLoadResult loaded = Core::GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
    database = std::move(loaded.Database);
    database->EnsureBuilt();
    inventory = std::make_unique<Economy::ResourceInventory>(database.get(), &clock.Clock());
    production = std::make_unique<Economy::ProductionSystem>(inventory.get(), nullptr, &clock.Clock(), Now);
    buildings = std::make_unique<Economy::BuildingManager>(database.get(), &clock.Clock(), inventory.get(),
                                                           production.get(), nullptr);
    buildings->Create(database->ResearchCenter(), {0, 0}, 20, Core::ConstructionState::Idle);
    for (const Core::ResourceDefinition* resource : database->Resources()) inventory->ForceAdd(resource, 1e7);
    research = std::make_unique<Economy::ResearchManager>(database.get(), &clock.Clock(), inventory.get(),
                                                          production.get(), buildings.get());
  }

  // Every research one level below its last (at least 1), so that each has a next level.
  void HighLevels() {
    Core::ResearchSaveData save;
    // A research with 10 levels is saved at 9. One with a single level gives max(1, 0) = 1, so no
    // entry is ever written as 0.
    for (const Core::ResearchDefinition* definition : database->Research())
      save.CompletedLevels[definition->id] = std::max(1, definition->MaxLevel() - 1);
    research->LoadFromSnapshot(&save, Now);
  }

  // The order of these members matters: each manager is built with raw pointers to the ones above
  // it. Members are destroyed in reverse, so the research manager goes first and the clock last,
  // and no pointer outlives its target.
  Testing::FakeClock clock{Now};
  std::unique_ptr<Core::GameDatabase> database;
  std::unique_ptr<Economy::ResourceInventory> inventory;
  std::unique_ptr<Economy::ProductionSystem> production;
  std::unique_ptr<Economy::BuildingManager> buildings;
  std::unique_ptr<Economy::ResearchManager> research;
};

// The levels are loaded before the loop, so the time is that of republishing alone. Each pass runs
// over the modifiers the pass before left in place.
void BM_ReapplyAllModifiersAtHighLevels(benchmark::State& state) {
  Colony colony;
  colony.HighLevels();
  for (auto _ : state) {
    colony.research->ReapplyAllModifiers();
    benchmark::DoNotOptimize(colony.production->ModifierService().Count());
  }
}
BENCHMARK(BM_ReapplyAllModifiersAtHighLevels)->Unit(benchmark::kMicrosecond);

void BM_CanResearchAndBlockReasonOfTheTree(benchmark::State& state) {
  Colony colony;
  colony.HighLevels();
  // Published once ahead of the loop, which keeps this cost out of the time of the checks.
  colony.research->ReapplyAllModifiers();
  for (auto _ : state) {
    // One pass covers the whole catalogue, so the reported time is for all researches together.
    // The lengths are summed and handed to DoNotOptimize so that the reason texts count as used
    // and the compiler can't drop the work.
    size_t length = 0;
    for (const Core::ResearchDefinition* definition : colony.database->Research()) {
      benchmark::DoNotOptimize(colony.research->CanResearch(definition));
      length += colony.research->BlockReason(definition).size();
    }
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_CanResearchAndBlockReasonOfTheTree)->Unit(benchmark::kMicrosecond);

}  // namespace
