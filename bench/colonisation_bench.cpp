// One colony-chain step as the session wires it, with colonisation and settlement raises in it:
// three settlements with automation open and a fixture priority that asks for a raise each step
// (refused for want of stock, so that every step checks it again), and five ark expeditions
// pending far ahead, so that nothing resolves during the run and each step walks them all.
// Settled a second on and asked for the next boundary, as every tick and every boundary of the
// chain does. Goal: under 6 µs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "core/save/colonisation_save_data.h"
#include "core/save/player_progression_data.h"
#include "engine/log/log.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "settlements/colonisation_service.h"
#include "settlements/settlement.h"
#include "settlements/settlement_construction.h"
#include "settlements/settlement_registry.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace {

using namespace QuarnHalvane;
using Core::ColonyBuildingKind;

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t FarAhead = Start + 10 * 365 * 86'400;

void BM_ColonyChainStepWithExpeditionsAndAutomation(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  Session::SessionServices& s = colony.services;
  s.progression->VipLevel = 5;
  int32_t founded = 0;
  for (const auto& object : s.world->Objects()) {
    if (founded == 3) break;
    if (object->Kind() != Core::MapObjectKind::Outpost || object->IsClaimed()) continue;
    Settlements::Settlement* settlement = s.settlementRegistry->Found(object.get());
    settlement->SetAutoUpgradeEnabled(true);
    ++founded;
  }
  if (founded < 3) {
    state.SkipWithError("the world has fewer than three free Outposts");
    return;
  }
  s.settlementConstruction->ApprovedPriority = [](const Settlements::Settlement&) {
    return std::optional<ColonyBuildingKind>(ColonyBuildingKind::Warehouse);
  };
  Core::ColonisationSaveData expeditions;
  expeditions.SettledTo = Start;
  for (int32_t slot = 0; slot < 5; ++slot) {
    Core::ColonyExpeditionSaveData expedition;
    expedition.SlotIndex = slot;
    expedition.TargetObjectId = 1000 + slot;
    expedition.TargetCoordinate = 100 + slot;
    expedition.ArrivesAt = FarAhead - slot;
    expeditions.Pending.push_back(expedition);
  }
  s.colonisation->LoadFrom(&expeditions);

  const auto& chain = Session::SessionTables::ColonyChain();
  int64_t now = Start;
  for (auto _ : state) {
    ++now;
    chain.SettleAt(s, now);
    benchmark::DoNotOptimize(chain.NextBoundaryAfter(s, now));
  }
  if (s.colonisation->Pending().size() != 5 || s.settlementRegistry->Settlements()[0]->IsBusy())
    state.SkipWithError("an expedition resolved or a raise started during the run");
}
BENCHMARK(BM_ColonyChainStepWithExpeditionsAndAutomation)->Unit(benchmark::kMicrosecond);

}  // namespace
