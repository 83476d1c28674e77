// The frontier map's 3D stage on the phone's screen. Goals: a panning frame (the view moved, the
// camera brought in line, the picture composed and handed to the view) at 390 × 844 and
// 468 × 1013 pixels, under 6 ms at zoom 1, 4 and 14; a still frame under 0.1 ms; the walk of
// 40 creatures under 20 µs, allocating nothing. With the models: a full refresh of 100 models
// and 40 decorations in view, pools warm, under 1 ms; a panning frame at 390 × 844, zoom 22,
// with that content under 8 ms; the marches, routes and ring of 16 marches under 100 µs; the
// captions of 64 names and the 64 sector names under 400 µs.
//
// The frontier view keeps its zoom within 6 .. 30, so the panning frame of the view runs at its
// zooms 6, 14 and 30; zoom 1 and 4 (the whole world and a quarter of it, where the ground is
// coarsest and widest) are composed by the stage's own camera set as the stage sets it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine/core/game_object.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/render_texture.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_atlas_labels.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_creature_motion.h"
#include "ui/screens/world/world_march_presentation.h"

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

// A hundred markers on a 10 × 10 grid about (500, 500), a cell and a half apart at most zooms'
// reach: colonies, landmarks, nodes and creatures mixed.
void AddHundredMarkers(UI::WorldAtlasGraphic& view, float spacing) {
  const char* const kinds[][2] = {{"bot", "Colony"}, {"fortress", ""},          {"node", "NodeArchive"},
                                  {"npc", "Grazer"}, {"resource", "MetalCamp"}, {"signal", ""}};
  for (int i = 0; i < 100; ++i) {
    auto marker = std::make_shared<UI::WorldAtlasGraphic::Marker>();
    marker->Kind = kinds[i % 6][0];
    marker->ModelKey = kinds[i % 6][1];
    marker->Name = "M" + std::to_string(i);
    marker->Level = 1 + i % 5;
    marker->Position = {500 + (static_cast<float>(i % 10) - 4.5f) * spacing,
                        500 + (static_cast<float>(i / 10) - 4.5f) * spacing};
    marker->WorldSize = 3;
    view.Markers.push_back(marker);
  }
  view.MarkMeshDirty();
}

void BM_FullRefreshWithAHundredModels(benchmark::State& state) {
  Stage stage(ScreenOf(0));
  if (!stage.scene || !stage.scene->Ready()) return state.SkipWithError("the stage is not ready");
  AddHundredMarkers(*stage.view, 5.5f);
  stage.view->Focus(500, 500, 13.8f);
  stage.scene->Refresh();
  stage.scene->FullRefresh();  // every pool warm
  long allocated = 0;
  for (auto _ : state) {
    const long before = QuarnBench::allocations.load();
    stage.scene->FullRefresh();
    allocated += QuarnBench::allocations.load() - before;
  }
  state.counters["models"] = stage.scene->VisibleModelCount();
  state.counters["decorations"] = stage.scene->VisibleDecorationCount();
  state.counters["allocations"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
  if (stage.scene->VisibleModelCount() != 100) state.SkipWithError("not every model is in view");
}
BENCHMARK(BM_FullRefreshWithAHundredModels)->Unit(benchmark::kMicrosecond);

void BM_PanningFrameWithModelsAtZoom22(benchmark::State& state) {
  Stage stage(ScreenOf(0));
  if (!stage.scene || !stage.scene->Ready()) return state.SkipWithError("the stage is not ready");
  AddHundredMarkers(*stage.view, 3.6f);
  stage.view->Focus(500, 500, 22);
  stage.scene->Refresh();
  float x = 500;
  for (auto _ : state) {
    x = x > 501.5f ? 498.5f : x + 0.05f;
    stage.view->Focus(x, 500, 22);
    stage.scene->Refresh();
  }
  state.counters["models"] = stage.scene->VisibleModelCount();
  state.counters["decorations"] = stage.scene->VisibleDecorationCount();
}
BENCHMARK(BM_PanningFrameWithModelsAtZoom22)->Unit(benchmark::kMillisecond);

void BM_SixteenMarchesRoutesAndRing(benchmark::State& state) {
  Stage stage(ScreenOf(0));
  if (!stage.scene || !stage.scene->Ready()) return state.SkipWithError("the stage is not ready");
  double now = 1000;
  for (int i = 0; i < 16; ++i) {
    auto marker = std::make_shared<UI::WorldAtlasGraphic::Marker>();
    marker->Kind = "test-fleet";
    marker->Position = {490.0f + i, 495};
    auto march = std::make_shared<UI::WorldMarchPresentation>();
    march->From = marker->Position;
    march->To = {510.0f - i, 520};
    march->StartsAt = march->MovesAt = 900;
    march->EndsAt = 1200;
    march->Phase = std::string(UI::WorldMarchPresentation::Outbound);
    march->Own = i % 3 == 0;
    march->ArtClass = UI::WorldMarchPresentation::NoShip;
    march->Clock = [&now] { return now; };
    marker->March = march;
    stage.view->Markers.push_back(marker);
  }
  stage.view->Highlighted = stage.view->Markers[3];
  stage.view->Focus(500, 505, 22);
  stage.scene->Refresh();
  long allocated = 0;
  for (auto _ : state) {
    now += 1.0 / 60;
    const long before = QuarnBench::allocations.load();
    stage.scene->UpdateMoving();
    allocated += QuarnBench::allocations.load() - before;
  }
  state.counters["routes"] = stage.scene->VisibleRouteCount();
  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("a warm frame allocated");
}
BENCHMARK(BM_SixteenMarchesRoutesAndRing)->Unit(benchmark::kMicrosecond);

void BM_CaptionsOfSixtyFourNamesAndTheSectors(benchmark::State& state) {
  Stage stage(ScreenOf(0));
  if (!stage.scene || !stage.scene->Ready()) return state.SkipWithError("the stage is not ready");
  for (int i = 0; i < 64; ++i) {
    auto marker = std::make_shared<UI::WorldAtlasGraphic::Marker>();
    marker->Kind = i % 2 == 0 ? "fortress" : "centre";
    marker->Name = "Landmark " + std::to_string(i);
    marker->Level = 1 + i % 7;
    marker->Position = {i % 2 == 0 ? 490.0f : 510.0f, 440 + static_cast<float>(i / 2) * 3.9f};
    stage.view->Markers.push_back(marker);
  }
  // Zoom 22 has the largest budget; every sector name is tried, the one or two in view placed.
  stage.view->Focus(500, 500, 22);
  stage.scene->Refresh();
  Engine::GameObject* layer = stage.view->GetGameObject().FindChild("WorldLabels");
  UI::WorldAtlasLabels* labels = layer ? layer->GetComponent<UI::WorldAtlasLabels>() : nullptr;
  if (!labels) return state.SkipWithError("no caption layer");
  labels->Layout();
  for (auto _ : state) labels->Layout();
  state.counters["captions"] = labels->VisibleCount();
}
BENCHMARK(BM_CaptionsOfSixtyFourNamesAndTheSectors)->Unit(benchmark::kMicrosecond);

}  // namespace
