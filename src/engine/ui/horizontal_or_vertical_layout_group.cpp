/*
 * Lays children out in one line, horizontal or vertical, with the same code for both. Each axis
 * takes two steps: CalcAlongAxis adds up the children's sizes and stores the group's totals, then
 * SetChildrenAlongAxis reads those totals back to share out the real size, so the first must run
 * before the second. The concrete groups only choose the axis and the direction of the line.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

namespace {
// Clamp in which the lower bound wins when the bounds cross (a min size above the preferred).
float ClampLowFirst(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}
}  // namespace

LayoutUtility::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutUtility::Sizes sizes;
  if (controlSize) {
    sizes = LayoutUtility::GetSizes(child, static_cast<Axis>(axis));
  } else {
    // A child whose size is not controlled cannot shrink or grow, so min and preferred are the
    // same.
    sizes.min = child.SizeDelta()[axis];
    sizes.preferred = sizes.min;
    sizes.flexible = 0;
  }
  // Applies to uncontrolled children too: their cell grows and they are aligned inside it. A
  // weight above 1 is kept.
  if (forceExpand) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = PaddingOnAxis(axis);
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  // True when the axis runs across the line: the width of a vertical group or the height of a
  // horizontal one.
  const bool alongOtherAxis = isVertical != (axis == 1);

  float totalMin = combinedPadding;
  float totalPreferred = combinedPadding;
  float totalFlexible = 0;
  for (const RectTransform* child : RectChildren()) {
    LayoutUtility::Sizes sizes = ChildSizes(*child, axis);
    if (useScale) {
      const float scale = child->LocalScale();
      sizes.min *= scale;
      sizes.preferred *= scale;
      sizes.flexible *= scale;
    }
    if (alongOtherAxis) {
      // Across the line the children do not add up; the largest one decides.
      totalMin = std::max(sizes.min + combinedPadding, totalMin);
      totalPreferred = std::max(sizes.preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(sizes.flexible, totalFlexible);
    } else {
      totalMin += sizes.min + spacing;
      totalPreferred += sizes.preferred + spacing;
      totalFlexible += sizes.flexible;
    }
  }
  // Each child added a spacing, one more than there are gaps. With no children none was added, so
  // none is taken off.
  if (!alongOtherAxis && !RectChildren().empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Keeps preferred at or above min, which the interpolation in SetChildrenAlongAxis needs for a
  // positive divisor.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = SizeOnAxis(axis);
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const float alignmentOnAxis = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);

  if (alongOtherAxis) {
    const float innerSize = size - PaddingOnAxis(axis);
    for (RectTransform* child : RectChildren()) {
      const LayoutUtility::Sizes sizes = ChildSizes(*child, axis);
      const float scaleFactor = useScale ? child->LocalScale() : 1.0f;
      // An inner width of 270 becomes 100 for a fixed child preferring 100 and stays 270 for a
      // flexible one. A min above the inner size wins, and the child overflows.
      const float requiredSpace = ClampLowFirst(innerSize, sizes.min, sizes.flexible > 0 ? size : sizes.preferred);
      const float startOffset = GetStartOffset(axis, requiredSpace * scaleFactor);
      if (controlSize) {
        SetChildAlongAxisWithScale(*child, axis, startOffset, requiredSpace, scaleFactor);
      } else {
        const float offsetInCell = (requiredSpace - child->SizeDelta()[axis]) * alignmentOnAxis;
        SetChildAlongAxisWithScale(*child, axis, startOffset + offsetInCell, scaleFactor);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
  float itemFlexibleMultiplier = 0;
  const float surplusSpace = size - TotalPreferredSize(axis);
  if (surplusSpace > 0) {
    // With nothing flexible the whole line moves by the alignment. Padding is taken off the total
    // because GetStartOffset accounts for it itself.
    if (TotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, TotalPreferredSize(axis) - PaddingOnAxis(axis));
    else if (TotalFlexibleSize(axis) > 0)
      itemFlexibleMultiplier = surplusSpace / TotalFlexibleSize(axis);
  }
  // Stays 0 when min and preferred totals are equal, which would otherwise divide by zero. Totals
  // of 130 and 220 in a size of 175 give 45 / 90 = 0.5, so a child of min 50 and preferred 100
  // gets 75.
  float minMaxLerp = 0;
  if (TotalMinSize(axis) != TotalPreferredSize(axis))
    minMaxLerp = std::clamp((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)), 0.0f, 1.0f);

  for (RectTransform* child : RectChildren()) {
    const LayoutUtility::Sizes sizes = ChildSizes(*child, axis);
    const float scaleFactor = useScale ? child->LocalScale() : 1.0f;
    float childSize = sizes.min + (sizes.preferred - sizes.min) * minMaxLerp;
    childSize += sizes.flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxisWithScale(*child, axis, pos, childSize, scaleFactor);
    } else {
      // A child 40 wide in a cell of 90, centred, moves in by 50 × 0.5 = 25.
      const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignmentOnAxis;
      SetChildAlongAxisWithScale(*child, axis, pos + offsetInCell, scaleFactor);
    }
    // Advances by the scaled size, while the child itself is given the unscaled one: a height of
    // 100 at scale 0.5 takes up 50.
    pos += childSize * scaleFactor + Spacing();
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base step runs before the children are read; the vertical calculation has no such call and
  // uses the list as it stands.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
// Here axis 1 is the line itself, so heights add up, while the width above takes the widest child.
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace Engine::UI
