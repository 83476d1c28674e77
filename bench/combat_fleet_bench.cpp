/*
 * Times one whole CombatSimulator::Run per iteration between two fleets from the same
 * TenGroupFleet helper, first with the setup's default ruleset and then with PvpCombatRuleset.
 * Each benchmark fills its setup once, before the timed loop, and reuses it for each battle.
 */
#include <benchmark/benchmark.h>

#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/combat_test_support.h"
#include "combat/pvp_combat_ruleset.h"

namespace {

using namespace QuarnHalvane::Combat;

void BM_FleetBattleToTurnCap(benchmark::State& state) {
  CombatSetup setup;
  setup.Attacker = Testing::TenGroupFleet("a");
  setup.Defender = Testing::TenGroupFleet("d");
  const CombatReport check = CombatSimulator::Run(setup);
  // A battle that ended early would do less work per iteration, so one untimed run must first show
  // 30 turns and a draw.
  if (check.TurnCount != 30 || check.Outcome != CombatOutcome::Draw) {
    state.SkipWithError("the battle no longer runs to the turn cap");
    return;
  }
  for (auto _ : state) {
    CombatReport report = CombatSimulator::Run(setup);
    benchmark::DoNotOptimize(report);
  }
  // kIsRate divides the count by the elapsed time: 500 iterations in 2 seconds report 250.
  state.counters["battles_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FleetBattleToTurnCap);

// The same fleets under the colony-attack ruleset, which the loop reaches through the ruleset's
// calls: combined salvos, spread fire and its own defence.
void BM_FleetBattleToTurnCapPvp(benchmark::State& state) {
  CombatSetup setup;
  setup.Attacker = Testing::TenGroupFleet("a");
  setup.Defender = Testing::TenGroupFleet("d");
  setup.Ruleset = &PvpCombatRuleset::Instance();
  for (auto _ : state) {
    CombatReport report = CombatSimulator::Run(setup);
    benchmark::DoNotOptimize(report);
  }
  state.counters["battles_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FleetBattleToTurnCapPvp);

}  // namespace
