#include "ui/kit/hold_repeat_button.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_pointer.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

// A 100 × 40 button in the middle of a 400 × 400 screen, driven at 50 ms frames.
class HoldRepeatButtonTest : public ::testing::Test {
 protected:
  HoldRepeatButtonTest() {
    Engine::UI::RectTransform& rect = tree.AddSized("Plus", {100, 40});
    rect.GetGameObject().AddComponent<Engine::UI::Image>();
    button = rect.GetGameObject().AddComponent<Engine::UI::Button>();
    button->AddListener([this] { ++clicks; });
    repeat = rect.GetGameObject().AddComponent<HoldRepeatButton>();
    pointer.Frame();
  }

  // Holds the button down for `seconds` of frames after the press frame.
  void HoldFor(double seconds) {
    const int frames = static_cast<int>(seconds / 0.05 + 0.5);
    pointer.StepFrames(frames);
  }

  Testing::UiTree tree{{400, 400}};
  Testing::UiPointer pointer{tree, 0.05};
  Engine::UI::Button* button = nullptr;
  HoldRepeatButton* repeat = nullptr;
  int clicks = 0;
  const Engine::Vector2 centre{200, 200};
};

TEST_F(HoldRepeatButtonTest, ShortTapClicksOnce) {
  pointer.Down(centre);
  HoldFor(0.2);
  pointer.Up(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(repeat->IsHolding());
}

TEST_F(HoldRepeatButtonTest, HoldingRepeatsAfterTheDelayWithoutCatchingUpOrClickingOnRelease) {
  pointer.Down(centre);  // pressed at t0
  HoldFor(0.3);          // t0 + 0.30: not yet
  EXPECT_EQ(clicks, 0);
  pointer.Frame();  // t0 + 0.35: the first repeat
  EXPECT_EQ(clicks, 1);
  pointer.Frame();  // t0 + 0.40: 0.05 after the last, too soon
  EXPECT_EQ(clicks, 1);
  pointer.Frame();  // t0 + 0.45: 0.10 after it
  EXPECT_EQ(clicks, 2);
  // With 50 ms frames a repeat every second frame: 0.35, 0.45, … 0.95 by 1.0 s.
  HoldFor(0.55);  // up to t0 + 1.00
  EXPECT_EQ(clicks, 7);
  pointer.Up(centre);
  EXPECT_EQ(clicks, 7);
}

TEST_F(HoldRepeatButtonTest, OneLongFrameGivesOneRepeat) {
  pointer.Down(centre);
  tree.Frames().Step(1.0);
  EXPECT_EQ(clicks, 1);
  tree.Frames().Step(0.05);
  EXPECT_EQ(clicks, 1);
  tree.Frames().Step(0.05);
  EXPECT_EQ(clicks, 2);
}

TEST_F(HoldRepeatButtonTest, DraggingOffStopsTheRepeatAndTheClick) {
  pointer.Down(centre);
  HoldFor(0.5);
  const int during = clicks;
  EXPECT_GE(during, 1);
  pointer.Move({10, 10});
  EXPECT_FALSE(repeat->IsHolding());
  HoldFor(0.5);
  pointer.Up({10, 10});
  EXPECT_EQ(clicks, during);

  // Dragged off before the first repeat: no click at all.
  clicks = 0;
  pointer.Down(centre);
  pointer.Move({10, 10});
  pointer.Move(centre);
  pointer.Up(centre);
  EXPECT_EQ(clicks, 0);
}

TEST_F(HoldRepeatButtonTest, BecomingNonInteractableReleasesThePointer) {
  pointer.Down(centre);
  HoldFor(0.1);
  button->SetInteractable(false);
  pointer.Frame();
  EXPECT_FALSE(repeat->IsHolding());
  button->SetInteractable(true);
  HoldFor(0.5);
  pointer.Up(centre);
  EXPECT_EQ(clicks, 0);
}

TEST_F(HoldRepeatButtonTest, LosingFocusCancelsTheClick) {
  pointer.Down(centre);
  HoldFor(0.1);
  repeat->Stop(true);
  pointer.Up(centre);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace QuarnHalvane::UI
