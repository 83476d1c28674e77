/*
 * Gathers the children a layout group places, keeps the sizes it reports, and positions children
 * one axis at a time. The horizontal calculation comes first in a pass, because it refills the
 * child list that derived groups then read. Axis 0 runs from the left and axis 1 down from the
 * top.
 */
#include "engine/ui/layout_group.h"

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

namespace {
// A child is left out when it has live ignorers and all of them ignore layout.
bool TakesPart(const RectTransform& child) {
  bool anyIgnorer = false;
  for (const UIBehaviour* part : child.Parts()) {
    const ILayoutIgnorer* ignorer = part->AsLayoutIgnorer();
    if (!ignorer || !part->IsLayoutLive()) continue;
    if (!ignorer->IgnoreLayout()) return true;
    anyIgnorer = true;
  }
  return !anyIgnorer;
}
}  // namespace

void LayoutGroup::SetPadding(RectOffset value) { SetLayoutProperty(padding, value); }

void LayoutGroup::SetChildAlignment(TextAnchor value) { SetLayoutProperty(childAlignment, value); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Cleared before the early return, so a group without a rectangle does not keep pointers from an
  // earlier pass.
  rectChildren.clear();
  const RectTransform* rect = GetRectTransform();
  if (!rect) return;
  for (const Handle<RectTransform>& handle : rect->ChildRects()) {
    RectTransform* child = handle.Get();
    if (child && child->IsActiveForLayout() && TakesPart(*child)) rectChildren.push_back(child);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMinSize, float totalPreferredSize, float totalFlexibleSize,
                                        int axis) {
  totalMin[axis] = totalMinSize;
  totalPreferred[axis] = totalPreferredSize;
  totalFlexible[axis] = totalFlexibleSize;
}

float LayoutGroup::SizeOnAxis(int axis) const {
  const RectTransform* rect = GetRectTransform();
  return rect ? rect->Rect().Size()[axis] : 0.0f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float requiredSpace = requiredSpaceWithoutPadding + PaddingOnAxis(axis);
  // With size 300, padding 10 + 10 and content 200 the surplus is 80; an alignment of 0.5 starts
  // the content at 10 + 40 = 50. Content that is too large makes the surplus negative and moves
  // the start back.
  const float surplusSpace = SizeOnAxis(axis) - requiredSpace;
  const float start = static_cast<float>(axis == 0 ? padding.left : padding.top);
  return start + surplusSpace * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
  Vector2 sizeDelta = child.SizeDelta();
  sizeDelta[axis] = size;
  // Stored first, because the overload called below reads the size back to place the pivot.
  child.SetSizeDelta(sizeDelta);
  SetChildAlongAxisWithScale(child, axis, pos, scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scaleFactor) {
  child.SetAnchorMin(Vector2{0, 1});
  child.SetAnchorMax(Vector2{0, 1});
  Vector2 position = child.AnchoredPosition();
  const float size = child.SizeDelta()[axis];
  const float pivot = child.Pivot()[axis];
  // Anchored y grows upward, hence the signs: pos 54, size 30 and pivot 0.5 at scale 1 give -54 -
  // 15 = -69.
  position[axis] = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor;
  child.SetAnchoredPosition(position);
}

}  // namespace Engine::UI
