#include <benchmark/benchmark.h>

#include <optional>

#include "core/game_database_loader.h"
#include "engine/io/assets.h"
#include "world_map/world_atlas.h"
#include "world_map/world_map.h"
#include "world_map/world_map_definition_io.h"

namespace {

using namespace QuarnHalvane;

// What a new game pays for its world: read and map the shipped atlas, then build the map.
void BM_LoadAndBuildShippedAtlas(benchmark::State& state) {
  for (auto _ : state) {
    std::optional<World::WorldAtlas> atlas = World::WorldAtlas::Load();
    if (!atlas) {
      state.SkipWithError("no shipped atlas");
      return;
    }
    World::WorldMap map = atlas->Build(418207);
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_LoadAndBuildShippedAtlas)->Unit(benchmark::kMillisecond);

// Every session builds the definition's map first.
void BM_DefinitionToWorldMap(benchmark::State& state) {
  const Core::GameDatabaseLoadResult loaded = Core::GameDatabaseLoader::Load(Engine::Assets::Root());
  if (!loaded.ok || loaded.Database->WorldMap() == nullptr) {
    state.SkipWithError("no shipped world map definition");
    return;
  }
  for (auto _ : state) {
    World::WorldMap map = World::ToWorldMap(*loaded.Database->WorldMap());
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_DefinitionToWorldMap)->Unit(benchmark::kMillisecond);

}  // namespace
