#pragma once

// Test support for the app's scenarios: frames, touches and pictures of the composed colony
// scene, the way a finger and a screenshot meet it. Header-only; only tests include it.

#include <gtest/gtest.h>

#include <string>

#include "colony_scene/colony_illustrated_building_187.h"
#include "colony_scene/colony_scene_layout.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_input.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/surface.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_pass.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_render_pass.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "session/game_scenes.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/review_pictures.h"
#include "testing/ui_driver.h"

namespace QuarnHalvane::App {

class ColonySceneTouch {
 public:
  // What a scenario over the composed colony scene starts from: a phone screen, the build's
  // data folder and a game database read afresh.
  static void PrepareProcess() {
    Engine::Log::SetEchoToStderr(false);
    Engine::UI::Canvas::SetScreenSize({390, 844});
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    QuarnHalvane::Session::GameScenes::ForgetDatabase();
  }

  explicit ColonySceneTouch(Testing::FrameDriver& frames) : frames(frames) {}

  void Frame() {
    Engine::PointerInput::Current().NextFrame();
    frames.Step(0.2);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void Send(Engine::UI::InputEvent::Kind kind, Engine::Vector2 at) {
    Engine::UI::InputEvent event;
    event.kind = kind;
    event.pointerId = 0;
    event.position = at;
    Engine::PointerInput::Current().Feed(event);
  }
  // Down, four moves and up, a frame each.
  void Drag(Engine::Vector2 from, Engine::Vector2 to) {
    Send(Engine::UI::InputEvent::Kind::PointerDown, from);
    Frame();
    for (int i = 1; i <= 4; ++i) {
      Send(Engine::UI::InputEvent::Kind::PointerMove, from + (to - from) * (static_cast<float>(i) / 4));
      Frame();
    }
    Send(Engine::UI::InputEvent::Kind::PointerUp, to);
    Frame();
  }
  void Tap(Engine::Vector2 at) { Drag(at, at); }

  // The player puts the guide's card away and pans back to the Command Centre at the zoom the
  // colony opens with, clear of the resume button, from where the scenarios tap their buildings.
  void PutGuideAway(ColonyScene::GroundPilotController& controller) {
    Testing::UiDriver ui{frames};
    Engine::GameObject* later = ui.FindByName("TutorialLater");
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(ui.Click(*later));
    const ColonyScene::ColonySceneLayoutResult layout =
        ColonyScene::ColonySceneLayoutLoader::Load(QuarnHalvane::Session::GameScenes::Database().get());
    ASSERT_TRUE(layout.ok) << layout.error;
    controller.SetZoom(layout.layout.camera.cellsAcross);
    for (auto* building : frames.GetRuntime().Scenes().FindObjectsByType<ColonyScene::GroundPilotBuilding>())
      if (building->TechnicalId() == "CommandCenter")
        controller.FocusOn(Engine::SceneTransform::TransformPoint(&building->GetGameObject(), {0, 0, 0}));
    Frames(2);
  }

  ColonyScene::ColonyIllustratedBuilding187* Picture(const std::string& technicalId) {
    for (auto* building : frames.GetRuntime().Scenes().FindObjectsByType<ColonyScene::GroundPilotBuilding>())
      if (building->TechnicalId() == technicalId)
        return building->GetComponent<ColonyScene::ColonyIllustratedBuilding187>();
    return nullptr;
  }
  // The screen point of the middle of a picture's painted area, as the controller's camera sees it.
  static Engine::Vector2 OnPicture(const ColonyScene::GroundPilotController& controller,
                                   const ColonyScene::ColonyIllustratedBuilding187& picture) {
    const Engine::Rect painted = picture.OpaqueRect();
    const Engine::Vector3 point = picture.PicturePoint(painted.Center().x, painted.y + painted.height * 0.35f);
    const Engine::Vector3 screen = controller.View()->WorldToScreenPoint(point);
    return {screen.x, screen.y};
  }

  // The screen point of the middle of the top of a building's collider, where its ruin or
  // foundation shows over whatever stands in front of the plot.
  static Engine::Vector2 OnPlot(const ColonyScene::GroundPilotController& controller,
                                const ColonyScene::GroundPilotBuilding& plot) {
    const auto* box = plot.GetComponent<Engine::BoxCollider>();
    const Engine::Vector3 top = box ? box->Center() + Engine::Vector3{0, box->Size().y / 2, 0} : Engine::Vector3{};
    const Engine::Vector3 centre = Engine::SceneTransform::TransformPoint(&plot.GetGameObject(), top);
    const Engine::Vector3 screen = controller.View()->WorldToScreenPoint(centre);
    return {screen.x, screen.y};
  }

  // The scene under the canvases at 390 x 844, written to the artifacts folder; the scene's
  // renderer count, or -1 when no picture was written.
  static int SavePicture(const std::string& name) {
    Engine::SurfaceCreateResult surface = Engine::Surface::Create(390, 844);
    if (!surface.ok) return -1;
    Engine::Renderer& renderer = surface.surface->GetRenderer();
    Engine::ScenePass scene(renderer);
    Engine::UI::CanvasRenderPass ui(renderer);
    renderer.BeginFrame({18, 23, 33, 255});
    scene.Draw();
    ui.Draw();
    renderer.EndFrame();
    const std::string path = Testing::ArtifactPath(name).string();
    if (!surface.surface->SavePng(path).ok) return -1;
    Testing::ReviewPictures::Written(path);
    return scene.LastStats().renderers;
  }

 private:
  Testing::FrameDriver& frames;
};

}  // namespace QuarnHalvane::App
