#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "combat/squad_battle.h"
#include "combat/squad_test_support.h"

namespace {

using namespace QuarnHalvane::Combat::Squads;

std::vector<SquadSnapshot> FiveSquads(const char* const (&captains)[5], int level) {
  std::vector<SquadSnapshot> squads;
  for (int i = 0; i < 5; ++i) {
    SquadSnapshot s = SquadSnapshot::FromLevel(captains[i], SquadTeam::AllSlots[static_cast<std::size_t>(i)],
                                               level + 7 * i, 0.1, 1 + i % 5);
    s.SimulationUnits = 20;
    s.ArenaSalvoFactor = 1.1;
    s.ArenaHealthWindows.push_back(Testing::HealthWindow(SquadWindowTrigger::OwnHealthBelow, 0.5, 0.9));
    squads.push_back(s);
  }
  return squads;
}

// A full arena match: five skilled squads a side, lane targeting and the simultaneous cast
// phase, as the arena runs it.
void BM_SquadArenaBattle(benchmark::State& state) {
  const char* const player[5] = {"CAP_B02", "CAP_P03", "CAP_B01", "CAP_P04", "CAP_O02"};
  const char* const enemy[5] = {"CAP_O01", "CAP_B03", "CAP_P01", "CAP_P05", "CAP_P02"};
  const auto playerSquads = FiveSquads(player, 40);
  const auto enemySquads = FiveSquads(enemy, 42);
  SquadBattleRules rules;
  rules.Arena = true;
  rules.MaxDurationSeconds = 90;
  int64_t steps = 0;
  for (auto _ : state) {
    SquadBattle battle(std::make_shared<SquadTeam>("p", playerSquads), std::make_shared<SquadTeam>("e", enemySquads),
                       rules, true);
    while (battle.Step()) ++steps;
    benchmark::DoNotOptimize(battle.Result()->Outcome);
  }
  state.counters["battles/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["steps/battle"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SquadArenaBattle)->Unit(benchmark::kMicrosecond);

}  // namespace
