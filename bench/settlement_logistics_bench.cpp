// One colony-chain step with three settlements shipping: the session's colony on the shipped
// data at VIP 10 (so every settlement is quoted for an automatic convoy), each settlement with a
// convoy on its way and its stores filling, settled a second on and asked for the next boundary,
// as every tick and every boundary of the chain does. Goal: under 10 µs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/save/colony_logistics_save_data.h"
#include "core/save/player_progression_data.h"
#include "engine/log/log.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/wiring/settlements_wiring.h"
#include "settlements/settlement.h"
#include "settlements/settlement_logistics.h"
#include "settlements/settlement_registry.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t FarAhead = Start + 10 * 365 * 86'400;

void BM_ColonyChainStepWithThreeShipments(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  Session::SessionServices& s = colony.services;
  s.progression->VipLevel = 10;
  Core::ColonyLogisticsSaveData shipments;
  shipments.SettledTo = Start;
  for (const auto& object : s.world->Objects()) {
    if (shipments.Shipments.size() == 3) break;
    if (object->Kind() != Core::MapObjectKind::Outpost || object->IsClaimed()) continue;
    const Settlements::Settlement* settlement = s.settlementRegistry->Found(object.get());
    Core::ShipmentSaveData convoy;
    convoy.SettlementId = settlement->SettlementId();
    convoy.SourceCoordinate = settlement->Coordinate().PackedIndex();
    convoy.Haulers = 4;
    convoy.Tier = 2;
    convoy.DepartedAt = Start;
    convoy.ArrivesAt = FarAhead;
    convoy.Cargo = {{"Metal", 1'200}, {"Ionex", 800}};
    shipments.Shipments.push_back(convoy);
  }
  if (shipments.Shipments.size() < 3) {
    state.SkipWithError("the world has fewer than three free Outposts");
    return;
  }
  Settlements::SettlementLogistics& logistics = *Session::LogisticsOf(s);
  logistics.LoadFrom(&shipments);

  const auto& chain = Session::SessionTables::ColonyChain();
  int64_t now = Start;
  for (auto _ : state) {
    ++now;
    chain.SettleAt(s, now);
    benchmark::DoNotOptimize(chain.NextBoundaryAfter(s, now));
  }
  if (logistics.Shipments().size() != 3 || logistics.SettledTo() != now)
    state.SkipWithError("a shipment ended, or the logistics did not settle, during the run");
}
BENCHMARK(BM_ColonyChainStepWithThreeShipments)->Unit(benchmark::kMicrosecond);

}  // namespace
