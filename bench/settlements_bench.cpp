// One colony-chain step of the settlement registry: three settlements whose stores are filling,
// one with a raise queued, settled a second on (SettleUpTo) and asked for the next boundary
// (NextBoundaryAfter), as every tick and every boundary of the chain does. Goal: under 5 µs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/modifiers/modifier_target.h"
#include "core/resource_definition.h"
#include "core/world_geometry.h"
#include "settlements/settlement_registry.h"
#include "settlements/settlement_rules.h"

namespace {

using namespace QuarnHalvane;
using Core::ColonyBuildingKind;

constexpr int64_t Start = 1'800'000'000;

// The main colony's four mines with thirty levels, as shipped: references at 4/3 of the top.
void AddMainColonyMines(Core::GameDatabase& database) {
  const char* mines[][2] = {{"MetalMine", "Metal"},
                            {"IonexExtractor", "Ionex"},
                            {"WaterFacility", "Water"},
                            {"CrystalMine", "EnergyCrystal"}};
  for (const auto& [mine, yields] : mines) {
    auto resource = std::make_unique<Core::ResourceDefinition>();
    resource->id = yields;
    const Core::ResourceDefinition* stock = database.AddResource(std::move(resource));
    auto kind = std::make_unique<Core::BuildingDefinition>();
    kind->id = mine;
    for (int32_t level = 1; level <= 30; ++level) {
      Core::BuildingLevelData data;
      data.productionPerHour = {{stock, 8'000.0 * level}};
      kind->levels.push_back(data);
    }
    database.AddBuilding(std::move(kind));
  }
}

// Three settlements in three regions at different levels, one raising its Headquarters.
void Populate(Settlements::SettlementRegistry& registry) {
  const Core::WorldCoordinate squares[] = {Core::WorldCoordinate::At(10, 10), Core::WorldCoordinate::At(200, 500),
                                           Core::WorldCoordinate::At(500, 500)};
  for (int32_t i = 0; i < 3; ++i) {
    Settlements::Settlement settlement("col_bench" + std::to_string(i), i + 1, squares[i]);
    settlement.RestoreLevel(ColonyBuildingKind::Headquarters, 3 + i);
    settlement.RestoreLevel(ColonyBuildingKind::Warehouse, 4 * i + 2);
    for (ColonyBuildingKind kind : Settlements::SettlementRules::ResourceBuildings)
      settlement.RestoreLevel(kind, 2 * i + 1 + static_cast<int32_t>(kind) % 2);
    settlement.RestoreProducedUpTo(Start);
    registry.Restore(std::move(settlement));
  }
  registry.Settlements()[1]->BeginRaise(ColonyBuildingKind::Headquarters, Start + 365 * 86'400);
}

void BM_SettlementsChainStep(benchmark::State& state) {
  Core::GameDatabase database;
  AddMainColonyMines(database);
  Settlements::SettlementRegistry registry("player:local", &database);
  // As the session's: research bonuses by target, the network counted with two deployed.
  registry.SetResearchBonus([&registry](Core::ModifierTarget target) {
    if (target == Core::ModifierTarget::ColonyNetwork) {
      int32_t deployed = 0;
      for (const auto& settlement : registry.Settlements()) deployed += settlement->IsPacked() ? 0 : 1;
      if (deployed < 2) return 0.0;
      return 0.04;
    }
    return target == Core::ModifierTarget::ColonyProduction ? 0.1 : 0.0;
  });
  Populate(registry);

  int64_t now = Start;
  int64_t steps = 0;
  for (auto _ : state) {
    ++now;
    registry.SettleUpTo(now);
    benchmark::DoNotOptimize(registry.NextBoundaryAfter(now));
    // The stores fill in hours of game time; emptied now and then, they keep filling.
    if (++steps % 3'600 == 0) {
      state.PauseTiming();
      for (const auto& settlement : registry.Settlements()) {
        for (const auto& [resource, amount] : std::map<std::string, double>(settlement->Stored()))
          settlement->RestoreStored(resource, 0);
      }
      state.ResumeTiming();
    }
  }
  const Settlements::Settlement& first = *registry.Settlements()[0];
  if (first.ActualPerHour(registry.References(), ColonyBuildingKind::MetalMine) <= 0)
    state.SkipWithError("a store filled up during the run");
}
BENCHMARK(BM_SettlementsChainStep)->Unit(benchmark::kMicrosecond);

}  // namespace
