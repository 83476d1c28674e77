// The PvP reconciliation over late-game worlds: the merge of baseline, local and server when the
// server changed five sections (the stock by plunder, a convoy and a fleet's return, the fleet,
// the convoy account, a construction's help and two battle reports), and the tolerant equality
// of two equal late-game documents, which the merge runs on every section.
//
// Goals (release): TryMerge under 80 ms; Same under 10 ms.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "late_game_colony.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_scenario_test_support.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;

struct LateGameWorlds {
  LateGameWorlds() {
    Engine::Log::SetEchoToStderr(false);
    world = QuarnBench::LateGameColony(*Testing::ShippedDatabase(), true).ToJson(Engine::Json::Profile::Server);
    copy = Engine::Json::Parse(Engine::Json::WriteCompact(world)).Value;
    scenario = Server::PvpScenario::Make(world, false);
  }
  Engine::Json::Value world;
  Engine::Json::Value copy;
  Server::PvpScenario::Documents scenario;
};

const LateGameWorlds& Fixture() {
  static const LateGameWorlds fixture;
  return fixture;
}

void BM_TryMergeFiveChangedSections(benchmark::State& state) {
  const LateGameWorlds& f = Fixture();
  std::optional<Engine::Json::Value> merged;
  std::string error;
  for (auto _ : state) {
    if (!Server::ColonyPvpReconcile::TryMerge(&f.scenario.Baseline, &f.scenario.Local, &f.scenario.Server, merged,
                                              error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(merged);
  }
  state.counters["world_bytes"] = static_cast<double>(Engine::Json::WriteCompact(f.world).size());
}
BENCHMARK(BM_TryMergeFiveChangedSections)->Unit(benchmark::kMillisecond);

void BM_SameOfEqualLateGameDocuments(benchmark::State& state) {
  const LateGameWorlds& f = Fixture();
  for (auto _ : state) {
    const bool same = Server::ColonyPvpReconcile::Same(&f.world, &f.copy);
    if (!same) {
      state.SkipWithError("the copy differs");
      break;
    }
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_SameOfEqualLateGameDocuments)->Unit(benchmark::kMillisecond);

}  // namespace
