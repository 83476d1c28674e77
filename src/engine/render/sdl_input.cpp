/*
 * Turns one SDL event into at most one UI input event, keeping no state between calls.
 * TranslateSdlInput switches on the event type, maps positions to screen pixels with y up, and
 * fills in the fields that kind of input uses. Events the UI has no use for give nullopt, so
 * callers must check before reading the result.
 */
#include "engine/render/sdl_input.h"

namespace Engine {

namespace {

using UI::InputEvent;
using UI::KeyCode;

// Holds just the editing and navigation keys; both Enter keys give Return, so the UI cannot tell
// them apart.
std::optional<KeyCode> KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_TAB:
      return KeyCode::Tab;
    default:
      return std::nullopt;
  }
}

// Leaves button at its default; a caller that knows which button it was sets it afterwards.
InputEvent Pointer(InputEvent::Kind kind, int pointerId, Vector2 position) {
  InputEvent input;
  input.kind = kind;
  input.pointerId = pointerId;
  input.position = position;
  return input;
}

}  // namespace

std::optional<UI::InputEvent> TranslateSdlInput(const SDL_Event& event, Vector2 windowSize, Vector2 screenSize) {
  // A window without a size falls back to a scale of 1 instead of dividing by zero. For a window
  // 300 points high drawn at 600 pixels, sy is 2 and y = 100 becomes 600 - 200 = 400.
  const float sx = windowSize.x > 0 ? screenSize.x / windowSize.x : 1;
  const float sy = windowSize.y > 0 ? screenSize.y / windowSize.y : 1;
  // Window points, y down, to screen pixels, y up.
  const auto fromWindow = [&](float x, float y) { return Vector2(x * sx, screenSize.y - y * sy); };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Without this a tap would reach the UI twice, as a finger and as a mouse.
      if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                         : event.button.button == SDL_BUTTON_RIGHT  ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
      // Buttons beyond these three are dropped, not reported as one of them.
      if (button < 0) return std::nullopt;
      InputEvent input = Pointer(
          event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
          UI::MousePointerId, fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      input.button = button;
      return input;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return Pointer(InputEvent::Kind::PointerMove, UI::MousePointerId,
                     fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
    case SDL_MOUSEWHEEL: {
      // A purely sideways scroll has y == 0 and gives no input.
      if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return std::nullopt;
      InputEvent input;
      input.kind = InputEvent::Kind::Wheel;
      // SDL negates the amounts of a flipped wheel, so negating them again restores the physical
      // direction.
      const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      input.notches = static_cast<float>(steps);
      return input;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const InputEvent::Kind kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                                    : event.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                                 : InputEvent::Kind::PointerMove;
      // Finger ids are 64-bit; the UI's are small non-negative ints (−1 is the mouse).
      const int id = static_cast<int>(static_cast<uint64_t>(event.tfinger.fingerId) & 0x7fffffffu);
      // Finger positions are fractions of the window, so they scale by the screen size directly
      // and windowSize plays no part. The y flip happens on the fraction, before scaling.
      return Pointer(kind, id, Vector2(event.tfinger.x * screenSize.x, (1 - event.tfinger.y) * screenSize.y));
    }
    case SDL_TEXTINPUT: {
      InputEvent input;
      input.kind = InputEvent::Kind::Text;
      input.text = event.text.text;
      return input;
    }
    case SDL_KEYDOWN: {
      const std::optional<KeyCode> key = KeyOf(event.key.keysym.sym);
      // Typed characters arrive through SDL_TEXTINPUT, so letter keys are dropped here. The
      // event's repeat flag is not consulted: a held Backspace gives one input for each key-down
      // SDL sends.
      if (!key) return std::nullopt;
      InputEvent input;
      input.kind = InputEvent::Kind::Key;
      input.key = *key;
      return input;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace Engine
