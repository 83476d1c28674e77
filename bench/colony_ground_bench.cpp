// The colony's ground view on the headless software surface at the phone's 390 × 844: one
// frame with every picture and the ground, and a tap's picture pick over every picture.
#include <benchmark/benchmark.h>

#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_illustrated_building_187.h"
#include "colony_scene/colony_scene_layout.h"
#include "colony_scene/ground_pilot_controller.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/surface.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_pass.h"
#include "engine/ui/canvas.h"

namespace {

using namespace QuarnHalvane::ColonyScene;

// The shipped layout with every kind shown as built.
struct Colony {
  Colony() {
    Engine::Log::SetEchoToStderr(false);
    Engine::UI::Canvas::SetScreenSize({390, 844});
    const ColonySceneLayoutResult layout = ColonySceneLayoutLoader::Load(nullptr);
    ok = layout.ok && !layout.layout.buildings.empty();
    controller = ColonyGroundView::Build(layout.layout);
    for (ColonyIllustratedBuilding187* picture : ColonyIllustratedBuilding187::Active()) {
      picture->SetBuiltQuery([](const std::string&) { return true; });
      picture->RefreshState();
    }
    // Wide enough to hold the whole colony.
    controller->SetEnabled(false);
    controller->ConfigureMap({-30, 30}, {-22, 30}, 8, 8, {0, 0, 0});
  }
  Engine::Runtime runtime{nullptr, 1};
  GroundPilotController* controller = nullptr;
  bool ok = false;
};

void BM_ColonyGroundFrame(benchmark::State& state) {
  Colony colony;
  Engine::SurfaceCreateResult created = Engine::Surface::Create(390, 844);
  if (!colony.ok || !created.ok) {
    state.SkipWithError("no layout or surface");
    return;
  }
  Engine::Renderer& renderer = created.surface->GetRenderer();
  Engine::ScenePass pass(renderer);
  int frame = 0;
  for (auto _ : state) {
    // A small pan every frame, so that no frame repeats the one before.
    colony.controller->FocusOn({(++frame & 1) ? 0.25f : 0.0f, 0, 0});
    renderer.BeginFrame({18, 23, 33, 255});
    pass.Draw();
    renderer.EndFrame();
  }
  state.counters["renderers"] = pass.LastStats().renderers;
}
BENCHMARK(BM_ColonyGroundFrame)->Unit(benchmark::kMillisecond);

void BM_ColonyTryPick(benchmark::State& state) {
  Colony colony;
  if (!colony.ok) {
    state.SkipWithError("no layout");
    return;
  }
  const Engine::Camera* camera = colony.controller->View();
  const Engine::Vector3 centre = camera->WorldToScreenPoint({0, 2, 0});
  for (auto _ : state) benchmark::DoNotOptimize(ColonyIllustratedBuilding187::TryPick(camera, {centre.x, centre.y}));
  state.counters["pictures"] = static_cast<double>(ColonyIllustratedBuilding187::Active().size());
}
BENCHMARK(BM_ColonyTryPick)->Unit(benchmark::kMicrosecond);

}  // namespace
