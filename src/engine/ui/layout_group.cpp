#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

namespace {
// A child is left out when it has live ignorers and all of them ignore layout.
bool TakesPart(const GameObject& child) {
  bool anyIgnorer = false;
  for (const ILayoutIgnorer* ignorer : child.GetComponents<ILayoutIgnorer>()) {
    if (!LayoutUtility::IsLive(*ignorer)) continue;
    if (!ignorer->IgnoreLayout()) return true;
    anyIgnorer = true;
  }
  return !anyIgnorer;
}
}  // namespace

void LayoutGroup::SetPadding(RectOffset value) { SetProperty(padding, value); }

void LayoutGroup::SetChildAlignment(TextAnchor value) { SetProperty(childAlignment, value); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren.clear();
  const GameObject& object = GetGameObject();
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    GameObject* child = object.Child(i);
    if (child->IsDestroyPending() || !child->ActiveInHierarchy()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (rect && TakesPart(*child)) rectChildren.push_back(rect);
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
  const float surplusSpace = SizeOnAxis(axis) - requiredSpace;
  const float start = static_cast<float>(axis == 0 ? padding.left : padding.top);
  return start + surplusSpace * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size,
                                             float scaleFactor) {
  Vector2 sizeDelta = child.SizeDelta();
  sizeDelta[axis] = size;
  child.SetSizeDelta(sizeDelta);
  SetChildAlongAxisWithScale(child, axis, pos, scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scaleFactor) {
  child.SetAnchorMin(Vector2{0, 1});
  child.SetAnchorMax(Vector2{0, 1});
  Vector2 position = child.AnchoredPosition();
  const float size = child.SizeDelta()[axis];
  const float pivot = child.Pivot()[axis];
  position[axis] = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor;
  child.SetAnchoredPosition(position);
}

}  // namespace Engine::UI
