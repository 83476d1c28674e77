/*
 * Drives a Button with a simulated pointer and checks its selection state, the tint laid on its
 * image and the number of clicks its listener counts. The fixture builds the button afresh for
 * each test and runs one frame before the test body starts. Tints are read from the image's
 * renderer colour, which changes over time, so the tests that follow a fade step frames between a
 * change and its check.
 */
#include "engine/ui/selectable.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_pointer.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::UiPointer;
using QuarnHalvane::Testing::UiTree;

// The tolerance absorbs the float error of a blended tint; the label tells which stage of a test
// failed.
void ExpectColor(Color actual, Color expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-4) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-4) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-4) << what;
}

// A 200 × 100 button in the middle of a 1000 × 800 screen, with distinct tints.
class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    RectTransform& rect = ui.AddSized("Button", {200, 100});
    face = rect.GetGameObject().AddComponent<Image>();
    face->SetColor({0.2f, 0.4f, 0.6f, 1});
    button = rect.GetGameObject().AddComponent<Button>();
    ColorBlock colors;
    colors.normalColor = {1, 1, 1, 1};
    colors.highlightedColor = {1, 0.5f, 0.5f, 1};
    colors.pressedColor = {0.5f, 1, 0.5f, 1};
    colors.selectedColor = {0.5f, 0.5f, 1, 1};
    colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    // With the pointer's step of 0.05 a fade of 0.1 takes two frames, so the half-way colour falls
    // on a frame that a test can read.
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    button->SetTargetGraphic(face);
    button->AddListener([this] { ++clicks; });
    pointer.Frame();
  }

  UiTree ui;
  // Built from ui, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  UiPointer pointer{ui, 0.05};
  Image* face = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  // The button spans x 400 … 600 and y 350 … 450, so the first point is its centre and the second
  // misses it.
  const Vector2 inside{500, 400};
  const Vector2 outside{50, 50};
};

TEST_F(ButtonTest, TintFadesThroughTheStatesOnTheRendererColourInUnscaledTime) {
  ui.Frames().GetRuntime().Time().SetTimeScale(0);  // a paused game still fades its buttons
  ExpectColor(face->RendererColor(), {1, 1, 1, 1}, "normal at start");

  pointer.Move(inside);
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Highlighted);
  ExpectColor(face->RendererColor(), {1, 1, 1, 1}, "fade not begun in the frame it started");
  // One step of 0.05 is half the fade: green and blue are on their way from 1 to 0.5 and stand at
  // 0.75.
  pointer.Frame();
  ExpectColor(face->RendererColor(), {1, 0.75f, 0.75f, 1}, "half way to highlighted");
  pointer.Frame();
  ExpectColor(face->RendererColor(), {1, 0.5f, 0.5f, 1}, "highlighted");

  pointer.Down(inside);
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
  pointer.StepFrames(2);
  ExpectColor(face->RendererColor(), {0.5f, 1, 0.5f, 1}, "pressed");

  button->SetInteractable(false);
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
  // The state changes at once, the tint only over frames. Three steps make 0.15, more than the
  // fade's 0.1.
  pointer.StepFrames(3);
  ExpectColor(face->RendererColor(), {0.2f, 0.2f, 0.2f, 0.5f}, "disabled");
  ExpectColor(face->GetColor(), {0.2f, 0.4f, 0.6f, 1}, "the face keeps its own colour");
}

TEST_F(ButtonTest, ReleaseLeavesTheButtonSelectedUntilTheNextPressElsewhere) {
  pointer.Click(inside);
  // Selected is expected although the pointer's last position is still on the button, where a mere
  // hover gave Highlighted.
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Selected);
  pointer.Click(outside);
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
}

TEST_F(ButtonTest, ColourMultiplierScalesTheTint) {
  ColorBlock colors = button->Colors();
  colors.colorMultiplier = 2;
  // With no fade the full tint is expected right after the move, without further frames.
  colors.fadeDuration = 0;
  button->SetColors(colors);
  pointer.Move(inside);
  // The highlighted tint (1, 0.5, 0.5, 1) times 2: alpha is multiplied as well, and nothing is cut
  // off at 1.
  ExpectColor(face->RendererColor(), {2, 1, 1, 2}, "highlighted doubled");
}

TEST_F(ButtonTest, ParentCanvasGroupThatIsNotInteractableDisablesTheButton) {
  auto* group = ui.Canvas().GetGameObject().AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  pointer.Frame();
  EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
  pointer.Click(inside);
  EXPECT_EQ(clicks, 0);
  // The group blocks a press from code as well as the pointer's click.
  EXPECT_FALSE(button->Press());

  group->SetInteractable(true);
  pointer.Frame();
  // Only Disabled is ruled out, because the pointer was last over the button and the state need
  // not be Normal.
  EXPECT_NE(button->CurrentSelectionState(), SelectionState::Disabled);
  pointer.Click(inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnTheButton) {
  pointer.Click(inside);
  EXPECT_EQ(clicks, 1);

  pointer.Down(inside);
  pointer.Up(outside);  // released elsewhere
  EXPECT_EQ(clicks, 1);

  pointer.Down(outside);
  pointer.Up(inside);  // pressed elsewhere
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CancelledPressDoesNotClick) {
  pointer.Down(inside);
  // Must come between the press and the release, as it is the running press that is cancelled.
  pointer.Events().CancelClick(MousePointerId);
  pointer.Up(inside);
  EXPECT_EQ(clicks, 0);
  pointer.Click(inside);  // the next press clicks again
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressFromCodeOnlyWhileInteractable) {
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  EXPECT_FALSE(button->Press());
  EXPECT_EQ(clicks, 1);
  // Press reports that the button accepted the press, not that anyone heard it: with no listeners
  // it returns true and the count stays at 1.
  button->RemoveAllListeners();
  button->SetInteractable(true);
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TouchClicksAndStopsHoveringWhenLifted) {
  // Pointer 3 acts as a touch. A lifted finger hovers nowhere, so the button must not go on
  // believing that the pointer is inside.
  pointer.Click(inside, 3);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPointerInside());
}

}  // namespace
}  // namespace Engine::UI
