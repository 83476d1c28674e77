/*
 * Collects pointer events as they arrive and turns them into per-frame mouse and touch state. Feed
 * only queues; NextFrame clears the last frame's flags and movement, then replays the queue in
 * order, so what readers see changes once per frame. Mouse events update the buttons and position,
 * and every other pointer id is treated as a touch.
 */
#include "engine/input/pointer_input.h"

#include <algorithm>

namespace Engine {

PointerInput& PointerInput::Current() {
  static PointerInput input;
  return input;
}

void PointerInput::Feed(const UI::InputEvent& event) {
  using Kind = UI::InputEvent::Kind;
  if (event.kind == Kind::PointerDown || event.kind == Kind::PointerMove || event.kind == Kind::PointerUp ||
      event.kind == Kind::Wheel)
    queued.push_back(event);
}

int PointerInput::PressedTouchCount() const {
  return static_cast<int>(std::count_if(touches.begin(), touches.end(), [](const Touch& t) { return t.IsPressed(); }));
}

void PointerInput::Reset() { *this = PointerInput(); }

void PointerInput::NextFrame() {
  using Kind = UI::InputEvent::Kind;
  // Released touches are dropped here rather than on release, so that readers can see the ended
  // touch for one frame.
  std::erase_if(touches, [](const Touch& touch) { return !touch.IsPressed(); });
  for (Touch& touch : touches) {
    touch.phase = TouchPhase::Stationary;
    touch.delta = {};
    touch.pressedThisFrame = false;
    touch.releasedThisFrame = false;
  }
  for (ButtonState& button : buttons) {
    button.pressedThisFrame = false;
    button.releasedThisFrame = false;
  }
  scroll = {};

  for (const UI::InputEvent& event : queued) {
    if (event.kind == Kind::Wheel) {
      scroll.y += event.notches * WheelUnitsPerNotch;
      continue;
    }
    if (event.pointerId == UI::MousePointerId) {
      mousePosition = event.position;
      const int index = std::clamp(event.button, 0, 2);
      ButtonState& button = buttons[index];
      // Testing held ignores repeated downs and stray ups. A press and release within one frame
      // set both flags and leave held false.
      if (event.kind == Kind::PointerDown && !button.held) {
        button.pressedThisFrame = true;
        button.held = true;
      } else if (event.kind == Kind::PointerUp && button.held) {
        button.releasedThisFrame = true;
        button.held = false;
      }
      continue;
    }
    touchScreenSeen = true;
    // Only a touch still pressed matches, so an id lifted and put down again in the same frame
    // starts a second entry.
    auto found = std::find_if(touches.begin(), touches.end(),
                              [&](const Touch& touch) { return touch.id == event.pointerId && touch.IsPressed(); });
    if (event.kind == Kind::PointerDown) {
      if (found != touches.end()) continue;
      Touch touch;
      touch.id = event.pointerId;
      touch.position = event.position;
      touch.phase = TouchPhase::Began;
      touch.pressedThisFrame = true;
      touches.push_back(touch);
      continue;
    }
    // A move or release without a known press is ignored.
    if (found == touches.end()) continue;
    // Adds up over the frame: moves from 10 to 14 to 20 give 4 + 6 = 10.
    found->delta += event.position - found->position;
    found->position = event.position;
    if (event.kind == Kind::PointerUp) {
      found->phase = TouchPhase::Ended;
      found->releasedThisFrame = true;
    } else if (found->phase != TouchPhase::Began) {
      found->phase = TouchPhase::Moved;
    }
  }
  queued.clear();
}

}  // namespace Engine
