// The frontier search over a full document: 1,000 colonies and 5,000 spawns of every kind, the
// player's colony last in the list and a few matching spawns scattered among the rest. Goal:
// under 300 µs per search.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/save/test_world_state.h"
#include "frontier/frontier_target_search_208.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Now = 1'700'000'000;

Core::TestWorldState FullWorld() {
  Core::TestWorldState world;
  for (int32_t i = 0; i < 1000; ++i) {
    Core::TestColony colony;
    colony.Id = "colony-" + std::to_string(i);
    // Steps of 37 and 91 scatter the colonies over a 1000 by 1000 area; the searching one, colony
    // 999, lands at 963, 909.
    colony.X = (i * 37) % 1000;
    colony.Y = (i * 91) % 1000;
    colony.Buildings = {{"CommandCenter", 25}, {"MetalMine", 10}, {"IonexExtractor", 8}, {"WaterFacility", 6}};
    world.Colonies.push_back(std::move(colony));
  }
  world.Frontier.emplace();
  const char* kinds[] = {"resource", "creature", "colossal"};
  const char* resources[] = {"Metal", "Ionex", "Water", "EnergyCrystal"};
  for (int32_t i = 0; i < 5000; ++i) {
    Core::FrontierSpawn spawn;
    spawn.Id = "frontier-" + std::string(kinds[i % 3]) + "-" + std::to_string(i);
    spawn.Kind = kinds[i % 3];
    // Every third spawn is a resource, so i / 3 counts them and deals the four resources in turn:
    // spawn 0 is Metal, 3 is Ionex and 12 is Metal again.
    if (i % 3 == 0) spawn.Resource = resources[(i / 3) % 4];
    spawn.X = (i * 53) % 1000 + 0.5;
    spawn.Y = (i * 29) % 1000 + 0.5;
    // Sectors are 125 wide, eight to a row, counted row by row: spawn 10 at 530.5, 290.5 is in row
    // 2, column 4, so sector 20.
    spawn.Sector = static_cast<int32_t>(spawn.Y / 125) * 8 + static_cast<int32_t>(spawn.X / 125);
    spawn.Level = 1 + i % 10;
    spawn.Remaining = 400;
    spawn.ExpiresAt = Now + 3600;
    spawn.InCombat = i % 17 == 0;
    world.Frontier->Spawns.push_back(std::move(spawn));
  }
  return world;
}

void BM_FrontierTargetSearch(benchmark::State& state) {
  const Core::TestWorldState world = FullWorld();
  const char* kinds[] = {"creature", "Metal", "colossal"};
  int32_t round = 0;
  for (auto _ : state) {
    // Three kinds against ten levels give 30 different searches before they repeat, the first for
    // a level 1 creature and the second for level 2 Metal.
    const auto result =
        Frontier::FrontierTargetSearch208::Find(&world, "colony-999", kinds[round % 3], 1 + round % 10, Now);
    benchmark::DoNotOptimize(result);
    ++round;
  }
}
BENCHMARK(BM_FrontierTargetSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
