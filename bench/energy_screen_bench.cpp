// One refresh of the energy screen, which runs four times a second while it is open, on each tab,
// over a colony with its mines built and six jobs running (the goal: under 60 µs). The refresh
// distributes the grid once and every card reads that result; the "PerCard" arm adds the ten
// further distributions that a card each would cost, to show what sharing saves.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/facility/energy_screen.h"

namespace {

using namespace QuarnHalvane;

struct Colony : Bench::HudOverSession {
  explicit Colony(bool commitments) : HudOverSession("energy_screen") {
    Economy::BuildingManager& buildings = *session->Buildings();
    std::vector<Core::BuildingSaveData> rows = buildings.ToSnapshot();
    rows[0].Level = 10;
    buildings.LoadFromSnapshot(rows);
    for (const char* id : {"VoidReactor", "MetalMine", "IonexExtractor", "WaterFacility", "CrystalMine",
                           "ResearchCenter", "SpaceShipyard", "RobotFoundry", "CivilianShipyard"}) {
      const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
      buildings.Create(kind, *buildings.NextFixedSlot(kind), 8, Core::ConstructionState::Idle);
    }
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      session->Inventory()->Add(session->Database()->GetResource(id), 1'000'000);
    session->Research()->TryStartResearch(session->Database()->GetResearch("R2_MetalProduction"));
    for (const char* unit : {"Unit_Raider", "Unit_Guardian", "Unit_Warship", "Unit_Robot", "Unit_Hauler"})
      session->UnitProduction()->TryStartProduction(unit, 1, 2);
    jobs = session->EnergyGrid()->ActiveJobs().size();
    UI::EnergyScreen& screen = hud->Feature<UI::EnergyScreen>();
    screen.OpenEnergy();
    if (commitments) screen.RenderEnergy(true);
    frames.Step(0.05);
    refresh = hud->Sheets().RefreshDetails();
  }
  std::function<void()> refresh;
  size_t jobs = 0;
};

void Refresh(benchmark::State& state, bool commitments, bool perCard) {
  Colony colony(commitments);
  if (!colony.refresh) state.SkipWithError("the energy screen should have a refresh");
  if (colony.jobs < 6) state.SkipWithError("six jobs should be running");
  const Economy::EnergyGrid& grid = *colony.session->EnergyGrid();
  for (auto _ : state) {
    colony.refresh();
    if (perCard)
      for (int card = 0; card < 10; ++card) benchmark::DoNotOptimize(grid.Distribute());
  }
  state.counters["jobs"] = static_cast<double>(colony.jobs);
}

void BM_EnergyRefreshResources(benchmark::State& state) { Refresh(state, false, false); }
BENCHMARK(BM_EnergyRefreshResources)->Unit(benchmark::kMicrosecond);

void BM_EnergyRefreshCommitments(benchmark::State& state) { Refresh(state, true, false); }
BENCHMARK(BM_EnergyRefreshCommitments)->Unit(benchmark::kMicrosecond);

void BM_EnergyRefreshCommitmentsPerCard(benchmark::State& state) { Refresh(state, true, true); }
BENCHMARK(BM_EnergyRefreshCommitmentsPerCard)->Unit(benchmark::kMicrosecond);

}  // namespace
