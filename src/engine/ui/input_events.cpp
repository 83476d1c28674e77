/*
 * Collects input as a queue of events and holds the screen areas that UI code asks about. Each
 * input call appends one event, with the fields it has no use for left empty or at a default. Take
 * hands over the queue; the areas are process-wide values that stay until set again.
 */
#include "engine/ui/input_events.h"

#include <optional>
#include <utility>

#include "engine/ui/canvas.h"

namespace Engine::UI {

namespace {
// Built on first use, so it exists even for a call made during static initialisation. Empty means
// that no override is set.
std::optional<Rect>& SafeAreaOverride() {
  static std::optional<Rect> area;
  return area;
}
std::optional<Rect>& KeyboardAreaShown() {
  static std::optional<Rect> area;
  return area;
}
}  // namespace

void InputEvents::PointerDown(int pointerId, Vector2 screenPos) {
  queue.push_back({InputEvent::Kind::PointerDown, pointerId, screenPos, 0, {}, KeyCode::None});
}

void InputEvents::PointerMove(int pointerId, Vector2 screenPos) {
  queue.push_back({InputEvent::Kind::PointerMove, pointerId, screenPos, 0, {}, KeyCode::None});
}

void InputEvents::PointerUp(int pointerId, Vector2 screenPos) {
  queue.push_back({InputEvent::Kind::PointerUp, pointerId, screenPos, 0, {}, KeyCode::None});
}

void InputEvents::Wheel(float notches) {
  queue.push_back({InputEvent::Kind::Wheel, MousePointerId, {}, notches, {}, KeyCode::None});
}

void InputEvents::Text(std::string utf8) {
  queue.push_back({InputEvent::Kind::Text, MousePointerId, {}, 0, std::move(utf8), KeyCode::None});
}

void InputEvents::Key(KeyCode code) { queue.push_back({InputEvent::Kind::Key, MousePointerId, {}, 0, {}, code}); }

// Leaves an empty queue behind, so events pushed while the taken ones are handled wait for the
// next Take.
std::vector<InputEvent> InputEvents::Take() { return std::exchange(queue, {}); }

Vector2 Screen::Size() { return Canvas::ScreenSize(); }

Rect Screen::SafeArea() {
  if (const auto& area = SafeAreaOverride()) return *area;
  // Worked out on each call, so without an override the area follows changes of the screen size.
  return Rect({0, 0}, Canvas::ScreenSize());
}

void Screen::SetSafeArea(Rect area) { SafeAreaOverride() = area; }

void Screen::ResetSafeArea() { SafeAreaOverride().reset(); }

std::optional<Rect> Screen::KeyboardArea() { return KeyboardAreaShown(); }

void Screen::SetKeyboardArea(std::optional<Rect> area) { KeyboardAreaShown() = area; }

}  // namespace Engine::UI
