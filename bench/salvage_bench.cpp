#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/debris_outcome.h"
#include "core/save/fleet_save_data.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/salvage_service.h"
#include "session/session_test_support.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'800'000'000;

// Five salvage missions flying to fields far across the map, none arrived: what salvage adds to a
// tick is its settle and the production's question for its next boundary.
void BM_FiveSalvageMissionsInFlightAddedToATick(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  Session::SessionServices& s = colony.services;
  const Core::WorldCoordinate home = s.playerColony;
  for (int32_t slot = 0; slot < Fleets::FleetAllocationService::SlotCount; ++slot) {
    const int32_t x = home.X() < 500 ? home.X() + 300 + slot * 20 : home.X() - 300 - slot * 20;
    const Fleets::DebrisField* field = s.debrisFields->Contribute(
        Core::WorldCoordinate::At(x, home.Y()), Core::DebrisOutcome{5'000, 3'000, 1'000, true}, Start);
    s.unitProduction->AddReady("Unit_Salvager", 1, 10);
    const std::vector<Fleets::FleetUnitRequest> salvagers{{"Unit_Salvager", 1, 10}};
    s.fleetAllocation->TrySetComposition(slot, salvagers);
    if (field == nullptr || s.salvage->TrySalvage(slot, field->Id()) != Fleets::SalvageResult::Success) {
      state.SkipWithError("a salvage mission could not be sent");
      return;
    }
  }
  int64_t now = Start + 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.salvage->NextBoundaryAfter(now));
    s.salvage->SettleUpTo(now);
    now = now == Start + 30 ? Start + 1 : now + 1;
  }
}
// Salvage's share of the goal for salvage and gathering together: under 5 µs.
BENCHMARK(BM_FiveSalvageMissionsInFlightAddedToATick)->Unit(benchmark::kNanosecond);

// Five fleets home with loads the full store cannot take: every settle tries each slot's four
// resources and changes nothing, the slowest settle salvage has in a steady state.
void BM_FiveLoadedFleetsAtAFullStoreAddedToATick(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  Session::SessionServices& s = colony.services;
  for (const Core::ResourceDefinition* resource : s.inventory->TrackedResources())
    s.inventory->ForceAdd(resource, s.inventory->GetCapacity(resource));
  for (int32_t slot = 0; slot < Fleets::FleetAllocationService::SlotCount; ++slot) {
    s.unitProduction->AddReady("Unit_Salvager", 1, 10);
    const std::vector<Fleets::FleetUnitRequest> salvagers{{"Unit_Salvager", 1, 10}};
    s.fleetAllocation->TrySetComposition(slot, salvagers);
    s.fleetAllocation->Slot(slot)->Cargo = Core::FleetCargo{.Metal = 900, .Ionex = 600, .Crystal = 300, .Water = 100};
  }
  int64_t now = Start + 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.salvage->NextBoundaryAfter(now));
    s.salvage->SettleUpTo(now);
    now = now == Start + 30 ? Start + 1 : now + 1;
  }
  if (s.fleetAllocation->Slot(0)->Cargo->Total() != 1'900) state.SkipWithError("the full store took cargo");
}
// Salvage's share of the goal for salvage and gathering together: under 5 µs.
BENCHMARK(BM_FiveLoadedFleetsAtAFullStoreAddedToATick)->Unit(benchmark::kNanosecond);

}  // namespace
