// The frontier map's 3D stage on the phone's screen. Goals: a panning frame (the view moved, the
// camera brought in line, the picture composed and handed to the view) at 390 × 844 and
// 468 × 1013 pixels, under 6 ms at zoom 1, 4 and 14; a still frame under 0.1 ms; the walk of
// 40 creatures under 20 µs, allocating nothing.
//
// The frontier view keeps its zoom within 6 .. 30, so the panning frame of the view runs at its
// zooms 6, 14 and 30; zoom 1 and 4 (the whole world and a quarter of it, where the ground is
// coarsest and widest) are composed by the stage's own camera set as the stage sets it.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_count.h"
#include "engine/core/game_object.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/render_texture.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_creature_motion.h"

namespace {

using namespace QuarnHalvane;
using Engine::Vector2;

// A frontier view filling a phone screen of that many pixels, its stage ready.
struct Stage {
  explicit Stage(Vector2 pixels) : ui(pixels) {
    Engine::UI::RectTransform& rect = ui.AddSized("WorldMap", pixels);
    view = rect.GetGameObject().AddComponent<UI::WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    ui.Frames().Step(0.05);
    ui.Frames().Step(0.05);
    scene = view->Scene();
  }
  Testing::UiTree ui;
  UI::WorldAtlasGraphic* view = nullptr;
  UI::WorldAtlasScene* scene = nullptr;
};

Vector2 ScreenOf(int index) { return index == 0 ? Vector2{390, 844} : Vector2{468, 1013}; }

// A finger's drag: every frame the centre moves a little, the picture is composed anew.
void BM_PanningFrameOfTheView(benchmark::State& state) {
  Stage stage(ScreenOf(static_cast<int>(state.range(0))));
  if (!stage.scene || !stage.scene->Ready()) return state.SkipWithError("the stage is not ready");
  const float zoom = static_cast<float>(state.range(1));
  stage.view->Focus(430, 520, zoom);
  stage.scene->Refresh();
  float x = 430;
  for (auto _ : state) {
    x = x > 570 ? 430 : x + 0.7f;
    stage.view->Focus(x, 520, zoom);
    stage.scene->Refresh();
  }
  state.counters["compositions"] = static_cast<double>(stage.scene->Compositions());
}
BENCHMARK(BM_PanningFrameOfTheView)
    ->ArgsProduct({{0, 1}, {6, 14, 30}})
    ->ArgNames({"screen", "zoom"})
    ->Unit(benchmark::kMillisecond);

// The stage's camera at any zoom, composing as a panning frame does.
void BM_PanningCompositionAtAnyZoom(benchmark::State& state) {
  Stage stage(ScreenOf(static_cast<int>(state.range(0))));
  if (!stage.scene || !stage.scene->Ready()) return state.SkipWithError("the stage is not ready");
  Engine::GameObject* eye = stage.scene->Root()->FindChild(UI::WorldAtlasScene::CameraName);
  Engine::Camera* camera = eye->GetComponent<Engine::Camera>();
  const Engine::Rect rect = stage.view->GetRectTransform()->Rect();
  const float zoom = static_cast<float>(state.range(1));
  float x = 430;
  for (auto _ : state) {
    x = x > 570 ? 430 : x + 0.7f;
    const auto follow = UI::WorldStageCamera::Follow(rect, {x, 520}, zoom, 0);
    Engine::SceneTransform& transform = Engine::SceneTransform::Ensure(*eye);
    transform.SetPosition(follow->position);
    transform.SetRotation(follow->rotation);
    camera->SetOrthographicSize(follow->orthographicSize);
    camera->TargetTexture()->Render(*camera);
    // The copy the view is handed, as the stage makes it.
    std::vector<uint8_t> handed = camera->TargetTexture()->Pixels();
    benchmark::DoNotOptimize(handed.data());
  }
}
BENCHMARK(BM_PanningCompositionAtAnyZoom)
    ->ArgsProduct({{0, 1}, {1, 4, 14}})
    ->ArgNames({"screen", "zoom"})
    ->Unit(benchmark::kMillisecond);

void BM_StillFrame(benchmark::State& state) {
  Stage stage(ScreenOf(0));
  if (!stage.scene || !stage.scene->Ready()) return state.SkipWithError("the stage is not ready");
  stage.view->Focus(430, 520, 14);
  stage.scene->Refresh();
  const uint64_t before = stage.scene->Compositions();
  for (auto _ : state) stage.scene->Refresh();
  if (stage.scene->Compositions() != before) state.SkipWithError("a still frame composed");
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

// Forty creatures with a full rig each, walking.
void BM_AnimateFortyCreatures(benchmark::State& state) {
  Testing::UiTree ui({390, 844});
  std::vector<UI::WorldCreatureMotion*> creatures;
  for (int i = 0; i < 40; ++i) {
    Engine::GameObject* model = Engine::GameObject::Create("Grazer");
    Engine::SceneTransform::Ensure(*model);
    Engine::GameObject* body = Engine::GameObject::Create("BodyPivot", model);
    Engine::SceneTransform::Ensure(*body).SetLocalPosition({0, 0.5f, 0});
    Engine::SceneTransform::Ensure(*Engine::GameObject::Create("HeadPivot", body)).SetLocalPosition({0, 0, 0.6f});
    Engine::SceneTransform::Ensure(*Engine::GameObject::Create("TailPivot", body)).SetLocalPosition({0, 0, -0.6f});
    for (const char* leg : {"Leg_L1", "Leg_R1", "Leg_L2", "Leg_R2"})
      Engine::SceneTransform::Ensure(*Engine::GameObject::Create(leg, model));
    auto* motion = model->AddComponent<UI::WorldCreatureMotion>();
    motion->Bind(UI::WorldStageSpace::World({100.0f + 20 * i, 300}, 0), 4, i * 0.9);
    creatures.push_back(motion);
  }
  double seconds = 1000;
  long allocated = 0;
  for (auto _ : state) {
    seconds += 1.0 / 60;
    const long before = QuarnBench::allocations.load();
    for (UI::WorldCreatureMotion* creature : creatures) creature->Animate(seconds + creature->Phase);
    allocated += QuarnBench::allocations.load() - before;
  }
  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("the walk allocated");
}
BENCHMARK(BM_AnimateFortyCreatures)->Unit(benchmark::kMicrosecond);

}  // namespace
