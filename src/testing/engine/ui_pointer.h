#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::Testing {

// An event system over a UiTree with pointer gestures for tests; each gesture step runs one
// frame so that the event system delivers it.
class UiPointer {
 public:
  explicit UiPointer(UiTree& tree, double frameSeconds = 0.05) : tree(tree), frameSeconds(frameSeconds) {
    events = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
  }

  Engine::UI::EventSystem& Events() { return *events; }
  Engine::UI::InputEvents& Input() { return events->Input(); }
  void Frame() { tree.Frames().Step(frameSeconds); }
  void StepFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  void Down(Engine::Vector2 at, int pointerId = Engine::UI::MousePointerId) {
    Input().PointerDown(pointerId, at);
    Frame();
  }
  void Move(Engine::Vector2 at, int pointerId = Engine::UI::MousePointerId) {
    Input().PointerMove(pointerId, at);
    Frame();
  }
  void Up(Engine::Vector2 at, int pointerId = Engine::UI::MousePointerId) {
    Input().PointerUp(pointerId, at);
    Frame();
  }
  void Click(Engine::Vector2 at, int pointerId = Engine::UI::MousePointerId) {
    Down(at, pointerId);
    Up(at, pointerId);
  }

 private:
  UiTree& tree;
  double frameSeconds;
  Engine::UI::EventSystem* events = nullptr;
};

}  // namespace QuarnHalvane::Testing
