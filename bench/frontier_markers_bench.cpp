/*
 * Builds a synthetic world by arithmetic on the loop index, so each run gets the same colonies,
 * marches and spawns, and times two pieces of the frontier map's work on it. The marker benchmark
 * makes the site markers once, then runs the home and spawn marker steps over that same list in
 * every pass. The expiry benchmark only reads the world, asking about a moment before its first
 * expiry.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/test_world_state.h"
#include "frontier/frontier_layout.h"
#include "ui/screens/world/frontier_chrome_rules.h"
#include "ui/screens/world/frontier_targets.h"

namespace {

using QuarnHalvane::Core::ColonyExpedition;
using QuarnHalvane::Core::FrontierSpawn;
using QuarnHalvane::Core::TestColony;
using QuarnHalvane::Core::TestMarch;
using QuarnHalvane::Core::TestWorldState;
using QuarnHalvane::UI::FrontierChromeRules;
using QuarnHalvane::UI::FrontierMarkerSource;
using QuarnHalvane::UI::FrontierTargets;

constexpr int64_t Now = 1'700'000'000;

// A busy frontier: 1,000 colonies in ten alliances, 200 of them marching, 600 spawns of every
// kind, a third of them searched creatures past expiry that hunting marches keep on the map.
TestWorldState BusyWorld() {
  TestWorldState world;
  world.SettledAt = Now;
  // Frontier holds nothing until this call, and the spawn loop below writes through it.
  world.Frontier.emplace();
  for (int32_t i = 0; i < 1000; ++i) {
    TestColony colony;
    colony.Id = "player-" + std::to_string(i);
    colony.Name = "Commander " + std::to_string(i);
    colony.Alliance = "alliance-" + std::to_string(i % 10);
    // 37 and 91 share no factor with 1000, so no two colonies have the same X or the same Y:
    // colony 30 stands at 110, 730.
    colony.X = (i * 37) % 1000;
    colony.Y = (i * 91) % 1000;
    colony.Buildings.insert_or_assign("CommandCenter", 1 + i % 30);
    if (i % 5 == 0) {
      TestMarch march;
      march.Kind = i % 2 ? "gather" : "frontier-hunt";
      // Creature ids below have the same form, so a target can name one: colony 10 hunts
      // frontier-creature-10, which is spawn 10, as 10 % 3 is 1.
      march.Target = "frontier-creature-" + std::to_string(i % 600);
      march.Phase = "outbound";
      march.X = (colony.X + 40) % 1000;
      march.Y = (colony.Y + 25) % 1000;
      march.StartsAt = Now - 100;
      march.NextAt = Now + 300;
      colony.March = march;
    }
    world.Colonies.push_back(std::move(colony));
  }
  for (int32_t i = 0; i < 600; ++i) {
    FrontierSpawn spawn;
    const char* kind = i % 3 == 0 ? "resource" : i % 3 == 1 ? "creature" : "colossal";
    spawn.Kind = kind;
    spawn.Id = "frontier-" + std::string(kind) + "-" + std::to_string(i);
    spawn.Level = 1 + i % 30;
    spawn.X = (i * 13) % 1000 + 0.5;
    spawn.Y = (i * 29) % 1000 + 0.5;
    // Creatures ran out ten seconds before Now; the rest have ten minutes left.
    spawn.ExpiresAt = i % 3 == 1 ? Now - 10 : Now + 600;
    if (i % 3 == 1) spawn.SearchOwner208 = "player-0";
    if (i % 3 == 0) {
      spawn.Resource = "Metal";
      spawn.Capacity = 1000;
      spawn.Remaining = 600;
    }
    world.Frontier->Spawns.push_back(std::move(spawn));
  }
  return world;
}

// Every live marker of a poll reply rebuilt over the site markers. Goal: under 3 ms.
void BM_FrontierLiveMarkersRebuild(benchmark::State& state) {
  const TestWorldState world = BusyWorld();
  FrontierMarkerSource source;
  source.state = &world;
  source.homeColonyId = "player-0";
  source.english = true;
  // The clock stands still at Now, so the time left to each spawn is the same in every pass.
  source.clock = [] { return static_cast<double>(Now); };
  std::vector<FrontierTargets::MarkerRef> markers =
      FrontierTargets::SiteMarkers(QuarnHalvane::Frontier::FrontierLayout::Shared(), true);
  for (auto _ : state) {
    FrontierTargets::AddHomeMarkers(markers, source);
    FrontierTargets::RefreshFrontierSpawns(markers, source);
    benchmark::DoNotOptimize(markers.data());
  }
  state.counters["markers"] = static_cast<double>(markers.size());
}
BENCHMARK(BM_FrontierLiveMarkersRebuild)->Unit(benchmark::kMillisecond);

// The expiry test run by every chrome refresh over 600 spawns, none due. Goal: under 20 µs.
void BM_FrontierExpiryRefreshDue(benchmark::State& state) {
  const TestWorldState world = BusyWorld();
  for (auto _ : state) {
    // The moment asked about is 1000 seconds before Now and the earliest expiry only 10 before it,
    // so that expiry is still 990 seconds ahead.
    const bool due = FrontierChromeRules::ExpiryRefreshDue(world.Spawns(), world.SettledAt, Now - 1000);
    benchmark::DoNotOptimize(due);
  }
}
BENCHMARK(BM_FrontierExpiryRefreshDue)->Unit(benchmark::kMicrosecond);

}  // namespace
