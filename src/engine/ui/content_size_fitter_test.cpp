#include "engine/ui/content_size_fitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::BoxInParent;
using QuarnHalvane::Testing::UiTree;

// The scroll-content pattern of the screens: a viewport, and in it content anchored to the top
// edge across the full width, a vertical group of fixed-height rows whose height follows the
// preferred height of its rows.
class ScrollContentTest : public ::testing::Test {
 protected:
  ScrollContentTest() {
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto* group = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(12);
    group->SetPadding({2, 2, 0, 16});
    group->SetChildForceExpandWidth(true);
    group->SetChildForceExpandHeight(false);
    auto* fitter = content.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  }

  RectTransform& AddRow(float height) {
    RectTransform& row = ui.Add("Row" + std::to_string(rows.size()), &content);
    auto* element = row.GetGameObject().AddComponent<LayoutElement>();
    element->SetMinHeight(height);
    element->SetPreferredHeight(height);
    element->SetFlexibleHeight(0);
    rows.push_back(&row);
    return row;
  }

  UiTree ui;
  RectTransform& viewport = ui.AddSized("Viewport", {300, 400});
  RectTransform& content = ui.Add("Content", &viewport);
  std::vector<RectTransform*> rows;
};

TEST_F(ScrollContentTest, ContentGrowsToThePreferredHeightOfItsRows) {
  for (int i = 0; i < 5; ++i) AddRow(60);
  ui.Layout();
  // 5 × 60 + 4 × 12 + 16 of bottom padding.
  EXPECT_FLOAT_EQ(content.Rect().height, 364);
  EXPECT_FLOAT_EQ(BoxInParent(content).top, 0) << "hangs from the viewport's top edge";
  EXPECT_FLOAT_EQ(BoxInParent(content).width, 300);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_FLOAT_EQ(BoxInParent(*rows[i]).x, 2);
    EXPECT_FLOAT_EQ(BoxInParent(*rows[i]).top, 72.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(BoxInParent(*rows[i]).width, 296);
    EXPECT_FLOAT_EQ(BoxInParent(*rows[i]).height, 60);
  }

  for (int i = 0; i < 3; ++i) AddRow(60);
  ui.Layout();
  EXPECT_FLOAT_EQ(content.Rect().height, 580) << "taller than the viewport: it scrolls";
}

TEST_F(ScrollContentTest, FollowsRowsThatHideLeaveOrChangeSize) {
  for (int i = 0; i < 5; ++i) AddRow(60);
  ui.Layout();

  rows[0]->GetGameObject().SetActive(false);
  ui.Layout();
  EXPECT_FLOAT_EQ(content.Rect().height, 4 * 60 + 3 * 12 + 16);
  EXPECT_FLOAT_EQ(BoxInParent(*rows[1]).top, 0);

  Object::Destroy(&rows[1]->GetGameObject());
  ui.Layout();
  EXPECT_FLOAT_EQ(content.Rect().height, 3 * 60 + 2 * 12 + 16) << "a row waiting to be freed is out already";
  ui.Frames().Step();
  ui.Layout();
  EXPECT_FLOAT_EQ(content.Rect().height, 3 * 60 + 2 * 12 + 16);
  EXPECT_FLOAT_EQ(BoxInParent(*rows[2]).top, 0);

  rows[3]->GetGameObject().GetComponent<LayoutElement>()->SetPreferredHeight(100);
  ui.Layout();
  EXPECT_FLOAT_EQ(content.Rect().height, 60 + 100 + 60 + 2 * 12 + 16);
  EXPECT_FLOAT_EQ(BoxInParent(*rows[4]).top, 60 + 12 + 100 + 12);

  rows[4]->GetGameObject().SetSiblingIndex(0);
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(*rows[4]).top, 0) << "reordered";
}

TEST_F(ScrollContentTest, RowsFollowTheViewportWidth) {
  for (int i = 0; i < 2; ++i) AddRow(60);
  ui.Layout();
  viewport.SetSizeDelta({200, 400});
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(*rows[1]).width, 196);
}

TEST(ContentSizeFitterTest, MinAndPreferredFitsPerAxis) {
  UiTree ui;
  RectTransform& bar = ui.AddSized("Bar", {10, 10});
  auto* group = bar.GetGameObject().AddComponent<HorizontalLayoutGroup>();
  group->SetSpacing(5);
  for (float width : {30.0f, 50.0f}) {
    auto* element = ui.Add("Item", &bar).GetGameObject().AddComponent<LayoutElement>();
    element->SetMinWidth(width / 2);
    element->SetPreferredWidth(width);
    element->SetPreferredHeight(20);
  }
  auto* fitter = bar.GetGameObject().AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
  ui.Layout();
  EXPECT_FLOAT_EQ(bar.Rect().width, 85);
  EXPECT_FLOAT_EQ(bar.Rect().height, 0) << "no min height was given";

  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  ui.Layout();
  EXPECT_FLOAT_EQ(bar.Rect().width, 45);
  EXPECT_FLOAT_EQ(bar.Rect().height, 20);

  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
  bar.SetSizeDelta({300, 20});
  ui.Layout();
  EXPECT_FLOAT_EQ(bar.Rect().width, 300) << "an unconstrained axis is left alone";
}

}  // namespace
}  // namespace Engine::UI
