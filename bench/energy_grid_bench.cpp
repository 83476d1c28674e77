// The energy grid's own questions on a colony of 40 buildings with six running jobs: one
// distribution (a job service's energy hook, the automation), and every building's efficiency
// as production asks for one window's rates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/energy/energy_distribution.h"
#include "economy/energy/energy_grid.h"
#include "economy/research/research_manager.h"
#include "engine/log/log.h"
#include "powered_colony.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'700'000'000;

struct Fixture {
  Fixture() : colony(data, clock.Clock(), true, Start) {
    Engine::Log::SetEchoToStderr(false);
    for (const auto* resource : data.resources) colony.inventory.ForceAdd(resource, 1e6);
    // Six jobs asking more than the reactors have left: the mines are lowered and jobs stop.
    colony.grid.RegisterJobProvider("jobs", [](std::vector<Economy::EnergyConsumer>& jobs) {
      jobs.emplace_back("SpaceShipyard:Raider:Production", Economy::EnergyCutOrder::WarshipProduction, 200, Start - 50);
      jobs.emplace_back("SpaceShipyard:Raider:Repair", Economy::EnergyCutOrder::WarshipRepair, 60, Start - 40);
      jobs.emplace_back("RobotFoundry:Robot:Production", Economy::EnergyCutOrder::RobotProduction, 80, Start - 30);
      jobs.emplace_back("CivilianShipyard:Civilian:Production", Economy::EnergyCutOrder::CivilianProduction, 40,
                        Start - 20);
      jobs.emplace_back(Economy::ResearchManager::EnergyJobId, Economy::EnergyCutOrder::Research, 1200, Start - 10);
      jobs.emplace_back(Economy::EnergyGrid::DefenceRepairJobId, Economy::EnergyCutOrder::DefenceRepair, 50, Start - 5);
    });
  }

  Bench::PoweredColonyData data;
  Testing::FakeClock clock{Start};
  Bench::PoweredColony colony;
};

void BM_EnergyDistribute(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) benchmark::DoNotOptimize(fixture.colony.grid.Distribute());
  state.counters["stopped"] = static_cast<double>(fixture.colony.grid.Distribute().Stopped().size());
}
BENCHMARK(BM_EnergyDistribute)->Unit(benchmark::kMicrosecond);

// Argument: 1 with the grid's batch memo, 0 distributing anew for every building.
void BM_EnergyEfficiencyOfEveryBuilding(benchmark::State& state) {
  Fixture fixture;
  Economy::EnergyGrid& grid = fixture.colony.grid;
  grid.SetMemoEnabled(state.range(0) != 0);
  for (auto _ : state) {
    grid.BeginQueries();
    float sum = 0;
    for (const auto& building : fixture.colony.buildings) sum += grid.EfficiencyFor(*building);
    grid.EndQueries();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EnergyEfficiencyOfEveryBuilding)->ArgName("memo")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
