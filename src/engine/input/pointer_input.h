#pragma once

#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/input_event.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the glass this frame. A touch that ended stays listed for the frame it ended in.
struct Touch {
  int id = 0;
  Vector2 position;
  Vector2 delta;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  bool pressedThisFrame = false;   // went down this frame (it may have ended in it too)
  bool releasedThisFrame = false;  // lifted this frame

  bool IsPressed() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct ButtonState {
  bool pressedThisFrame = false;
  bool held = false;
  bool releasedThisFrame = false;
};

// The pointers of one frame, as a view reads them in its Update: touches with their phases,
// the mouse's position and buttons, and the wheel's scroll in units of 120 a notch (positive
// away from the user). Input comes in as the window's events (Feed) and becomes the next
// frame's state at NextFrame, which the frame loop calls once before every frame. Main thread.
class PointerInput {
 public:
  // The process's pointer state, which the app feeds.
  static PointerInput& Current();

  static constexpr float WheelUnitsPerNotch = 120;

  void Feed(const UI::InputEvent& event);
  void NextFrame();
  // Forgets every touch, button and queued event.
  void Reset();

  // Pressed touches and those lifted this frame, in the order they went down.
  const std::vector<Touch>& Touches() const { return touches; }
  // The first of Touches, or null.
  const Touch* PrimaryTouch() const { return touches.empty() ? nullptr : &touches.front(); }
  int PressedTouchCount() const;
  // Whether a touch screen has reported anything in this run.
  bool HasTouchScreen() const { return touchScreenSeen; }

  bool HasMouse() const { return mousePresent; }
  void SetMousePresent(bool value) { mousePresent = value; }
  Vector2 MousePosition() const { return mousePosition; }
  ButtonState Button(MouseButton button) const { return buttons[static_cast<int>(button)]; }
  Vector2 Scroll() const { return scroll; }

 private:
  std::vector<UI::InputEvent> queued;
  std::vector<Touch> touches;
  bool touchScreenSeen = false;
  bool mousePresent = true;
  Vector2 mousePosition;
  ButtonState buttons[3];
  Vector2 scroll;
};

}  // namespace Engine
