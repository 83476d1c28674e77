#pragma once

#include "engine/ui/layout_group.h"
#include "engine/ui/layout_utility.h"

namespace Engine::UI {

// Lays out the rect children in one line, with spacing between them, the group's cross axis
// given to each child whole.
//
// Along the line: a group smaller than the children's total preferred size interpolates every
// child between its min and preferred size by the same fraction; a larger one gives every
// child its preferred size and shares the surplus by flexible weights, or, when nothing is
// flexible, places the line by the child alignment. Across it: each child gets the inner size
// clamped between its min size and, for a flexible child, the whole group size or, otherwise,
// its preferred size, and is aligned in the rest.
//
// Controlling a child's size means using its layout sizes and setting its size; otherwise its
// current size (size delta) stands for all of min and preferred and it is only moved. Forcing
// expansion counts a child's flexible size as at least 1. Using child scale counts each
// child's sizes times its scale.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing; }
  void SetSpacing(float value) { SetLayoutProperty(spacing, value); }
  bool ChildForceExpandWidth() const { return childForceExpandWidth; }
  void SetChildForceExpandWidth(bool value) { SetLayoutProperty(childForceExpandWidth, value); }
  bool ChildForceExpandHeight() const { return childForceExpandHeight; }
  void SetChildForceExpandHeight(bool value) { SetLayoutProperty(childForceExpandHeight, value); }
  bool ChildControlWidth() const { return childControlWidth; }
  void SetChildControlWidth(bool value) { SetLayoutProperty(childControlWidth, value); }
  bool ChildControlHeight() const { return childControlHeight; }
  void SetChildControlHeight(bool value) { SetLayoutProperty(childControlHeight, value); }
  bool ChildScaleWidth() const { return childScaleWidth; }
  void SetChildScaleWidth(bool value) { SetLayoutProperty(childScaleWidth, value); }
  bool ChildScaleHeight() const { return childScaleHeight; }
  void SetChildScaleHeight(bool value) { SetLayoutProperty(childScaleHeight, value); }

 protected:
  HorizontalOrVerticalLayoutGroup() = default;

  // The group's sizes along the axis (0 horizontal, 1 vertical) for a vertical or horizontal line.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  LayoutUtility::Sizes ChildSizes(const RectTransform& child, int axis) const;

  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
};

// Children side by side, left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

// Children stacked top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace Engine::UI
