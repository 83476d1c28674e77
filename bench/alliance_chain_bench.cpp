// One colony-chain step as the session runs it, with the alliance model and the territory
// assaults built: eight alliances at a headquarters and their full ten towers each (one still
// building, one under a siege too light to end within the run), and five assaults on the march
// far ahead. The goal: a step and the next boundary together under 10 µs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alliance/alliance_service.h"
#include "alliance/territory_assault_service.h"
#include "core/save/territory_assaults_save_data.h"
#include "engine/log/log.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/wiring/alliance_wiring.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;
using Core::TerritoryStructureState;
using Core::WorldSector;

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t FarAhead = Start + 10 * 365 * 86'400;

void BM_ColonyChainStepWithAllianceTerritoryAndAssaults(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  Session::SessionServices& s = colony.services;
  Alliance::AllianceService& alliances = *Session::AlliancesOf(s);
  std::vector<Core::FleetUnitEntry> units(1);
  units[0].UnitId = "Unit_Raider";
  units[0].HealthyCount = 1;
  for (int32_t a = 0; a < 8; ++a) {
    Alliance::AllianceTerritory& territory = alliances.Rival("alliance-" + std::to_string(a));
    territory.SetTowerLimit(Alliance::AllianceTerritory::MaxTowerLimit);
    territory.PlaceHeadquarters(WorldSector::At(0, 0), Start, TerritoryStructureState::Active);
    std::vector<WorldSector> sectors;
    for (int32_t c = 2; c < 8; ++c) sectors.push_back(WorldSector::At(c, 0));
    for (int32_t r = 1; r < 5; ++r) sectors.push_back(WorldSector::At(7, r));
    for (size_t i = 0; i < sectors.size(); ++i) {
      const bool building = i == sectors.size() - 1;
      auto& tower = territory.PlaceTower(
          sectors[i], Start, building ? TerritoryStructureState::UnderConstruction : TerritoryStructureState::Active);
      if (building) tower.AddSupport(units, 1e-3);
      if (i == 3) tower.BeginSiege(1e-3, Start);
    }
  }
  Core::TerritoryAssaultsSaveData marching;
  marching.SettledTo = Start;
  for (int32_t slot = 0; slot < 5; ++slot)
    marching.Pending.push_back({slot, 7, slot, "alliance-" + std::to_string(slot), FarAhead - slot});
  Session::TerritoryAssaultsOf(s)->LoadFrom(&marching);

  const auto& chain = Session::SessionTables::ColonyChain();
  int64_t now = Start;
  for (auto _ : state) {
    ++now;
    chain.SettleAt(s, now);
    benchmark::DoNotOptimize(chain.NextBoundaryAfter(s, now));
  }
  if (Session::TerritoryAssaultsOf(s)->Pending().size() != 5 || alliances.Rivals().size() != 8 ||
      alliances.Rivals()[7]->Towers().size() != 10)
    state.SkipWithError("an assault resolved or a structure left during the run");
}
BENCHMARK(BM_ColonyChainStepWithAllianceTerritoryAndAssaults)->Unit(benchmark::kMicrosecond);

}  // namespace
