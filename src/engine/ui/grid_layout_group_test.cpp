/*
 * Checks where the grid puts its children and which sizes it reports, by building a small UI tree,
 * running a layout and reading boxes back relative to the parent. A table of cases covers start
 * corner, start axis and alignment under a fixed column count. A separate test covers the flexible
 * constraint, where the group's width decides the columns.
 */
#include "engine/ui/grid_layout_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/layout_utility.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::BoxInParent;
using QuarnHalvane::Testing::TopLeftBox;
using QuarnHalvane::Testing::UiTree;

// One row of the table: the settings that vary between runs, with the positions they should give.
// Size, spacing, padding and column count are the same for every row and are set in the test body.
struct GridCase {
  const char* name;
  GridCorner corner;
  Axis startAxis;
  TextAnchor alignment;
  // Upper-left corners of children 0, 1, 3 and 6.
  Vector2 expected[4];
};

// Seven 100 × 50 cells, spacing (10, 5), three columns, in a 400 × 300 group with padding
// left 4 and top 6: a block of 3 × 3 cells, 320 × 160 (324 × 166 with the padding).
const GridCase kGridCases[] = {
    {"rows from the upper left",
     GridCorner::UpperLeft,
     Axis::Horizontal,
     TextAnchor::UpperLeft,
     {{4, 6}, {114, 6}, {4, 61}, {4, 116}}},
    {"rows from the lower right",
     GridCorner::LowerRight,
     Axis::Horizontal,
     TextAnchor::UpperLeft,
     {{224, 116}, {114, 116}, {224, 61}, {224, 6}}},
    {"columns from the upper left",
     GridCorner::UpperLeft,
     Axis::Vertical,
     TextAnchor::UpperLeft,
     {{4, 6}, {4, 61}, {114, 6}, {224, 6}}},
    // The block centred in the group: 4 + (400 − 324) / 2 = 42 across, 6 + (300 − 166) / 2 = 73 down.
    {"rows, block centred",
     GridCorner::UpperLeft,
     Axis::Horizontal,
     TextAnchor::MiddleCenter,
     {{42, 73}, {152, 73}, {42, 128}, {42, 183}}},
};

TEST(GridLayoutGroupTest, FixedColumnCountFillsCellsFromTheStartCorner) {
  for (const GridCase& c : kGridCases) {
    // A new tree for each case, so no setting or child carries over from the one before.
    UiTree ui;
    RectTransform& grid = ui.AddSized("Grid", {400, 300});
    auto* group = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    group->SetCellSize({100, 50});
    group->SetSpacing({10, 5});
    // The order is left, right, top, bottom.
    group->SetPadding({4, 0, 6, 0});
    group->SetConstraint(GridConstraint::FixedColumnCount);
    group->SetConstraintCount(3);
    group->SetStartCorner(c.corner);
    group->SetStartAxis(c.startAxis);
    group->SetChildAlignment(c.alignment);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&ui.Add("Cell" + std::to_string(i), &grid));
    ui.Layout();

    // Seven children in three columns also make three rows, so on either start axis child 1 is the
    // second in its line, and children 3 and 6 open the second and third lines.
    const int probes[] = {0, 1, 3, 6};
    for (int k = 0; k < 4; ++k) {
      const TopLeftBox box = BoxInParent(*cells[static_cast<size_t>(probes[k])]);
      const std::string what = std::string(c.name) + ", cell " + std::to_string(probes[k]);
      // From the lower right, child 0 sits in column 2 and row 2 of the block: 4 + 2 × 110 = 224
      // across and 6 + 2 × 55 = 116 down.
      EXPECT_NEAR(box.x, c.expected[k].x, 1e-3) << what;
      EXPECT_NEAR(box.top, c.expected[k].y, 1e-3) << what;
      EXPECT_NEAR(box.width, 100, 1e-3) << what;
      EXPECT_NEAR(box.height, 50, 1e-3) << what;
    }
    // Min and preferred agree because the column count is fixed, and neither depends on the group
    // being 400 wide.
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(grid), 324) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(grid), 324) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(grid), 166) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleHeight(grid), 0) << c.name << ": no flexible size";
  }
}

TEST(GridLayoutGroupTest, FlexibleConstraintFitsAsManyColumnsAsTheWidthHolds) {
  UiTree ui;
  RectTransform& grid = ui.AddSized("Grid", {350, 400});
  auto* group = grid.GetGameObject().AddComponent<GridLayoutGroup>();
  group->SetCellSize({100, 100});
  group->SetSpacing({20, 20});
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&ui.Add("Cell" + std::to_string(i), &grid));
  ui.Layout();
  // (350 + 20) / 120 = 3 columns, so two rows: 100 + 20 + 100 of min height.
  EXPECT_FLOAT_EQ(BoxInParent(*cells[2]).x, 240);
  // Child 3 wraps to the start of the second row, one cell and one gap down.
  EXPECT_FLOAT_EQ(BoxInParent(*cells[3]).x, 0);
  EXPECT_FLOAT_EQ(BoxInParent(*cells[3]).top, 120);
  EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(grid), 220);
  // Preferred width: ⌈√5⌉ = 3 columns.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(grid), 340);
}

}  // namespace
}  // namespace Engine::UI
