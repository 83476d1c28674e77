#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "combat/squad_battle.h"
#include "combat/squad_test_support.h"

namespace {

using namespace QuarnHalvane::Combat::Squads;

// A full arena match: five skilled squads a side, lane targeting and the simultaneous cast
// phase, as the arena runs it.
void BM_SquadArenaBattle(benchmark::State& state) {
  const auto playerSquads = Testing::FiveArenaSquads(Testing::ArenaPlayerCaptains, 40);
  const auto enemySquads = Testing::FiveArenaSquads(Testing::ArenaEnemyCaptains, 42);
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
  state.counters["battles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["steps/battle"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SquadArenaBattle)->Unit(benchmark::kMicrosecond);

}  // namespace
