#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/input_event.h"
#include "engine/render/renderer.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class EventSystem;
}

namespace QuarnHalvane::Testing {

class FrameDriver;

// Drives the live UI headless as a player would: finds widgets by object name, by path or by
// the text they show, reads them, and clicks, drags and types through the event system (so
// whatever covers a widget, or a group that makes it not interactable, counts). Every gesture
// step runs one frame. Uses the current event system, making one when there is none.
class UiDriver {
 public:
  explicit UiDriver(FrameDriver& frames, double frameSeconds = 0.05);
  ~UiDriver();
  UiDriver(const UiDriver&) = delete;
  UiDriver& operator=(const UiDriver&) = delete;

  // Lookups over the live root canvases' trees in hierarchy order; null when nothing matches.
  // The first active object of that name.
  Engine::GameObject* FindByName(std::string_view name) const;
  // A path of object names from a root canvas's object: "Canvas/Sheet/Close".
  Engine::GameObject* FindByPath(std::string_view path) const;
  // The first object whose live Text shows exactly this (markup left out).
  Engine::GameObject* FindByText(std::string_view text) const;

  // The texts shown by the object and its active descendants, in hierarchy order.
  std::vector<std::string> TextsOf(const Engine::GameObject& object) const;
  // Whether the selectable on the object, or on its nearest ancestor, takes input now.
  bool IsInteractable(const Engine::GameObject& object) const;
  // The object's rectangle in screen pixels (after the pending layout).
  Engine::Rect ScreenRect(const Engine::GameObject& object) const;

  // Presses and releases at the centre of the object's rectangle; false when it has none.
  bool Click(const Engine::GameObject& object);
  // FindByText then Click; false when no text matches.
  bool ClickText(std::string_view text);
  // Presses at the object's centre, moves by `delta` pixels in `steps` moves, releases.
  bool Drag(const Engine::GameObject& object, Engine::Vector2 delta, int steps = 5);
  // Drags from the centre of one object to the centre of another and drops it there; false when
  // either has no rectangle.
  bool DragTo(const Engine::GameObject& from, const Engine::GameObject& to, int steps = 5);
  // Fingers and the wheel, a frame each. They reach the event system and the pointer state a
  // view reads in its Update (pressed touches, the wheel), as the app feeds both; once a test
  // has used them, every frame of the driver advances that state too. Finger ids are 0 and up.
  void FingerDown(int finger, Engine::Vector2 at);
  void FingerMove(int finger, Engine::Vector2 at);
  void FingerUp(int finger, Engine::Vector2 at);
  // A finger put down at `from`, moved to `to` in `steps` moves and lifted.
  void FingerDrag(int finger, Engine::Vector2 from, Engine::Vector2 to, int steps = 5);
  // Notches of the wheel (positive away from the user) with the mouse at `at`.
  void Wheel(Engine::Vector2 at, float notches);
  // Delivers typed text to the selected field, then one frame.
  void Type(std::string text);
  // Delivers a key press (to the selected field, or left for the screens), then one frame.
  void Key(Engine::UI::KeyCode key);
  void Frame();

  // The software renderer the driver draws with, on a surface of the canvases' screen size
  // (made on first use); textures the UI draws with are made here. A change of screen size
  // makes a new surface, and the old one's textures are gone.
  Engine::Renderer& Renderer();
  // Draws every canvas on that surface over black and writes a PNG, which goes past the review
  // pictures' check (ReviewPictures).
  Engine::PngWriteResult RenderPng(const std::string& path);
  // Draws and reads the pixels back, for checks.
  Engine::Image RenderPixels();

 private:
  Engine::UI::EventSystem& Events();
  void Send(Engine::UI::InputEvent event);
  void Draw();

  FrameDriver& frames;
  double frameSeconds;
  bool feedsPointers = false;
  struct Drawing;
  std::unique_ptr<Drawing> drawing;
};

}  // namespace QuarnHalvane::Testing
