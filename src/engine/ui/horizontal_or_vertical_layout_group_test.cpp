/*
 * Checks the boxes that vertical and horizontal groups give their children, and the sizes the
 * groups report for themselves. Tables hold the cases that differ only in numbers; the tests build
 * a tree for each, add children with the wanted layout sizes, run a layout and compare boxes.
 * Further tests cover child scale and children whose width the group does not control. Expected
 * values are worked out by hand from padding, spacing and the children's sizes.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::BoxInParent;
using QuarnHalvane::Testing::TopLeftBox;
using QuarnHalvane::Testing::UiTree;

// Compares the box as drawn in the parent, so a child's scale counts. The tolerance leaves room
// for expected values such as 126.6667, which are rounded thirds.
void ExpectBox(const RectTransform& rect, const TopLeftBox& expected, const std::string& what) {
  const TopLeftBox actual = BoxInParent(rect);
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what << " x";
  EXPECT_NEAR(actual.top, expected.top, 1e-3) << what << " top";
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << what << " width";
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << what << " height";
}

// Layout sizes of a child along the group's axis; -1 leaves a value unset.
struct ChildSpec {
  float min;
  float preferred;
  float flexible;
  // The width in a vertical group, the height in a horizontal one.
  float crossPreferred;
};

// Maps the spec onto width or height so that one spec serves both directions. Min and flexible
// sizes across the line are left at the element's defaults. The index only names the child.
RectTransform& AddChild(UiTree& ui, RectTransform& parent, const ChildSpec& spec, bool vertical, int index) {
  RectTransform& child = ui.Add("Child" + std::to_string(index), &parent);
  auto* element = child.GetGameObject().AddComponent<LayoutElement>();
  if (vertical) {
    element->SetMinHeight(spec.min);
    element->SetPreferredHeight(spec.preferred);
    element->SetFlexibleHeight(spec.flexible);
    element->SetPreferredWidth(spec.crossPreferred);
  } else {
    element->SetMinWidth(spec.min);
    element->SetPreferredWidth(spec.preferred);
    element->SetFlexibleWidth(spec.flexible);
    element->SetPreferredHeight(spec.crossPreferred);
  }
  return child;
}

// One panel setup with its children; expected holds one box per child in the same order, since the
// test indexes both lists together.
struct VerticalCase {
  const char* name;
  bool forceExpandWidth;
  bool forceExpandHeight;
  TextAnchor alignment;
  std::vector<ChildSpec> children;
  std::vector<TopLeftBox> expected;
};

// A 300 × 500 group with padding left 10, right 20, top 5, bottom 15 and spacing 4, controlling
// its children's sizes: an inner width of 270 from x 10, and 480 of height from top 5.
const VerticalCase kVerticalCases[] = {
    {"fixed heights over a flexible filler",
     true,
     false,
     TextAnchor::UpperLeft,
     {{40, 40, 0, -1}, {60, 60, 0, -1}, {-1, -1, 1, -1}},
     // Preferred total 5 + 40 + 4 + 60 + 4 + 0 + 15 = 128: the filler takes the other 372.
     {{10, 5, 270, 40}, {10, 49, 270, 60}, {10, 113, 270, 372}}},
    {"forced expansion shares the surplus evenly",
     true,
     true,
     TextAnchor::UpperLeft,
     {{40, 40, 0, -1}, {60, 60, 0, -1}, {-1, -1, 1, -1}},
     // Each flexible weight counts as at least 1: 372 / 3 = 124 more for each.
     {{10, 5, 270, 164}, {10, 173, 270, 184}, {10, 361, 270, 124}}},
    {"nothing flexible, centred in both directions",
     false,
     false,
     TextAnchor::MiddleCenter,
     {{40, 40, 0, 100}, {60, 60, 0, 150}},
     // Block of 104 high: 5 + (500 − 124) / 2 = 193 down; widths at their preferred size,
     // centred inside the padding: 10 + (300 − 130) / 2 = 95 and 10 + (300 − 180) / 2 = 70.
     {{95, 193, 100, 40}, {70, 237, 150, 60}}},
    {"nothing flexible, lower right",
     false,
     false,
     TextAnchor::LowerRight,
     {{40, 40, 0, 100}, {60, 60, 0, 150}},
     {{180, 381, 100, 40}, {130, 425, 150, 60}}},
    {"a min size above the preferred size wins",
     true,
     false,
     TextAnchor::UpperLeft,
     {{80, 50, 0, -1}, {10, 20, 0, -1}},
     {{10, 5, 270, 80}, {10, 89, 270, 20}}},
};

// In the lower right case the slack goes before the children: 5 + (500 - 124) = 381 down, and 10 +
// (300 - 130) = 180 across for the child 100 wide. In the last case the min of 80 beats the
// preferred 50, so the next child starts at 5 + 80 + 4 = 89.
TEST(VerticalLayoutGroupTest, PlacesChildrenByPaddingSpacingAlignmentAndExpansion) {
  for (const VerticalCase& c : kVerticalCases) {
    UiTree ui;
    RectTransform& panel = ui.AddSized("Panel", {300, 500});
    auto* group = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 5, 15});
    group->SetSpacing(4);
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(c.forceExpandWidth);
    group->SetChildForceExpandHeight(c.forceExpandHeight);
    group->SetChildAlignment(c.alignment);
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < c.children.size(); ++i)
      children.push_back(&AddChild(ui, panel, c.children[i], true, static_cast<int>(i)));
    ui.Layout();
    for (size_t i = 0; i < children.size(); ++i)
      ExpectBox(*children[i], c.expected[i], std::string(c.name) + ", child " + std::to_string(i));
  }
}

// The reported sizes come from the children, padding and spacing, not from the panel's own 300 ×
// 500.
TEST(VerticalLayoutGroupTest, ReportsItsOwnSizesFromChildrenPaddingAndSpacing) {
  UiTree ui;
  RectTransform& panel = ui.AddSized("Panel", {300, 500});
  auto* group = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
  group->SetPadding({10, 20, 5, 15});
  group->SetSpacing(4);
  // Leaves the weights as given, 0 + 2 = 2. Forcing would raise the first to 1 and make the total
  // 3.
  group->SetChildForceExpandHeight(false);
  AddChild(ui, panel, {40, 40, 0, 120}, true, 0);
  AddChild(ui, panel, {10, 60, 2, 90}, true, 1);
  ui.Layout();
  EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(panel), 20 + 40 + 4 + 10);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(panel), 20 + 40 + 4 + 60);
  EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleHeight(panel), 2);
  // Across the line: the widest child plus padding; forced expansion makes the width flexible.
  EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(panel), 30);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(panel), 30 + 120);
  EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(panel), 1);
}

TEST(VerticalLayoutGroupTest, ChildScaleCountsScaledSizesButSetsUnscaledOnes) {
  UiTree ui;
  RectTransform& panel = ui.AddSized("Panel", {100, 200});
  auto* group = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
  // Forcing would spread the 110 left over in the panel and stretch both children.
  group->SetChildForceExpandHeight(false);
  // Only the height counts the scale; the width is still laid out as if the scale were 1.
  group->SetChildScaleHeight(true);
  RectTransform& half = AddChild(ui, panel, {-1, 100, -1, -1}, true, 0);
  half.SetLocalScale(0.5f);
  RectTransform& whole = AddChild(ui, panel, {-1, 40, -1, -1}, true, 1);
  ui.Layout();
  // 100 × 0.5 + 40 = 90.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(panel), 90);
  // The size set on the child stays 100; the scale alone halves what is drawn.
  EXPECT_FLOAT_EQ(half.SizeDelta().y, 100);
  // Across, the child is laid out 100 wide from 0 and then shrinks about its middle, which leaves
  // it at 25. Down, the scale is taken into account, so its top stays at 0.
  ExpectBox(half, {25, 0, 50, 50}, "scaled child: drawn half size from the top");
  ExpectBox(whole, {0, 50, 100, 40}, "next child after the scaled height");
}

// The row's width and the forcing flag are all that vary; the three children are the same in every
// case.
struct HorizontalCase {
  float width;
  bool forceExpandWidth;
  std::vector<TopLeftBox> expected;
};

// Children: A min 50 preferred 100; B min 20 preferred 60 flexible 1; C 30 fixed. Padding 10
// each side, spacing 5: totals min 130, preferred 220. Between the two every child sits at
// the same fraction from its min to its preferred size; below min they overflow at min.
const HorizontalCase kHorizontalCases[] = {
    {100, false, {{10, 0, 50, 50}, {65, 0, 20, 50}, {90, 0, 30, 50}}},
    {130, false, {{10, 0, 50, 50}, {65, 0, 20, 50}, {90, 0, 30, 50}}},
    {175, false, {{10, 0, 75, 50}, {90, 0, 40, 50}, {135, 0, 30, 50}}},
    {220, false, {{10, 0, 100, 50}, {115, 0, 60, 50}, {180, 0, 30, 50}}},
    {300, false, {{10, 0, 100, 50}, {115, 0, 140, 50}, {260, 0, 30, 50}}},
    // Forced: every weight at least 1, so the 80 of surplus is split three ways.
    {300, true, {{10, 0, 126.6667f, 50}, {141.6667f, 0, 86.6667f, 50}, {233.3333f, 0, 56.6667f, 50}}},
};

// At 100 the row is narrower than its min total of 130, so the children stay at min and the last
// ends at 90 + 30 = 120, past the edge. At 300 the surplus is 300 - 220 = 80: unforced it all goes
// to B, 60 + 80 = 140, and forced each child gets 26.6667 more.
TEST(HorizontalLayoutGroupTest, DistributesBetweenMinAndPreferredThenByFlexibleWeights) {
  for (const HorizontalCase& c : kHorizontalCases) {
    UiTree ui;
    RectTransform& row = ui.AddSized("Row", {c.width, 50});
    auto* group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({10, 10, 0, 0});
    group->SetSpacing(5);
    group->SetChildForceExpandWidth(c.forceExpandWidth);
    // The children have no preferred height, so without forced expansion they would not fill the
    // row's 50.
    group->SetChildForceExpandHeight(true);
    // The third child has equal min and preferred sizes, so the interpolation leaves it at 30 and
    // only a forced weight widens it.
    const ChildSpec specs[] = {{50, 100, -1, -1}, {20, 60, 1, -1}, {30, 30, -1, -1}};
    std::vector<RectTransform*> children;
    for (int i = 0; i < 3; ++i) children.push_back(&AddChild(ui, row, specs[i], false, i));
    ui.Layout();
    for (size_t i = 0; i < children.size(); ++i)
      ExpectBox(
          *children[i], c.expected[i],
          "width " + std::to_string(c.width) + (c.forceExpandWidth ? " forced" : "") + ", child " + std::to_string(i));
  }
}

// Forced expansion still enlarges the cells here, but the children are only moved inside them.
// Running both alignments shows that the cells stay the same and just the offset within them
// changes.
TEST(HorizontalLayoutGroupTest, WithoutSizeControlChildrenKeepTheirSizeAndAreAlignedInTheirCell) {
  for (TextAnchor alignment : {TextAnchor::UpperLeft, TextAnchor::UpperCenter}) {
    UiTree ui;
    RectTransform& row = ui.AddSized("Row", {200, 50});
    auto* group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // Only the width is left to the children. Height control stays on by default, which is why
    // boxes added 10 high come out 50 high.
    group->SetChildControlWidth(false);
    group->SetChildForceExpandWidth(true);
    group->SetChildAlignment(alignment);
    RectTransform& a = ui.AddSized("A", {40, 10}, &row);
    RectTransform& b = ui.AddSized("B", {60, 10}, &row);
    ui.Layout();
    // Cells of 40 + 50 and 60 + 50 (the surplus of 100 split by the forced weights).
    const float centred = alignment == TextAnchor::UpperCenter ? 1.0f : 0.0f;
    ExpectBox(a, {25 * centred, 0, 40, 50}, "A");
    // B's cell starts where A's 90 ends and is 110 wide. The slack is 50 in both cells, so
    // centring moves each child by 25.
    ExpectBox(b, {90 + 25 * centred, 0, 60, 50}, "B");
    // Checks the stored size as well as the drawn box, to show that the wider cell did not resize
    // the child.
    EXPECT_FLOAT_EQ(a.SizeDelta().x, 40);
  }
}

}  // namespace
}  // namespace Engine::UI
