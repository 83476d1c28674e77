// The exploration panel over the HUD on a colony of the shipped game data at Command Centre 12,
// its network holding 20 of today's signals: one draw of the Signals tab (the goal: under 5 ms)
// and the once-a-second refresh when nothing changed, which renews only the status line (under
// 50 µs).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/runtime.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_network.h"
#include "hud_over_session.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/exploration/exploration_board.h"
#include "ui/screens/exploration/exploration_panel.h"

namespace {

using namespace QuarnHalvane;

struct ExploringColony : Bench::HudOverSession {
  explicit ExploringColony(const char* name) : HudOverSession(name) {
    Economy::BuildingManager& buildings = *session->Buildings();
    std::vector<Core::BuildingSaveData> rows = buildings.ToSnapshot();
    rows[0].Level = 12;
    buildings.LoadFromSnapshot(rows);
    session->Exploration()->RefreshSignals();
    Core::SignalNetworkSave& network = session->Exploration()->Signals().State();
    const int64_t today = Exploration::SignalNetwork::Day(session->Clock()->Now());
    for (int i = static_cast<int>(network.Missions.size()); i < 20; ++i) {
      Core::SignalMission mission;
      mission.Id = "player:local:signal:bench-" + std::to_string(i);
      mission.Day = today;
      mission.Kind = static_cast<Core::SignalKind>(i % 6);
      mission.Phase = i % 4 == 0 ? Core::SignalPhase::Outbound : Core::SignalPhase::Offered;
      mission.Reserved = i % 4 == 0;
      network.Missions.push_back(mission);
    }
    hud->Context().HooksOf<UI::BuildingRouteHooks>().OpenExploration(nullptr);
    frames.Step(0.05);
    panel = Engine::FindFirstObjectByType<UI::ExplorationPanel>(true);
  }
  UI::ExplorationPanel* panel = nullptr;
};

void BM_ExplorationSignalsRender(benchmark::State& state) {
  ExploringColony colony("exploration_render");
  if (colony.panel == nullptr || !colony.panel->Shown()) {
    state.SkipWithError("the panel should be open");
    return;
  }
  const auto board = UI::ExplorationBoard::BoardMissions208(colony.session->Exploration()->Signals().State(),
                                                            colony.session->Clock()->Now(), "Sinyaller");
  if (board.size() < 20) state.SkipWithError("the board should hold 20 signals");
  for (auto _ : state) {
    colony.panel->Render();
    // The replaced rows go at the end of the frame, as they do in play.
    state.PauseTiming();
    colony.frames.Step(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExplorationSignalsRender)->Unit(benchmark::kMillisecond);

void BM_ExplorationRefreshUnchanged(benchmark::State& state) {
  ExploringColony colony("exploration_refresh");
  if (colony.panel == nullptr || !colony.panel->Shown()) {
    state.SkipWithError("the panel should be open");
    return;
  }
  const int drawn = colony.panel->RenderVersion();
  for (auto _ : state) colony.panel->Refresh();
  if (colony.panel->RenderVersion() != drawn) state.SkipWithError("an unchanged network should not be drawn again");
}
BENCHMARK(BM_ExplorationRefreshUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
