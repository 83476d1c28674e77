#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/input_event.h"

namespace Engine::UI {

// The queue through which the platform feeds input to the event system: the app (or a test)
// calls these as events arrive, and the event system takes them all once per frame, after
// layout, in the order they came. Screen positions in pixels, origin lower-left, y up (flip
// the window's y on the way in).
class InputEvents {
 public:
  void PointerDown(int pointerId, Vector2 screenPos);
  void PointerMove(int pointerId, Vector2 screenPos);
  void PointerUp(int pointerId, Vector2 screenPos);
  // Mouse wheel notches at the mouse's last position; each notch is 120 scroll units.
  void Wheel(float notches);
  // Typed text, UTF-8, as the platform's text input delivers it.
  void Text(std::string utf8);
  void Key(KeyCode code);
  // Any of the above, as the platform translated it.
  void Push(InputEvent event) { queue.push_back(std::move(event)); }

  bool Empty() const { return queue.empty(); }
  std::vector<InputEvent> Take();

 private:
  std::vector<InputEvent> queue;
};

// The screen as input sees it: its size is the canvases' screen size; the safe area is the
// part not covered by notches and system bars, the whole screen unless set (desktop).
class Screen {
 public:
  static Vector2 Size();
  static Rect SafeArea();
  static void SetSafeArea(Rect area);
  // Back to the whole screen.
  static void ResetSafeArea();
  // The on-screen keyboard's area in pixels while one shows; none on the desktop, where the
  // platform shows no keyboard of its own.
  static std::optional<Rect> KeyboardArea();
  static void SetKeyboardArea(std::optional<Rect> area);
};

}  // namespace Engine::UI
