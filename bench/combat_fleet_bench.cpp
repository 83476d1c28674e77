#include <benchmark/benchmark.h>

#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/combat_test_support.h"

namespace {

using namespace QuarnHalvane::Combat;

void BM_FleetBattleToTurnCap(benchmark::State& state) {
  CombatSetup setup;
  setup.Attacker = Testing::TenGroupFleet("a");
  setup.Defender = Testing::TenGroupFleet("d");
  const CombatReport check = CombatSimulator::Run(setup);
  if (check.TurnCount != 30 || check.Outcome != CombatOutcome::Draw) {
    state.SkipWithError("the battle no longer runs to the turn cap");
    return;
  }
  for (auto _ : state) {
    CombatReport report = CombatSimulator::Run(setup);
    benchmark::DoNotOptimize(report);
  }
  state.counters["battles_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FleetBattleToTurnCap);

}  // namespace
