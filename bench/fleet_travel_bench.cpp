#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "session/session_test_support.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'800'000'000;

// Every tick settles the five slots, and every frame the fleet screens and the map ask where each
// fleet is and how long it has left: five slots in flight, settled once and asked once each, as a
// tick and a frame do. Nothing arrives during the run, so each pass does the whole walk.
void BM_FiveSlotsInFlightSettledAndAsked(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  QuarnHalvane::Session::SessionServices& s = colony.services;
  const Core::WorldCoordinate home = s.playerColony;
  for (int32_t slot = 0; slot < Fleets::FleetAllocationService::SlotCount; ++slot) {
    s.unitProduction->AddReady("Unit_Raider", 1, 10);
    const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 10}};
    s.fleetAllocation->TrySetComposition(slot, raiders);
    const int32_t step = 100 + 40 * slot;
    const Core::WorldCoordinate target =
        Core::WorldCoordinate::At(home.X() + (home.X() < 500 ? step : -step), home.Y());
    if (s.fleetTravel->TryDispatch(slot, target) != Fleets::FleetTravelResult::Success) {
      state.SkipWithError("a slot could not be dispatched");
      return;
    }
  }
  int64_t now = Start + 60;
  for (auto _ : state) {
    s.fleetTravel->SettleUpTo(now);
    double x = 0;
    int64_t remaining = 0;
    for (int32_t slot = 0; slot < Fleets::FleetAllocationService::SlotCount; ++slot) {
      x += s.fleetTravel->PositionOf(slot, now).X();
      remaining += s.fleetTravel->RemainingSeconds(slot, now);
    }
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(remaining);
    now = now == Start + 120 ? Start + 60 : now + 1;
  }
}
// The goal: under 2 µs.
BENCHMARK(BM_FiveSlotsInFlightSettledAndAsked)->Unit(benchmark::kNanosecond);

}  // namespace
