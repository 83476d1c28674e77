#pragma once

#include <string>

#include "engine/math/math_types.h"

namespace Engine::UI {

// The UI's input vocabulary. The window produces it and the UI consumes it, so it sits in
// render, which the UI builds on.

// Keys that text fields act on; the app maps its key codes to these.
enum class KeyCode { None, Backspace, Delete, Left, Right, Home, End, Return, Escape, Tab };

// The mouse is pointer -1; touches use their finger ids (0 and up). The mouse hovers (enter
// and exit follow its moves with no button down); a touch enters on down and exits on up.
inline constexpr int MousePointerId = -1;

// One input happening, in screen pixels (origin lower-left, y up).
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Text, Key };
  Kind kind = Kind::PointerMove;
  int pointerId = MousePointerId;
  Vector2 position;
  float notches = 0;   // wheel: positive away from the user (scrolls toward the top)
  std::string text{};  // UTF-8
  KeyCode key = KeyCode::None;
  int button = 0;  // mouse button of a press or release: 0 left, 1 right, 2 middle
};

}  // namespace Engine::UI
