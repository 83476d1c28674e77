// The home panel's status refresher over a world of 240 colonies, run on every HUD refresh while
// the panel shows (goal: under 30 µs): the marching, upgrade and gathered totals in the culture's
// grouping.
#include <benchmark/benchmark.h>

#include <string>

#include "core/save/test_world_state.h"
#include "ui/screens/world/home_panel.h"

namespace {

using namespace QuarnHalvane;

void BM_HomePanelStatus(benchmark::State& state) {
  Core::TestWorldState world;
  for (int i = 0; i < 240; ++i) {
    Core::TestColony colony;
    colony.Id = "colony-" + std::to_string(i);
    colony.IsBot = i % 6 != 0;
    if (i % 3 == 0) colony.March.emplace();
    colony.Upgrades = i % 7;
    colony.Gathered = 12'345 * i;
    world.Colonies.push_back(std::move(colony));
  }
  std::string line;
  for (auto _ : state) {
    line = UI::HomePanel::StatusLine(world, false);
    benchmark::DoNotOptimize(line);
  }
  state.counters["line_bytes"] = static_cast<double>(line.size());
}
BENCHMARK(BM_HomePanelStatus)->Unit(benchmark::kMicrosecond);

}  // namespace
