#include "engine/render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/input_event.h"

namespace Engine {
namespace {

TEST(WindowSizeTest, TheWindowOpensAtTheLargestSizeOfItsAspectThatFitsAtMostTheSizeAskedFor) {
  struct Case {
    int availableWidth, availableHeight;
    WindowSize expected;
  };
  const std::vector<Case> cases = {
      {1366, 728, {336, 728}},    // a laptop: the height decides
      {1920, 1040, {468, 1013}},  // room to spare: never above the size asked for
      {2560, 1400, {468, 1013}},
      {468, 1013, {468, 1013}},  // exactly
      {300, 2000, {300, 649}},   // a narrow area: the width decides
      {0, 0, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Window::FitSize(468, 1013, c.availableWidth, c.availableHeight), c.expected)
        << c.availableWidth << " x " << c.availableHeight;
}

TEST(WindowSizeTest, AResizedWindowShowsThePictureCentredAtItsAspectNeverStretched) {
  struct Case {
    int outputWidth, outputHeight;
    Rect expected;  // lower-left origin
  };
  const std::vector<Case> cases = {
      {468, 1013, Rect(0, 0, 468, 1013)},
      {800, 1013, Rect(166, 0, 468, 1013)},  // wider: bars left and right
      {468, 500, Rect(118, 0, 231, 500)},    // lower: the picture shrinks with the height
      {468, 1400, Rect(0, 194, 468, 1013)},  // taller: bars above and below (the odd pixel below)
      {936, 2026, Rect(0, 0, 936, 2026)},    // larger than the opening size: it grows
      {0, 600, Rect()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Window::PictureArea(468, 1013, c.outputWidth, c.outputHeight), c.expected)
        << c.outputWidth << " x " << c.outputHeight;
}

TEST(WindowSizeTest, TheOpenedWindowsScreenIsItsPicture) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOpenResult opened = Window::Open("Quarn test", 39, 84);
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_EQ(opened.window->Width(), 39);
  EXPECT_EQ(opened.window->Height(), 84);
}

TEST(WindowSizeTest, AResizedWindowDrawsAtItsAspectAndTakesPointersInThePicturesPixels) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOpenResult opened = Window::Open("Quarn test", 39, 84);
  ASSERT_TRUE(opened.ok) << opened.error;
  SDL_Window* native = nullptr;
  for (Uint32 id = 1; id < 1000 && !native; ++id) native = SDL_GetWindowFromID(id);
  ASSERT_NE(native, nullptr);
  SDL_SetWindowSize(native, 139, 84);  // wider: the picture keeps 39 x 84, centred
  std::vector<UI::InputEvent> input;
  opened.window->PollEvents(&input);
  EXPECT_EQ(opened.window->Width(), 39);
  EXPECT_EQ(opened.window->Height(), 84);

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 60;  // 10 into the picture, which starts 50 from the left
  press.button.y = 4;   // 4 below the top
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  input.clear();
  opened.window->PollEvents(&input);
  ASSERT_EQ(input.size(), 1u);
  EXPECT_EQ(input[0].kind, UI::InputEvent::Kind::PointerDown);
  EXPECT_FLOAT_EQ(input[0].position.x, 10);
  EXPECT_FLOAT_EQ(input[0].position.y, 80);
}

}  // namespace
}  // namespace Engine
