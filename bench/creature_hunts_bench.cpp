#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/salvage_service.h"
#include "session/session_test_support.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'800'000'000;

// The target cards list the huntable creatures nearest first: every creature slot of the shipped
// world visible (a Command Centre of the top level) and present, sorted.
void BM_SearchOverTheShippedWorld(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  Session::SessionServices& s = colony.services;
  const Fleets::CreatureHuntService hunts(
      s.clock, s.database, s.fleetTravel.get(), s.fleetAllocation.get(), s.flux.get(), s.mail.get(),
      [&s]() -> const World::WorldMap* { return s.world.get(); }, [&s] { return s.playerColony; }, [] { return 30; });
  if (s.world->CreatureSlots().size() < 600 || hunts.Search(0).size() < 600) {
    state.SkipWithError("the shipped world has fewer than 600 creatures to search");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(hunts.Search(0));
}
// The goal: under 50 µs.
BENCHMARK(BM_SearchOverTheShippedWorld)->Unit(benchmark::kMicrosecond);

// What hunts add to a tick while five slots fly to their creatures and none has arrived: the
// hunts' settle, the battles', the debris store's and the unloading's.
void BM_FiveHuntsInFlightAddedToATick(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  Session::SessionServices& s = colony.services;
  // The farthest creatures, so that the fleets are still flying when the run ends.
  std::vector<const World::CreatureSlot*> targets = s.hunts->Search(0);
  for (int32_t slot = 0; slot < Fleets::FleetAllocationService::SlotCount; ++slot) {
    s.unitProduction->AddReady("Unit_Raider", 1, 10);
    const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 10}};
    s.fleetAllocation->TrySetComposition(slot, raiders);
    if (targets.empty() || s.hunts->TryHunt(slot, targets.back()->ObjectId()) != Fleets::CreatureHuntResult::Success) {
      state.SkipWithError("a hunt could not be sent");
      return;
    }
    targets.pop_back();
  }
  int64_t now = Start + 1;
  for (auto _ : state) {
    s.hunts->SettleUpTo(now);
    s.creatureCombat->SettleUpTo(now);
    s.debrisFields->SettleUpTo(now);
    s.salvage->SettleUpTo(now);
    now = now == Start + 30 ? Start + 1 : now + 1;
  }
}
// The goal: under 10 µs.
BENCHMARK(BM_FiveHuntsInFlightAddedToATick)->Unit(benchmark::kNanosecond);

}  // namespace
