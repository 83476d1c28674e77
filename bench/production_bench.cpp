// Offline catch-up: twelve hours of a built-up colony, cut at a UTC midnight and at the ends
// of a dozen timed bonuses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/resource_definition.h"
#include "economy/production/production_source.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "fixed_rate_source.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

using Mine = Bench::FixedRateSource;

// Times one ApplyOfflineProgress call per iteration. The database and mines are built once and
// shared; the clock, inventory and production system are rebuilt each time, because a catch-up
// uses up the elapsed time it measures.
void BM_OfflineCatchUp(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Core::GameDatabase database;
  std::vector<const Core::ResourceDefinition*> resources;
  for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
    auto resource = std::make_unique<Core::ResourceDefinition>();
    resource->id = id;
    // Read before the push, so the four resources get 0, 1, 2 and 3.
    resource->sortOrder = static_cast<int32_t>(resources.size());
    resource->baseCapacity = 1e12;
    resources.push_back(database.AddResource(std::move(resource)));
  }
  std::vector<std::unique_ptr<Mine>> mines;
  for (int i = 0; i < 60; ++i) {
    // Each mine feeds on the next resource in the list, wrapping round: mine 0 turns Ionex into
    // Metal, mine 3 turns Metal into EnergyCrystal. Sixty mines give every resource fifteen
    // producers and fifteen consumers.
    const auto* output = resources[static_cast<std::size_t>(i) % 4];
    const auto* input = resources[static_cast<std::size_t>(i + 1) % 4];
    mines.push_back(std::make_unique<Mine>(std::vector<Core::ResourceAmount>{{output, 500.0 + i}},
                                           std::vector<Core::ResourceAmount>{{input, 20.0}}));
  }

  // As Unix seconds this is 80,000 s into a UTC day, so midnight falls 6,400 s later, between the
  // second bonus's end (6,000) and the third's (9,000).
  constexpr int64_t Start = 1'700'000'000;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeClock clock(Start);
    Economy::ResourceInventory inventory(&database, &clock.Clock());
    for (const auto* resource : resources) inventory.ForceAdd(resource, 1e6);
    Economy::ProductionSystem production(&inventory, nullptr, &clock.Clock(), Start);
    production.SetExternalNextBoundary(Core::GameResetCalendar::NextReset);
    // Production gets raw pointers, so the mines must outlive every iteration's system.
    for (auto& mine : mines) production.Register(mine.get());
    for (int i = 0; i < 12; ++i) {
      production.AddModifier(Core::ProductionModifier("bonus:" + std::to_string(i), 1.1f, Start + 3'000 * (i + 1),
                                                      Core::ModifierTarget::ResourceProduction, "",
                                                      Core::ModifierOperation::Additive));
    }
    // Moved only once all sources and bonuses are in place; 72,000 lies beyond the last bonus's
    // end at Start + 36,000.
    clock.Advance(72'000);
    state.ResumeTiming();
    benchmark::DoNotOptimize(production.ApplyOfflineProgress());
  }
}
BENCHMARK(BM_OfflineCatchUp)->Unit(benchmark::kMicrosecond);

}  // namespace
