#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/creature_hunt_travel_208.h"
#include "core/world_distance.h"

namespace {

using QuarnHalvane::Core::CreatureHuntTravel208;
using QuarnHalvane::Core::WorldCoordinate;
using QuarnHalvane::Core::WorldDistance;

constexpr int64_t Computations = 1'000'000;

// Every fleet leg and every distance sort computes march times; a million of them, over
// cells spread across the map, with the navigation saving that real legs carry.
void BM_MarchSecondsWithNavigation(benchmark::State& state) {
  for (auto _ : state) {
    int64_t total = 0;
    for (int64_t i = 0; i < Computations; ++i) {
      const WorldCoordinate from = WorldCoordinate::FromPacked(static_cast<int32_t>(i % 1'000'000));
      const WorldCoordinate to = WorldCoordinate::FromPacked(static_cast<int32_t>((i * 7919) % 1'000'000));
      total += WorldDistance::MarchSecondsWithNavigation(WorldDistance::Between(from, to), 12.5, 0.0, 0.25);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * Computations);
}
BENCHMARK(BM_MarchSecondsWithNavigation)->Unit(benchmark::kMillisecond);

void BM_HuntOutboundSeconds(benchmark::State& state) {
  for (auto _ : state) {
    int64_t total = 0;
    for (int64_t i = 0; i < Computations; ++i) {
      total += CreatureHuntTravel208::OutboundSeconds(static_cast<double>(i % 48) * 0.75, 10.0, 0.1);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * Computations);
}
BENCHMARK(BM_HuntOutboundSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
