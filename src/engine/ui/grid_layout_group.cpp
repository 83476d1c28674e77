/*
 * Sizes and places a group's children as equal cells. The calculate methods turn the child count
 * and the constraint into columns and rows and report the space these take; the set methods then
 * size and place the children. A flexible grid derives its rows from the group's actual width, so
 * that width must be settled before the vertical calculation. Positions come from the vertical set
 * step alone.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine::UI {

namespace {
// Whole cells from a float count, kept in int range.
int ToCount(double value) {
  // NaN would pass through the clamp below, and converting it or an out-of-range double to int is
  // undefined.
  if (std::isnan(value)) return 1;
  return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Lines needed for count items at perLine (at least 1) per line, in exact integer arithmetic.
int LinesFor(int count, int perLine) { return count / perLine + (count % perLine > 0 ? 1 : 0); }
}  // namespace

int GridLayoutGroup::CellsThatFit(int axis, float groupSize) const {
  const float step = cellSize[axis] + spacing[axis];
  // Avoids dividing by a zero or negative step; callers cut the huge count down to the number of
  // children.
  if (step <= 0) return INT_MAX;
  // n cells have n - 1 gaps, so one spacing is added before dividing. The 0.001 keeps an exactly
  // fitting cell from being lost to rounding. A width of 350 with cells of 100 and spacing 20
  // gives 370.001 / 120, so 3.
  const double inner = static_cast<double>(groupSize) - PaddingOnAxis(axis) + spacing[axis] + 0.001;
  return std::max(1, ToCount(std::floor(inner / step)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(RectChildren().size());
  int minColumns = 1;
  int preferredColumns = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount;
  } else if (constraint == GridConstraint::FixedRowCount) {
    minColumns = preferredColumns = LinesFor(count, constraintCount);
  } else {
    minColumns = 1;
    preferredColumns = ToCount(std::ceil(std::sqrt(static_cast<double>(count))));
  }
  const float padding = PaddingOnAxis(0);
  // The last column has no gap after it: 3 columns of 100 with spacing 10 and padding 4 take 4 +
  // 330 - 10 = 324.
  SetLayoutInputForAxis(padding + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                        padding + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(RectChildren().size());
  int minRows = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    minRows = LinesFor(count, constraintCount);
  } else if (constraint == GridConstraint::FixedRowCount) {
    minRows = constraintCount;
  } else {
    // Uses the columns that fit the current width, not the preferred ones: 5 children at 3 per row
    // need 2 rows.
    minRows = LinesFor(count, CellsThatFit(0, SizeOnAxis(0)));
  }
  const float minSpace = PaddingOnAxis(1) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
  // Sizes only: positions need both axes and are set in the vertical step, which moves
  // children horizontally without resizing them, so no horizontal size changes late.
  for (RectTransform* child : RectChildren()) {
    child->SetAnchorMin(Vector2{0, 1});
    child->SetAnchorMax(Vector2{0, 1});
    child->SetSizeDelta(cellSize);
  }
}

void GridLayoutGroup::SetLayoutVertical() {
  const std::vector<RectTransform*>& children = RectChildren();
  const int count = static_cast<int>(children.size());
  int cellCountX = 1;
  int cellCountY = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    cellCountX = constraintCount;
    if (count > cellCountX) cellCountY = LinesFor(count, cellCountX);
  } else if (constraint == GridConstraint::FixedRowCount) {
    cellCountY = constraintCount;
    if (count > cellCountY) cellCountX = LinesFor(count, cellCountY);
  } else {
    cellCountX = CellsThatFit(0, SizeOnAxis(0));
    cellCountY = CellsThatFit(1, SizeOnAxis(1));
  }

  // Relies on the enum's values: LowerRight is 3, which gives 1 for right and 1 for lower.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis = 0;
  int actualCellCountX = 0;
  int actualCellCountY = 0;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // The inner max keeps the clamp's upper bound from falling below its lower one when there are
    // no children.
    actualCellCountX = std::clamp(cellCountX, 1, std::max(1, count));
    // A fixed row count keeps its rows in the block even if some stay empty: 5 children in 4 rows
    // make 2 columns and fill 3 rows, yet the block is 4 rows high.
    actualCellCountY = constraint == GridConstraint::FixedRowCount
                           ? std::min(cellCountY, count)
                           : std::clamp(cellCountY, 1, std::max(1, LinesFor(count, cellsPerMainAxis)));
  } else {
    cellsPerMainAxis = cellCountY;
    actualCellCountY = std::clamp(cellCountY, 1, std::max(1, count));
    actualCellCountX = constraint == GridConstraint::FixedColumnCount
                           ? std::min(cellCountX, count)
                           : std::clamp(cellCountX, 1, std::max(1, LinesFor(count, cellsPerMainAxis)));
  }

  const Vector2 requiredSpace{
      static_cast<float>(actualCellCountX) * cellSize.x + static_cast<float>(actualCellCountX - 1) * spacing.x,
      static_cast<float>(actualCellCountY) * cellSize.y + static_cast<float>(actualCellCountY - 1) * spacing.y};
  const Vector2 startOffset{GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y)};

  for (int i = 0; i < count; ++i) {
    int positionX = startAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
    int positionY = startAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
    // Mirrors within the occupied block, not the whole capacity, so the first child lands on the
    // block's own edge: column 0 of 3 becomes column 2.
    if (cornerX == 1) positionX = actualCellCountX - 1 - positionX;
    if (cornerY == 1) positionY = actualCellCountY - 1 - positionY;
    RectTransform& child = *children[static_cast<size_t>(i)];
    SetChildAlongAxis(child, 0, startOffset.x + (cellSize.x + spacing.x) * static_cast<float>(positionX), cellSize.x);
    SetChildAlongAxis(child, 1, startOffset.y + (cellSize.y + spacing.y) * static_cast<float>(positionY), cellSize.y);
  }
}

}  // namespace Engine::UI
