#pragma once

#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Lays out the rect children in a grid of equal cells, filling lines along the start axis
// from the start corner. The number of cells per line follows the constraint: a fixed column
// or row count, or as many as fit in the group (flexible). The occupied block of cells is
// placed inside the padding by the child alignment. The group reports the size of its cells
// and spacing as its own min and preferred size, and no flexible size.
class GridLayoutGroup final : public LayoutGroup {
 public:
  Vector2 CellSize() const { return cellSize; }
  void SetCellSize(Vector2 value) { SetLayoutProperty(cellSize, value); }
  Vector2 Spacing() const { return spacing; }
  void SetSpacing(Vector2 value) { SetLayoutProperty(spacing, value); }
  GridCorner StartCorner() const { return startCorner; }
  void SetStartCorner(GridCorner value) { SetLayoutProperty(startCorner, value); }
  // The axis along which lines fill first.
  Axis StartAxis() const { return startAxis; }
  void SetStartAxis(Axis value) { SetLayoutProperty(startAxis, value); }
  GridConstraint Constraint() const { return constraint; }
  void SetConstraint(GridConstraint value) { SetLayoutProperty(constraint, value); }
  // At least 1.
  int ConstraintCount() const { return constraintCount; }
  void SetConstraintCount(int value) { SetLayoutProperty(constraintCount, value < 1 ? 1 : value); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  // Cells that fit along the axis of a group of the given size; at least 1.
  int CellsThatFit(int axis, float groupSize) const;

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridCorner startCorner = GridCorner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
};

}  // namespace Engine::UI
