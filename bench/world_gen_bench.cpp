#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "world_map/legacy_world_v1.h"
#include "world_map/world_map.h"
#include "world_map/world_map_generator.h"
#include "world_map/world_map_validator.h"

namespace {

using namespace QuarnHalvane::World;

// Authoring a version-2 world: about 4,200 placements with the colony spacing test.
void BM_GenerateWorld(benchmark::State& state) {
  int32_t seed = 1;
  for (auto _ : state) {
    WorldMap map = WorldMapGenerator::Generate(seed++);
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_GenerateWorld)->Unit(benchmark::kMillisecond);

// A version-1 save is loaded: its whole world is rebuilt from the seed.
void BM_BuildLegacyWorld(benchmark::State& state) {
  int32_t seed = 1;
  for (auto _ : state) {
    WorldMap map = LegacyWorldV1::BuildWorld(seed++);
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_BuildLegacyWorld)->Unit(benchmark::kMillisecond);

void BM_ValidateWorld(benchmark::State& state) {
  const WorldMap map = WorldMapGenerator::Generate(418207);
  for (auto _ : state) {
    WorldMapValidationResult result = WorldMapValidator::Validate(map);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ValidateWorld)->Unit(benchmark::kMillisecond);

// From every occupied cell of a generated world: the usual case of a free cell a ring away.
void BM_NearestFreeSquareOnGeneratedWorld(benchmark::State& state) {
  const WorldMap map = WorldMapGenerator::Generate(418207);
  std::vector<WorldCoordinate> from;
  for (const auto& object : map.Objects()) from.push_back(object->Coordinate());
  for (const auto& slot : map.CreatureSlots()) from.push_back(slot->Coordinate());
  for (auto _ : state) {
    int64_t sum = 0;
    for (const WorldCoordinate& cell : from) sum += map.NearestFreeSquare(cell).PackedIndex();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_NearestFreeSquareOnGeneratedWorld)->Unit(benchmark::kMillisecond);

// The worst case that stays plausible: the middle of a crowded 201 × 201 block, so that the
// search walks a hundred full rings before it finds a free cell.
void BM_NearestFreeSquareInCrowdedBlock(benchmark::State& state) {
  std::vector<MapObject> objects;
  int32_t id = 0;
  for (int32_t y = 400; y <= 600; ++y) {
    for (int32_t x = 400; x <= 600; ++x) objects.emplace_back(id++, MapObjectKind::Outpost, WorldCoordinate::At(x, y));
  }
  const WorldMap map(1, 2, std::move(objects));
  for (auto _ : state) {
    WorldCoordinate free = map.NearestFreeSquare(WorldCoordinate::At(500, 500));
    benchmark::DoNotOptimize(free);
  }
}
BENCHMARK(BM_NearestFreeSquareInCrowdedBlock)->Unit(benchmark::kMillisecond);

}  // namespace
