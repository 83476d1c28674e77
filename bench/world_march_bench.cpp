// The march display of the frontier map on the phone's screen, 16 own marches in view among
// forty markers. Goals: the chevrons' mesh of the 16 routes under 50 µs, and the march queue's
// frame under 20 µs; a frame in which no second ticked allocates nothing in either.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_march_arrows.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_queue.h"

namespace {

std::atomic<long> allocations{0};

// Out of line, so that the compiler pairs no inlined malloc with a delete.
[[gnu::noinline]] void* Take(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void Give(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }

namespace {

using namespace QuarnHalvane;
using Engine::Vector2;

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
    const long before = allocations.load();
    marches.arrows->SetVerticesDirty();
    vertices = marches.arrows->Mesh().vertices.size();
    allocated += allocations.load() - before;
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
    const long before = allocations.load();
    marches.queue->Refresh();
    allocated += allocations.load() - before;
  }
  state.counters["allocations"] = static_cast<double>(allocated);
  if (step == 0 && allocated != 0) state.SkipWithError("a still frame of the queue allocated");
}
BENCHMARK(BM_QueueFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
