#pragma once

#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class RectTransform;

// Padding inside a rectangle, in whole units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  constexpr int Horizontal() const { return left + right; }
  constexpr int Vertical() const { return top + bottom; }
  constexpr bool operator==(const RectOffset&) const = default;
};

// Base of the layout groups: places the active children of its object that take part in
// layout (its "rect children"), and reports the sizes it needs as a layout element (priority
// 0). Placed children are anchored at their parent's upper-left corner; positions along the
// vertical axis are measured down from the top.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& Padding() const { return padding; }
  void SetPadding(RectOffset value);
  // Where children sit when they do not fill the group.
  TextAnchor ChildAlignment() const { return childAlignment; }
  void SetChildAlignment(TextAnchor value);

  // The group's own sizes, from the last calculation.
  float MinWidth() const override { return totalMin[0]; }
  float PreferredWidth() const override { return totalPreferred[0]; }
  float FlexibleWidth() const override { return totalFlexible[0]; }
  float MinHeight() const override { return totalMin[1]; }
  float PreferredHeight() const override { return totalPreferred[1]; }
  float FlexibleHeight() const override { return totalFlexible[1]; }
  int LayoutPriority() const override { return 0; }

  // Collects the rect children; derived groups then calculate their sizes.
  void CalculateLayoutInputHorizontal() override;

 protected:
  LayoutGroup() = default;

  // The rect children, collected by the horizontal calculation; valid during a layout pass only.
  const std::vector<RectTransform*>& RectChildren() const { return rectChildren; }
  void SetLayoutInputForAxis(float totalMinSize, float totalPreferredSize, float totalFlexibleSize, int axis);
  float TotalMinSize(int axis) const { return totalMin[axis]; }
  float TotalPreferredSize(int axis) const { return totalPreferred[axis]; }
  float TotalFlexibleSize(int axis) const { return totalFlexible[axis]; }
  float PaddingOnAxis(int axis) const {
    return static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  }
  // The group's own size along the axis.
  float SizeOnAxis(int axis) const;
  // Where content of the given size (padding excluded) starts, from the left or the top, when
  // the surplus is shared out by the child alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const { return AnchorFraction(childAlignment, axis); }
  // Places a child at pos (from the left or the top) with the given size along the axis; its
  // size counts scaled by scaleFactor for the position.
  static void SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size, float scaleFactor);
  // Places a child at pos keeping its size.
  static void SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scaleFactor);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(child, axis, pos, size, 1.0f);
  }

 private:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  std::vector<RectTransform*> rectChildren;
  Vector2 totalMin;
  Vector2 totalPreferred;
  Vector2 totalFlexible;
};

}  // namespace Engine::UI
