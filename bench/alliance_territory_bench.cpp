#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "alliance/alliance_territory.h"

namespace {

using QuarnHalvane::Alliance::AllianceTerritory;
using QuarnHalvane::Core::FleetUnitEntry;
using QuarnHalvane::Core::TerritoryStructureState;
using QuarnHalvane::Core::WorldSector;

// One colony-chain step's territory work: every territory advanced by a second, then the
// player's deepest region. Eight alliances at their full ten towers, chained from the
// headquarters along the top row and down the right edge; each has one tower still building
// and one under a siege too light to end within the run.
void BM_AllianceTerritoryChainStep(benchmark::State& state) {
  std::vector<std::unique_ptr<AllianceTerritory>> territories;
  const std::vector<FleetUnitEntry> units(1);
  for (int32_t a = 0; a < 8; ++a) {
    auto territory = std::make_unique<AllianceTerritory>("alliance-" + std::to_string(a));
    territory->SetTowerLimit(AllianceTerritory::MaxTowerLimit);
    territory->PlaceHeadquarters(WorldSector::At(0, 0), 0, TerritoryStructureState::Active);
    std::vector<WorldSector> sectors;
    for (int32_t c = 2; c < 8; ++c) sectors.push_back(WorldSector::At(c, 0));
    for (int32_t r = 1; r < 5; ++r) sectors.push_back(WorldSector::At(7, r));
    for (size_t i = 0; i < sectors.size(); ++i) {
      const bool building = i == sectors.size() - 1;
      auto& tower = territory->PlaceTower(
          sectors[i], 0, building ? TerritoryStructureState::UnderConstruction : TerritoryStructureState::Active);
      if (building) tower.AddSupport(units, 1);
      if (i == 3) tower.BeginSiege(1e-3, 0);
    }
    territories.push_back(std::move(territory));
  }

  int64_t now = 0;
  for (auto _ : state) {
    for (auto& territory : territories) {
      auto removed = territory->Advance(now, now + 1);
      benchmark::DoNotOptimize(removed.data());
    }
    now += 1;
    benchmark::DoNotOptimize(territories[0]->DeepestActiveRegion());
  }
  if (territories[0]->Towers().size() != 10) state.SkipWithError("a structure left the territory during the run");
}
BENCHMARK(BM_AllianceTerritoryChainStep)->Unit(benchmark::kMicrosecond);

}  // namespace
