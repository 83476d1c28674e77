#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/world_distance.h"
#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/world_gathering.h"
#include "session/session_test_support.h"
#include "session/wiring/world_gathering_wiring.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'800'000'000;

// What gathering adds to a tick while all five slots gather at nodes of the shipped atlas: the
// settle finds every mission's slot and leg, and each waits for its end.
void BM_FiveGatheringSlotsSettledInATick(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  Session::SessionServices& s = colony.services;
  Fleets::WorldGathering& gathering = *Session::WorldGatheringOf(s);
  // The nearest Metal nodes, so that every fleet is there before the run starts.
  std::vector<const World::AtlasEntry*> nodes;
  for (const World::AtlasEntry& node : gathering.Nodes())
    if (node.ResourceId == "Metal") nodes.push_back(&node);
  std::sort(nodes.begin(), nodes.end(), [&s](const World::AtlasEntry* a, const World::AtlasEntry* b) {
    return Core::WorldDistance::Between(s.playerColony, a->Coordinate()) <
           Core::WorldDistance::Between(s.playerColony, b->Coordinate());
  });
  int64_t arrived = Start;
  int64_t ends = std::numeric_limits<int64_t>::max();
  for (int32_t slot = 0; slot < Fleets::FleetAllocationService::SlotCount; ++slot) {
    s.unitProduction->AddReady("Unit_Hauler", 1, 10);
    const std::vector<Fleets::FleetUnitRequest> haulers{{"Unit_Hauler", 1, 10}};
    s.fleetAllocation->TrySetComposition(slot, haulers);
    if (static_cast<size_t>(slot) >= nodes.size() || gathering.Send(slot, nodes[slot]->RuntimeId)) {
      state.SkipWithError("a gathering could not be sent");
      return;
    }
    arrived = std::max(arrived, gathering.State().Missions.back().StartsAt);
    ends = std::min(ends, gathering.State().Missions.back().FinishesAt);
  }
  s.fleetTravel->SettleUpTo(arrived);
  if (ends - arrived < 30) {
    state.SkipWithError("a gathering ends too soon to be measured while busy");
    return;
  }
  int64_t now = arrived;
  for (auto _ : state) {
    gathering.SettleUpTo(now);
    now = now == arrived + 29 ? arrived : now + 1;
  }
  if (gathering.State().Missions.size() != Fleets::FleetAllocationService::SlotCount)
    state.SkipWithError("a mission ended during the run");
}
// The goal: under 5 µs.
BENCHMARK(BM_FiveGatheringSlotsSettledInATick)->Unit(benchmark::kNanosecond);

}  // namespace
