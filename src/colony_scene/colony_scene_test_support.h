#pragma once

// Test-only: a ground view on a fake clock, with fingers and a mouse that act frame by frame.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_overlay.h"
#include "colony_scene/colony_scene_layout.h"
#include "colony_scene/ground_pilot_controller.h"
#include "engine/core/component.h"
#include "engine/input/pointer_input.h"
#include "engine/log/log.h"
#include "engine/scene3d/camera.h"
#include "engine/ui/canvas.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::ColonyScene {

// The HUD as the view sees it, set by the test.
class FakeOverlay final : public Engine::Component, public IColonyOverlay {
 public:
  bool HasOverlay() const override { return overlay; }
  bool MiniGameActive() const override { return miniGame; }
  bool English() const override { return english; }
  void OpenBuildingType(const std::string& id) override {
    opened.push_back(id);
    if (throws) throw std::runtime_error("sheet failed");
  }
  bool overlay = false;
  bool miniGame = false;
  bool english = false;
  bool throws = false;
  std::vector<std::string> opened;
};

class GroundViewFixture {
 public:
  static constexpr float Width = 390;
  static constexpr float Height = 844;

  explicit GroundViewFixture(const ColonySceneLayout& layout = {}) {
    Engine::Log::SetEchoToStderr(false);
    Engine::UI::Canvas::SetScreenSize({Width, Height});
    controller = ColonyGroundView::Build(layout);
    controller->BuildingSelected.Subscribe([this](std::optional<std::string> id) { selections.push_back(id); });
    Frame();
  }

  Engine::PointerInput& Input() { return Engine::PointerInput::Current(); }
  // One frame: the input fed since the last one, then the engine's frame.
  void Frame() {
    Input().NextFrame();
    driver.Step(1.0 / 60.0);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void Send(Engine::UI::InputEvent::Kind kind, int id, Engine::Vector2 at, float notches = 0) {
    Engine::UI::InputEvent event;
    event.kind = kind;
    event.pointerId = id;
    event.position = at;
    event.notches = notches;
    Input().Feed(event);
  }
  void Down(int id, Engine::Vector2 at) { Send(Engine::UI::InputEvent::Kind::PointerDown, id, at); }
  void Move(int id, Engine::Vector2 at) { Send(Engine::UI::InputEvent::Kind::PointerMove, id, at); }
  void Up(int id, Engine::Vector2 at) { Send(Engine::UI::InputEvent::Kind::PointerUp, id, at); }
  void Wheel(float units, Engine::Vector2 at) {
    Move(Engine::UI::MousePointerId, at);
    Send(Engine::UI::InputEvent::Kind::Wheel, Engine::UI::MousePointerId, at,
         units / Engine::PointerInput::WheelUnitsPerNotch);
  }
  // A finger put down, moved in steps and lifted, a frame each.
  void Drag(int id, Engine::Vector2 from, Engine::Vector2 to, int steps = 4) {
    Down(id, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      Move(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Frame();
    }
    Up(id, to);
    Frame();
  }
  void Tap(int id, Engine::Vector2 at) { Drag(id, at, at, 0); }
  // Where a scene point is on the screen.
  Engine::Vector2 ScreenOf(Engine::Vector3 world) const {
    const Engine::Vector3 screen = controller->View()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }

  Testing::FrameDriver driver;
  GroundPilotController* controller = nullptr;
  std::vector<std::optional<std::string>> selections;
};

}  // namespace QuarnHalvane::ColonyScene
