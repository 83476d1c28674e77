// The local world map sheet over a new colony of the shipped data on the phone's screen: a
// classic repaint of the whole marker list (goal: under 1 ms), a drag event with its commit and
// repaint (under 1.5 ms), and the mini-map's frame without change (under 0.2 µs) and its rebuild
// (under 30 µs); and, for the record, the opening of the sheet.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/event_interfaces.h"
#include "hud_over_session.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_mini_map.h"

namespace {

using namespace QuarnHalvane;

struct WorldSheet {
  WorldSheet() : hud("world_atlas") {
    hud.hud->Context().Hooks().ShowWorldMap();
    hud.frames.Step(0.05);
    view = hud.hud->Feature<UI::LegacyWorldMap>().AtlasView();
  }
  UI::WorldMiniMap* MiniMap(const char* name) {
    Engine::GameObject* found =
        view ? view->GetGameObject().Parent()->Find(std::string("FrontierOverview/") + name) : nullptr;
    return found ? found->GetComponent<UI::WorldMiniMap>() : nullptr;
  }
  Bench::HudOverSession hud;
  UI::WorldAtlasGraphic* view = nullptr;
};

// zoom 1 shows the whole world (creatures and sites hidden, as the player sees it there); 3
// shows a third of it with every kind drawn.
void BM_ClassicRepaintOfTheShippedWorld(benchmark::State& state) {
  WorldSheet sheet;
  if (!sheet.view) return state.SkipWithError("the world sheet did not open");
  UI::WorldAtlasGraphic& view = *sheet.view;
  view.Focus(500, 500, static_cast<float>(state.range(0)));
  size_t vertices = 0;
  for (auto _ : state) {
    view.MarkMeshDirty();
    vertices = view.Mesh().vertices.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["markers"] = static_cast<double>(view.Markers.size());
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_ClassicRepaintOfTheShippedWorld)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_DragEventWithCommitAndRepaint(benchmark::State& state) {
  WorldSheet sheet;
  if (!sheet.view) return state.SkipWithError("the world sheet did not open");
  UI::WorldAtlasGraphic& view = *sheet.view;
  view.Focus(500, 500, 3);
  Engine::UI::PointerEventData data;
  data.pointerId = 0;
  data.position = {195, 560};
  view.OnPointerDown(data);
  view.OnBeginDrag(data);
  float direction = 1;
  for (auto _ : state) {
    data.delta = {6 * direction, 3 * direction};
    data.position += data.delta;
    direction = -direction;
    view.OnDrag(data);
    benchmark::DoNotOptimize(view.Mesh().vertices.size());
  }
}
BENCHMARK(BM_DragEventWithCommitAndRepaint)->Unit(benchmark::kMicrosecond);

void BM_MiniMapFrameWithoutChange(benchmark::State& state) {
  WorldSheet sheet;
  UI::WorldMiniMap* mini = sheet.MiniMap("MiniMap");
  if (!mini) return state.SkipWithError("the MAP button has no mini-map");
  mini->CheckForChange();
  for (auto _ : state) benchmark::DoNotOptimize(mini->CheckForChange());
}
BENCHMARK(BM_MiniMapFrameWithoutChange);

// The thumbnail (0) and the expanded map (1) drawn anew.
void BM_MiniMapRebuild(benchmark::State& state) {
  WorldSheet sheet;
  UI::WorldMiniMap* mini = sheet.MiniMap("MiniMap");
  if (!mini) return state.SkipWithError("the MAP button has no mini-map");
  mini->SetExpanded(state.range(0) == 1);
  for (auto _ : state) {
    mini->SetVerticesDirty();
    benchmark::DoNotOptimize(mini->Mesh().vertices.size());
  }
}
BENCHMARK(BM_MiniMapRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What a press of World costs: the atlas read, the markers built, the sheet laid out.
void BM_OpenTheWorldSheet(benchmark::State& state) {
  Bench::HudOverSession hud("world_atlas_open");
  for (auto _ : state) {
    hud.hud->Context().Hooks().ShowWorldMap();
    hud.frames.Step(0.02);
  }
}
BENCHMARK(BM_OpenTheWorldSheet)->Unit(benchmark::kMillisecond);

}  // namespace
