/*
 * Tests the scroll view through a real widget tree and a simulated pointer, checking where the
 * content ends up after each input. The fixture builds a list that exactly fills its view, and
 * MakeTall lengthens it for the tests that need to scroll. Content y is 0 at the top of the list
 * and 220 at the bottom of the tall one, so most expectations are distances from the top. Changes
 * made from code move the content at once, while layout, the spring, the glide and the scrollbar's
 * display need a frame.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "testing/ui_pointer.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::BoxInParent;
using QuarnHalvane::Testing::UiPointer;
using QuarnHalvane::Testing::UiTree;

// Makes the rectangle fill its parent, whatever size that takes: anchors on opposite corners with
// no extra size.
void Stretch(RectTransform& rect) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
}

// A 300 × 400 scroll view in the middle of a 1000 × 800 screen: a masked viewport over all of
// it, a content column (spacing 10, padding 10 top and bottom) fitted to its preferred height,
// three rows of fixed height 100 and one flexible row of preferred height 50, and an
// auto-hiding vertical scrollbar.
class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() {
    RectTransform& view = ui.AddSized("ScrollView", {300, 400});
    scroll = view.GetGameObject().AddComponent<ScrollRect>();
    viewport = &ui.Add("Viewport", &view);
    Stretch(*viewport);
    viewport->GetGameObject().AddComponent<RectMask2D>();
    viewport->GetGameObject().AddComponent<Image>();

    content = &ui.Add("Content", viewport);
    // Anchor and pivot both sit at the top edge, so a change of height grows the content downwards
    // and y stays 0 at the top of the list.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* group = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(10);
    group->SetPadding(RectOffset{0, 0, 10, 10});
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(true);
    group->SetChildForceExpandHeight(false);
    content->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) AddRow(100, 0);
    flexibleRow = &AddRow(50, 1);

    RectTransform& bar = ui.Add("Scrollbar", &view);
    bar.SetAnchorMin({1, 0});
    bar.SetAnchorMax({1, 1});
    bar.SetPivot({1, 0.5f});
    bar.SetSizeDelta({10, 0});
    RectTransform& handle = ui.Add("Handle", &bar);
    Stretch(handle);
    scrollbar = bar.GetGameObject().AddComponent<Scrollbar>();
    scrollbar->SetHandleRect(&handle);

    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetVerticalScrollbar(scrollbar);
    scroll->SetVerticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHide);
    scroll->SetScrollSensitivity(30);
    // Without inertia a drag leaves no speed behind, so positions after a release can be compared
    // exactly.
    scroll->SetInertia(false);
    // Runs the first layout and LateUpdate, so the tests start with measured bounds and the
    // scrollbar already shown or hidden.
    pointer.Frame();
  }

  // Each row gets its own name from the running count. A fixed row has the same minimum and
  // preferred height, so the column cannot squeeze it.
  RectTransform& AddRow(float height, float flexible) {
    RectTransform& row = ui.Add("Row" + std::to_string(rows++), content);
    auto* element = row.GetGameObject().AddComponent<LayoutElement>();
    element->SetMinHeight(flexible > 0 ? -1 : height);
    element->SetPreferredHeight(height);
    element->SetFlexibleHeight(flexible);
    return row;
  }

  // Content of 600: two more fixed rows.
  void MakeTall() {
    // Each row adds its 100 and a spacing of 10, so the content goes from 400 to 620 and 220 of it
    // lies outside the 400 view.
    AddRow(100, 0);
    AddRow(100, 0);
    pointer.Frame();
  }

  UiTree ui;
  UiPointer pointer{ui};
  ScrollRect* scroll = nullptr;
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  RectTransform* flexibleRow = nullptr;
  Scrollbar* scrollbar = nullptr;
  int rows = 0;
};

TEST_F(ScrollViewTest, ColumnOfFixedAndFlexibleRowsFitsTheContentAndHidesTheScrollbar) {
  // The sum is 400, the same as the view's height, so nothing is hidden.
  EXPECT_FLOAT_EQ(content->Rect().height, 10 + 3 * 100 + 3 * 10 + 50 + 10);
  const auto box = BoxInParent(*content->GetGameObject().Child(2)->GetComponent<RectTransform>());
  // Two rows of 100, each followed by a spacing of 10, lie between the top padding and the third
  // row.
  EXPECT_FLOAT_EQ(box.top, 10 + 2 * 110);
  EXPECT_FLOAT_EQ(box.width, 300);
  EXPECT_FLOAT_EQ(box.height, 100);
  EXPECT_FLOAT_EQ(BoxInParent(*flexibleRow).top, 340);
  // The content is fitted to its preferred height, so there is no spare room for the flexible row
  // to take.
  EXPECT_FLOAT_EQ(BoxInParent(*flexibleRow).height, 50);
  EXPECT_FALSE(scroll->VerticalScrollingNeeded());
  EXPECT_FALSE(scrollbar->GetGameObject().ActiveSelf());

  MakeTall();
  EXPECT_FLOAT_EQ(content->Rect().height, 620);
  EXPECT_TRUE(scrollbar->GetGameObject().ActiveSelf());
  // The handle's share of its track is the visible part of the content, about 0.645.
  EXPECT_NEAR(scrollbar->Size(), 400.0f / 620, 1e-4);
}

TEST_F(ScrollViewTest, NormalizedPositionFromCodeMovesTheContent) {
  MakeTall();  // 220 hidden
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  // At the bottom, all of the hidden 220 has moved up past the view's top.
  EXPECT_NEAR(content->AnchoredPosition().y, 220, 1e-3);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->AnchoredPosition().y, 110, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5);
  // The content moved at once, but the scrollbar follows only in LateUpdate, hence the frame
  // before it is checked.
  pointer.Frame();
  EXPECT_NEAR(scrollbar->Value(), 0.5f, 1e-5);

  // SetValue notifies, so the content moves within the call and no frame is needed.
  scrollbar->SetValue(1);  // the scrollbar drives the view back to the top
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
}

TEST_F(ScrollViewTest, WheelScrollsBySensitivityPerNotchAndClampsAtTheEnds) {
  MakeTall();
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  pointer.Move({500, 400});
  pointer.Input().Wheel(-2);  // towards the user: further down the list
  pointer.Frame();
  // Two notches of 30 each.
  EXPECT_NEAR(content->AnchoredPosition().y, 60, 1e-3);
  // Five notches back ask for 150 with only 60 to go, so the clamp has to stop the content at the
  // top.
  pointer.Input().Wheel(5);
  pointer.Frame();
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
}

TEST_F(ScrollViewTest, WheelRowsMoveTheContentByItsMedianRowWithItsSpacing) {
  MakeTall();  // five rows of 100 and one of 50, 10 apart: 220 hidden
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  scroll->SetWheelRows(1.5f);
  pointer.Move({500, 400});
  pointer.Input().Wheel(-1);
  pointer.Frame();
  // The median of the heights is 100, not their mean of about 92, and the spacing makes the step
  // 110; one and a half steps are 165.
  EXPECT_NEAR(content->AnchoredPosition().y, 1.5f * 110, 1e-3);
  scroll->SetWheelRows(0);  // back to the sensitivity
  pointer.Input().Wheel(1);
  pointer.Frame();
  EXPECT_NEAR(content->AnchoredPosition().y, 165 - 30, 1e-3);
}

TEST_F(ScrollViewTest, ClampedDragStopsAtTheTopAndMovesWithinTheRange) {
  MakeTall();
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  pointer.Down({500, 500});
  pointer.Move({500, 490});  // the drag starts here
  // The pointer is now 100 below the start of the drag, and clamped movement gives none of it to
  // the content.
  pointer.Move({500, 390});  // pulls the content down past its top
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  // Counted from the drag's start at 490, not from the lowest point at 390, so the earlier pull
  // past the top is not owed back.
  pointer.Move({500, 590});  // up by 100
  EXPECT_NEAR(content->AnchoredPosition().y, 100, 1e-3);
  // 300 above the start, but only 220 is hidden.
  pointer.Move({500, 790});  // past the bottom
  EXPECT_NEAR(content->AnchoredPosition().y, 220, 1e-3);
  pointer.Up({500, 790});
}

TEST_F(ScrollViewTest, ElasticDragStretchesPastTheTopAndSpringsBack) {
  MakeTall();
  scroll->SetMovementType(ScrollRect::MovementType::Elastic);
  pointer.Down({500, 500});
  pointer.Move({500, 490});
  pointer.Move({500, 390});
  // The same damping as the scroll view's, for a pull of 100 in a view of 400: about 48.4 instead
  // of 100.
  const float stretch = (1 - 1 / (100 * 0.55f / 400 + 1)) * 400;
  EXPECT_NEAR(content->AnchoredPosition().y, -stretch, 1e-3);
  pointer.Up({500, 390});
  const float afterRelease = content->AnchoredPosition().y;
  // One frame covers only part of the way back, which tells a spring from a snap. The spring works
  // here although the fixture turned inertia off.
  pointer.Frame();
  EXPECT_GT(content->AnchoredPosition().y, afterRelease);
  EXPECT_LT(content->AnchoredPosition().y, 0);
  pointer.StepFrames(20);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01);
}

TEST_F(ScrollViewTest, InertiaCarriesTheContentOnAfterRelease) {
  MakeTall();
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  scroll->SetInertia(true);
  pointer.Down({500, 300});
  pointer.Move({500, 310});
  pointer.Move({500, 330});
  pointer.Up({500, 330});
  const float released = content->AnchoredPosition().y;
  // The pointer moved up, so y was growing when it was released, and a positive speed carries it
  // on.
  EXPECT_GT(scroll->Velocity(), 0);
  pointer.Frame();
  EXPECT_GT(content->AnchoredPosition().y, released);
  pointer.StepFrames(100);
  // An exact zero can be expected because speeds under 1 are cut off rather than left to fade.
  EXPECT_EQ(scroll->Velocity(), 0);
  EXPECT_LE(content->AnchoredPosition().y, 220 + 1e-3);
}

TEST_F(ScrollViewTest, RowsScrolledOutOfTheViewportAreNotHit) {
  MakeTall();
  RectTransform& row = *content->GetGameObject().Child(4)->GetComponent<RectTransform>();
  // Gives the row something for the raycast to hit.
  row.GetGameObject().AddComponent<Image>();
  pointer.Frame();
  // Row 4 spans screen y 100 … 200, just below the viewport's bottom edge.
  EXPECT_TRUE(EventSystem::RaycastAll({500, 150}).empty());
  scroll->SetVerticalNormalizedPosition(0);  // up by 220: now 320 … 420
  // The row is expected in front of the viewport's own image, which covers the same point.
  EXPECT_EQ(EventSystem::RaycastAll({500, 400}).front().gameObject, &row.GetGameObject());
  EXPECT_TRUE(EventSystem::RaycastAll({500, 150}).empty());
  scroll->SetVerticalNormalizedPosition(1);
  viewport->GetGameObject().GetComponent<RectMask2D>()->SetEnabled(false);  // unmasked, it is hit
  EXPECT_EQ(EventSystem::RaycastAll({500, 150}).front().gameObject, &row.GetGameObject());
}

TEST_F(ScrollViewTest, DraggingFromAButtonInTheListScrollsAndDoesNotClick) {
  MakeTall();
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  RectTransform& row = *content->GetGameObject().Child(1)->GetComponent<RectTransform>();  // screen y 380 … 480
  row.GetGameObject().AddComponent<Image>();
  auto* button = row.GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&clicks] { ++clicks; });
  pointer.Frame();

  pointer.Down({500, 430});
  EXPECT_TRUE(button->IsPointerDown());
  // Moving 15 is enough to turn the press into a drag of the list, which starts from 445.
  pointer.Move({500, 445});
  EXPECT_FALSE(button->IsPointerDown());  // the drag took the press over
  pointer.Move({500, 480});
  pointer.Up({500, 480});
  EXPECT_EQ(clicks, 0);
  // From 445 to 480, since the 15 moved before the drag began do not count.
  EXPECT_NEAR(content->AnchoredPosition().y, 35, 1e-3);

  // This point was above the row before the drag, so the click also shows that hits follow the
  // moved content.
  pointer.Click({500, 500});  // the row moved up with the content: now 415 … 515
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine::UI
