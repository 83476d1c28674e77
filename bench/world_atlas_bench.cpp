// The local world map sheet over a new colony of the shipped data on the phone's screen: a
// classic repaint of the whole marker list (goal: under 1 ms), a drag event with its commit and
// repaint (under 1.5 ms), and the mini-map's frame without change (under 0.2 µs) and its rebuild
// (under 30 µs); and, for the record, the opening of the sheet. The frontier's symbols: the
// layout of 1,500 markers with 600 in view, still and panning, under 0.5 ms a frame and
// allocating nothing once warm.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "allocation_count.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "hud_over_session.h"
#include "testing/ui_tree.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_atlas_symbols.h"
#include "ui/screens/world/world_march_arrows.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_queue.h"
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

// The march display of the frontier map on the phone's screen, 16 own marches in view among
// forty markers. Goals: the chevrons' mesh of the 16 routes under 50 µs and the march queue's
// frame under 20 µs; a frame in which no second ticked allocates nothing in either.
//
// A frontier view on a phone's screen, its stage ready, looking at 16 marches fanning out of a
// colony among creatures and resources; the marches' clock is the bench's own.
struct Marches {
  Marches() : ui({390, 844}) {
    Engine::UI::RectTransform& rect = ui.AddSized("WorldMap", {390, 844});
    view = rect.GetGameObject().AddComponent<UI::WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    ui.Frames().Step(0.05);
    ui.Frames().Step(0.05);
    view->Focus(500, 500, 10);
    for (int i = 0; i < 24; ++i) {
      auto still = std::make_shared<UI::WorldAtlasGraphic::Marker>();
      still->Kind = i % 2 ? "npc" : "resource";
      still->Position = {470 + 3.0f * i, 460 + 4.0f * (i % 7)};
      view->Markers.push_back(still);
    }
    for (int i = 0; i < 16; ++i) {
      auto march = std::make_shared<UI::WorldMarchPresentation>();
      march->From = {500, 500};
      march->To = {440 + 8.0f * i, i % 2 ? 440.0f : 560.0f};
      march->StartsAt = 0;
      march->MovesAt = 0;
      march->EndsAt = 3600 + 60.0 * i;
      march->Phase = i % 4 == 3 ? "returning" : "outbound";
      march->Caption = "Sürüngen avı " + std::to_string(i);
      march->Own = true;
      march->Clock = [this] { return now; };
      auto marker = std::make_shared<UI::WorldAtlasGraphic::Marker>();
      marker->Kind = "test-fleet";
      marker->Position = march->To;
      marker->March = march;
      view->Markers.push_back(marker);
    }
    Engine::GameObject* arrowLayer = view->GetGameObject().FindChild("WorldMarchArrows");
    Engine::GameObject* queueLayer = view->GetGameObject().FindChild("WorldMarchQueue");
    arrows = arrowLayer ? arrowLayer->GetComponent<UI::WorldMarchArrows>() : nullptr;
    queue = queueLayer ? queueLayer->GetComponent<UI::WorldMarchQueue>() : nullptr;
    ui.Frames().Step(0.05);
  }
  Testing::UiTree ui;
  UI::WorldAtlasGraphic* view = nullptr;
  UI::WorldMarchArrows* arrows = nullptr;
  UI::WorldMarchQueue* queue = nullptr;
  double now = 1200;
};

void BM_ChevronsOfSixteenMarches(benchmark::State& state) {
  Marches marches;
  if (!marches.arrows) return state.SkipWithError("no chevron layer");
  marches.arrows->SetVerticesDirty();
  size_t vertices = marches.arrows->Mesh().vertices.size();
  long allocated = 0;
  for (auto _ : state) {
    const long before = QuarnBench::allocations.load();
    marches.arrows->SetVerticesDirty();
    vertices = marches.arrows->Mesh().vertices.size();
    allocated += QuarnBench::allocations.load() - before;
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["chevrons"] = static_cast<double>(vertices / 8);
  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("the chevrons allocated");
}
BENCHMARK(BM_ChevronsOfSixteenMarches)->Unit(benchmark::kMicrosecond);

// 0: the clock stands within a second, as it does for most frames; 1: it moves a frame's
// 1/60 s, so the time shown ticks every sixtieth frame.
void BM_QueueFrame(benchmark::State& state) {
  Marches marches;
  if (!marches.queue) return state.SkipWithError("no march queue");
  const double step = state.range(0) == 1 ? 1.0 / 60 : 0;
  marches.queue->Refresh();
  long allocated = 0;
  for (auto _ : state) {
    marches.now += step;
    const long before = QuarnBench::allocations.load();
    marches.queue->Refresh();
    allocated += QuarnBench::allocations.load() - before;
  }
  state.counters["allocations"] = static_cast<double>(allocated);
  if (step == 0 && allocated != 0) state.SkipWithError("a still frame of the queue allocated");
}
BENCHMARK(BM_QueueFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frontier view filling the phone's screen at zoom 9 over 1,500 markers of every kind, 600 of
// them in view (crowded, as a busy frontier is) and the rest beyond its left edge.
struct FrontierSymbols {
  FrontierSymbols() : ui({390, 844}) {
    Engine::UI::RectTransform& rect = ui.AddSized("WorldMap", {390, 844});
    view = rect.GetGameObject().AddComponent<UI::WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    ui.Frames().Step(0.05);
    static constexpr const char* Kinds[] = {"bot", "test-player", "npc", "resource", "fortress", "signal", "node"};
    uint32_t seed = 93;
    const auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 1500; ++i) {
      auto marker = std::make_shared<UI::WorldAtlasGraphic::Marker>();
      marker->Kind = Kinds[i % 7];
      marker->Relation177 = static_cast<UI::WorldMarkerRelation177>(i % 3);
      marker->Level = i % 30;
      const bool shown = i < 600;
      marker->Position =
          shown ? Engine::Vector2{452 + 96 * next(), 370 + 280 * next()} : Engine::Vector2{400 * next(), 1000 * next()};
      view->Markers.push_back(marker);
    }
    view->Focus(500, 510, 9);
    ui.Frames().Step(0.05);
    symbols = view->Symbols();
  }
  Testing::UiTree ui;
  UI::WorldAtlasGraphic* view = nullptr;
  UI::WorldAtlasSymbols* symbols = nullptr;
};

// 0: the view still; 1: panning half a cell each frame, so every symbol moves.
void BM_FrontierSymbolLayout(benchmark::State& state) {
  FrontierSymbols frontier;
  if (!frontier.symbols) return state.SkipWithError("the frontier view made no symbols layer");
  UI::WorldAtlasGraphic& view = *frontier.view;
  const bool panning = state.range(0) == 1;
  // Warm: the pool, the lists and the grid have grown to what the frame needs.
  frontier.symbols->Layout();
  frontier.symbols->Layout();
  float direction = 0.5f;
  long allocated = 0;
  for (auto _ : state) {
    if (panning) {
      view.Focus(view.Centre().x + direction, view.Centre().y, view.Zoom());
      direction = -direction;
    }
    const long before = QuarnBench::allocations.load();
    frontier.symbols->Layout();
    allocated += QuarnBench::allocations.load() - before;
    benchmark::DoNotOptimize(frontier.symbols->VisibleCount());
  }
  state.counters["shown"] = frontier.symbols->VisibleCount();
  state.counters["allocations/frame"] =
      benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrontierSymbolLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
