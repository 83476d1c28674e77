/*
 * Feeds hand-built SDL events through TranslateSdlInput and checks the UI input that comes out, or
 * that none does. Every test goes through Translate, which fixes the window and screen sizes, so
 * the expected positions follow from a scale of 2 on both axes. No window or SDL start-up is
 * needed, as the translation reads just the event and the two sizes.
 */
#include "engine/render/sdl_input.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Engine {
namespace {

using UI::InputEvent;

// A window of 200 × 100 points drawn at 400 × 200 pixels.
constexpr Vector2 kWindow{200, 100};
// Twice the window on each axis, so mixing up points and pixels gives wrong positions.
constexpr Vector2 kScreen{400, 200};

std::optional<InputEvent> Translate(const SDL_Event& event) { return TranslateSdlInput(event, kWindow, kScreen); }

TEST(SdlInputTest, MouseButtonsAndMovesBecomeMousePointerEventsWithYUp) {
  // Zeroed, so that which is 0 and not SDL_TOUCH_MOUSEID; otherwise the event could be dropped as
  // a touch's.
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 50;
  event.button.y = 10;
  std::optional<InputEvent> input = Translate(event);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->kind, InputEvent::Kind::PointerDown);
  EXPECT_EQ(input->pointerId, UI::MousePointerId);
  // x is 50 * 2 = 100; y is 200 - 10 * 2 = 180.
  EXPECT_EQ(input->position, Vector2(100, 180));

  event.type = SDL_MOUSEBUTTONUP;
  EXPECT_EQ(Translate(event)->kind, InputEvent::Kind::PointerUp);
  EXPECT_EQ(Translate(event)->button, 0);
  event.button.button = SDL_BUTTON_RIGHT;
  EXPECT_EQ(Translate(event)->button, 1);
  event.button.button = SDL_BUTTON_MIDDLE;
  EXPECT_EQ(Translate(event)->button, 2);
  event.button.button = SDL_BUTTON_X1;
  EXPECT_FALSE(Translate(event));
  event.button.button = SDL_BUTTON_LEFT;
  event.button.which = SDL_TOUCH_MOUSEID;  // made up from a touch, which comes itself
  EXPECT_FALSE(Translate(event));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 200;
  motion.motion.y = 100;
  input = Translate(motion);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->kind, InputEvent::Kind::PointerMove);
  // The window's lower-right corner lands on the right edge at y = 0, the bottom of the screen.
  EXPECT_EQ(input->position, Vector2(400, 0));
}

TEST(SdlInputTest, WheelStepsAreNotchesAndFlippedWheelsTurnBack) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = 2;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  EXPECT_EQ(Translate(event)->notches, 2);
  event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(Translate(event)->notches, -2);
  event.wheel.y = 0;  // sideways only
  EXPECT_FALSE(Translate(event));
}

TEST(SdlInputTest, TouchesUseTheirFingerAndNormalisedPosition) {
  SDL_Event event{};
  event.type = SDL_FINGERDOWN;
  event.tfinger.fingerId = 3;
  event.tfinger.x = 0.25f;
  event.tfinger.y = 0.25f;
  std::optional<InputEvent> input = Translate(event);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->kind, InputEvent::Kind::PointerDown);
  EXPECT_EQ(input->pointerId, 3);
  // x is 0.25 * 400 = 100; y is (1 - 0.25) * 200 = 150. The window size does not enter into it.
  EXPECT_EQ(input->position, Vector2(100, 150));
  event.type = SDL_FINGERMOTION;
  EXPECT_EQ(Translate(event)->kind, InputEvent::Kind::PointerMove);
  event.type = SDL_FINGERUP;
  event.tfinger.fingerId = -5;  // never the mouse's id
  // Keeping the low 31 bits turns -5 into 2147483643, so a negative finger id cannot come out as
  // the mouse's -1.
  EXPECT_GE(Translate(event)->pointerId, 0);
}

TEST(SdlInputTest, TextAndEditingKeys) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strcpy(event.text.text, "ş");
  EXPECT_EQ(Translate(event)->text, "ş");

  // SDL_Event is a union, so the text bytes written above overlap the key fields; start again from
  // zero.
  event = SDL_Event{};
  event.type = SDL_KEYDOWN;
  struct Case {
    SDL_Keycode sdl;
    UI::KeyCode key;
  };
  for (const Case& c : {Case{SDLK_BACKSPACE, UI::KeyCode::Backspace}, Case{SDLK_RETURN, UI::KeyCode::Return},
                        Case{SDLK_KP_ENTER, UI::KeyCode::Return}, Case{SDLK_ESCAPE, UI::KeyCode::Escape},
                        Case{SDLK_LEFT, UI::KeyCode::Left}, Case{SDLK_DELETE, UI::KeyCode::Delete}}) {
    event.key.keysym.sym = c.sdl;
    // Stops the test before the next line dereferences an empty optional; the key code in the
    // message tells which case failed.
    ASSERT_TRUE(Translate(event)) << c.sdl;
    EXPECT_EQ(Translate(event)->key, c.key) << c.sdl;
  }
  event.key.keysym.sym = SDLK_a;  // letters come as text
  EXPECT_FALSE(Translate(event));
}

}  // namespace
}  // namespace Engine
