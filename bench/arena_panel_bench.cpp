// The arena window's draw of its frame over an empty page at Command Centre 8, with the arena
// session's republish and reward intake each draw makes; goal: under 8 ms. And one step of the
// replay clock over a long match at 60 frames a second; goal: under 20 µs.
#include <benchmark/benchmark.h>

#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "ui/screens/arena/arena_panel.h"
#include "ui/screens/arena/arena_panel_state.h"

namespace {

namespace Core = QuarnHalvane::Core;
using QuarnHalvane::UI::ArenaPanel;
using QuarnHalvane::UI::ArenaPanelState;

void BM_ArenaPanelRenderOfTheFrame(benchmark::State& state) {
  QuarnHalvane::Bench::HudOverSession game("arena_panel_bench");
  QuarnHalvane::Economy::BuildingManager& buildings = *game.session->Buildings();
  QuarnHalvane::Economy::BuildingInstance& centre = *buildings.CommandCenterInstance();
  for (Core::BuildingSaveData row : buildings.ToSnapshot())
    if (row.UniqueId == centre.UniqueId()) {
      row.Level = ArenaPanelState::UnlockLevel;
      centre.ApplyServerState(row);
    }
  auto* panel = Engine::FindFirstObjectByType<ArenaPanel>(true);
  if (panel == nullptr) {
    state.SkipWithError("no arena panel");
    return;
  }
  panel->OpenArena(nullptr);
  game.frames.Step(0.05);
  if (!panel->Shown() || panel->Locked()) {
    state.SkipWithError("the frame is not drawn unlocked");
    return;
  }
  for (auto _ : state) {
    panel->Render();
    // Each draw's widgets go at the frame's end, as in play; the frame itself is not the draw's.
    state.PauseTiming();
    game.frames.Step(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ArenaPanelRenderOfTheFrame)->Unit(benchmark::kMicrosecond);

void BM_ArenaReplayFrameStep(benchmark::State& state) {
  ArenaPanelState panel;
  Core::ArenaMatch match;
  // Ten minutes of frames every tenth of a second.
  for (int i = 0; i < 6'000; ++i) {
    Core::ArenaFrame frame;
    frame.Time = i * 0.1;
    frame.Health.assign(10, 100);
    match.Frames.push_back(frame);
  }
  panel.playback = std::move(match);
  panel.speed = 2;
  panel.playing = true;
  for (auto _ : state) {
    if (!panel.playing) {
      panel.frame = 0;
      panel.replayTime = 0;
      panel.playing = true;
    }
    benchmark::DoNotOptimize(panel.AdvanceReplay(1.0 / 60.0, true));
  }
}
BENCHMARK(BM_ArenaReplayFrameStep)->Unit(benchmark::kNanosecond);

}  // namespace
