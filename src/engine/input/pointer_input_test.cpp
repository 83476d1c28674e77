/*
 * Feeds hand-made events to a PointerInput, steps it with NextFrame and checks what the accessors
 * then report. Fed events only queue up, so each test feeds first, calls NextFrame, then reads; a
 * further NextFrame with nothing fed shows what lasts and what holds for one frame only. Touch
 * pointers and the mouse go in through the same Feed and are told apart by UI::MousePointerId.
 */
#include "engine/input/pointer_input.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using UI::InputEvent;

// The default button 0 is MouseButton::Left. Wheel events carry notches, which this helper leaves
// alone, so the wheel test builds its own.
InputEvent Event(InputEvent::Kind kind, int id, Vector2 at, int button = 0) {
  InputEvent event;
  event.kind = kind;
  event.pointerId = id;
  event.position = at;
  event.button = button;
  return event;
}

TEST(PointerInputTest, TouchesGoThroughTheirPhasesFrameByFrame) {
  PointerInput input;
  EXPECT_FALSE(input.HasTouchScreen());
  input.Feed(Event(InputEvent::Kind::PointerDown, 3, {10, 10}));
  input.NextFrame();
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_TRUE(input.HasTouchScreen());
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
  EXPECT_TRUE(input.Touches()[0].pressedThisFrame);

  // With nothing fed, the finger stays listed as Stationary and the one-frame press flag drops.
  input.NextFrame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
  EXPECT_FALSE(input.Touches()[0].pressedThisFrame);

  // Finger 5 goes down before finger 3's move is fed, yet 3 keeps index 0 because it went down
  // first. Its delta is (14, 13) minus (10, 10), so (4, 3).
  input.Feed(Event(InputEvent::Kind::PointerDown, 5, {50, 50}));
  input.Feed(Event(InputEvent::Kind::PointerMove, 3, {14, 13}));
  input.NextFrame();
  ASSERT_EQ(input.Touches().size(), 2u);
  EXPECT_EQ(input.PrimaryTouch()->id, 3);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.Touches()[0].delta, Vector2(4, 3));
  EXPECT_EQ(input.PressedTouchCount(), 2);

  input.Feed(Event(InputEvent::Kind::PointerUp, 3, {14, 13}));
  input.NextFrame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(input.Touches()[0].releasedThisFrame);
  // The lifted finger is still listed but no longer counted, leaving finger 5.
  EXPECT_EQ(input.PressedTouchCount(), 1);
  input.NextFrame();  // an ended touch is listed for its last frame only
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.PrimaryTouch()->id, 5);
}

TEST(PointerInputTest, APressAndReleaseInOneFrameIsSeenAsBoth) {
  PointerInput input;
  input.Feed(Event(InputEvent::Kind::PointerDown, 1, {10, 10}));
  input.Feed(Event(InputEvent::Kind::PointerUp, 1, {11, 10}));
  // The mouse press changes the left button, not Touches, whose size stays 1 below.
  input.Feed(Event(InputEvent::Kind::PointerDown, UI::MousePointerId, {20, 20}));
  input.Feed(Event(InputEvent::Kind::PointerUp, UI::MousePointerId, {20, 20}));
  input.NextFrame();
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_TRUE(input.Touches()[0].pressedThisFrame);
  EXPECT_TRUE(input.Touches()[0].releasedThisFrame);
  EXPECT_FALSE(input.Touches()[0].IsPressed());
  const ButtonState left = input.Button(MouseButton::Left);
  EXPECT_TRUE(left.pressedThisFrame && left.releasedThisFrame && !left.held);
}

TEST(PointerInputTest, MouseButtonsAndTheWheelAreKeptApart) {
  PointerInput input;
  input.Feed(Event(InputEvent::Kind::PointerMove, UI::MousePointerId, {30, 40}));
  input.Feed(Event(InputEvent::Kind::PointerDown, UI::MousePointerId, {30, 40}, 1));
  InputEvent wheel;
  wheel.kind = InputEvent::Kind::Wheel;
  wheel.notches = 1;
  input.Feed(wheel);
  // The -3 event is fed twice, so the frame sums 1 - 3 - 3 = -5 notches, times 120 = -600.
  wheel.notches = -3;
  input.Feed(wheel);
  input.Feed(wheel);
  input.NextFrame();
  EXPECT_EQ(input.MousePosition(), Vector2(30, 40));
  EXPECT_TRUE(input.Button(MouseButton::Right).pressedThisFrame);
  EXPECT_TRUE(input.Button(MouseButton::Right).held);
  EXPECT_FALSE(input.Button(MouseButton::Left).held);
  EXPECT_FLOAT_EQ(input.Scroll().y, -600);
  EXPECT_FALSE(input.HasTouchScreen());  // the mouse is no touch screen

  // Scroll and the press flag start over each frame, while held lasts until the release is fed.
  input.NextFrame();
  EXPECT_FLOAT_EQ(input.Scroll().y, 0);
  EXPECT_FALSE(input.Button(MouseButton::Right).pressedThisFrame);
  EXPECT_TRUE(input.Button(MouseButton::Right).held);
  input.Feed(Event(InputEvent::Kind::PointerUp, UI::MousePointerId, {31, 40}, 1));
  input.NextFrame();
  EXPECT_TRUE(input.Button(MouseButton::Right).releasedThisFrame);
  EXPECT_FALSE(input.Button(MouseButton::Right).held);
}

}  // namespace
}  // namespace Engine
