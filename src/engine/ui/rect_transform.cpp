/*
 * Turns anchors, pivot, position and size into rectangles in local, canvas and screen space.
 * Setters store a value and mark the object and its descendants stale; nothing is computed until a
 * getter calls Compute, which brings the ancestors up to date first. Links to the parent and
 * children are kept too, and the tree callbacks drop them when objects move or components go.
 * Screen conversions add the root canvas's scale factor, kept under a version number. Outside a
 * layout pass, a changed value also asks LayoutRebuilder for work.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"

namespace Engine::UI {

RectTransform& RectTransform::Require(GameObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  auto* added = object.AddComponent<RectTransform>();
  // Children placed before it resolve against it now, and its parent has one more child rect.
  added->InvalidateChildren();
  added->ForgetParentsChildRects();
  return *added;
}

void RectTransform::SetAnchorMin(Vector2 value) { Assign(anchorMin, value); }

void RectTransform::SetAnchorMax(Vector2 value) { Assign(anchorMax, value); }

void RectTransform::SetPivot(Vector2 value) { Assign(pivot, value); }

// Does not go through Assign, because a move leaves the size alone and is reported with
// MarkLayoutForMove instead of a full rebuild request.
void RectTransform::SetAnchoredPosition(Vector2 value) {
  if (anchoredPosition == value) return;
  anchoredPosition = value;
  Invalidate();
  if (!LayoutRebuilder::IsRebuilding()) LayoutRebuilder::MarkLayoutForMove(*this);
}

void RectTransform::SetSizeDelta(Vector2 value) { Assign(sizeDelta, value); }

Vector2 RectTransform::OffsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }

Vector2 RectTransform::OffsetMax() const {
  return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
  // The lower-left corner moves by the change; the upper-right corner stays.
  const Vector2 change = value - OffsetMin();
  const Vector2 newSize = sizeDelta - change;
  // With pivot 0.5, a change of 10 cuts the size by 10 and moves the position by 5, so the upper
  // edge, position + size × 0.5, stays where it was.
  const Vector2 newPosition = anchoredPosition + Vector2::Scale(change, Vector2::One() - pivot);
  if (newSize == sizeDelta && newPosition == anchoredPosition) return;
  sizeDelta = newSize;
  anchoredPosition = newPosition;
  Changed();
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 change = value - OffsetMax();
  const Vector2 newSize = sizeDelta + change;
  const Vector2 newPosition = anchoredPosition + Vector2::Scale(change, pivot);
  if (newSize == sizeDelta && newPosition == anchoredPosition) return;
  sizeDelta = newSize;
  anchoredPosition = newPosition;
  Changed();
}

void RectTransform::SetLocalScale(float value) { Assign(localScale, value); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float newSize) {
  const int i = static_cast<int>(axis);
  Vector2 delta = sizeDelta;
  // Solves size = parent size × span + delta for the delta: 300 wide under a 1000 wide parent with
  // anchors 0 to 1 gives 300 − 1000 = −700.
  delta[i] = newSize - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float newSize) {
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  Vector2 min = anchorMin;
  Vector2 max = anchorMax;
  Vector2 delta = sizeDelta;
  Vector2 position = anchoredPosition;
  min[i] = anchor;
  max[i] = anchor;
  delta[i] = newSize;
  // The position places the pivot, not the edge, so the part of the size between them is added.
  // For the right edge with inset 5, size 40 and pivot 0.5 this is −5 − 20 = −25.
  position[i] = end ? -inset - newSize * (1 - pivot[i]) : inset + newSize * pivot[i];
  // All four values are compared and stored together, so one call causes at most one invalidation
  // and one layout request.
  if (min == anchorMin && max == anchorMax && delta == sizeDelta && position == anchoredPosition) return;
  anchorMin = min;
  anchorMax = max;
  sizeDelta = delta;
  anchoredPosition = position;
  Changed();
}

RectTransform* RectTransform::ParentRect() const {
  // Kept until the object moves (OnParentChanged) or the parent's rect transform goes; a parent
  // without one is looked up again every time, since one may be added.
  if (RectTransform* cached = parentRect.Get(); cached && !cached->IsDestroyPending()) return cached;
  GameObject* parent = GetGameObject().Parent();
  RectTransform* found = parent ? parent->GetComponent<RectTransform>() : nullptr;
  parentRect = found;
  return found;
}

const std::vector<Handle<RectTransform>>& RectTransform::ChildRects() const {
  // A flag is needed because an empty list is also a valid answer for an object without child
  // rectangles.
  if (!childRectsKnown) {
    childRects.clear();
    const GameObject& object = GetGameObject();
    for (size_t i = 0; i < object.ChildCount(); ++i)
      if (auto* child = object.Child(i)->GetComponent<RectTransform>()) childRects.emplace_back(child);
    childRectsKnown = true;
  }
  return childRects;
}

bool RectTransform::IsActiveForLayout() const {
  const GameObject& object = GetGameObject();
  return !IsDestroyPending() && !object.IsDestroyPending() && object.ActiveInHierarchy();
}

void RectTransform::ForgetParentsChildRects() const {
  if (const RectTransform* parent = ParentRect()) parent->ForgetChildRects();
}

Vector2 RectTransform::ParentSize() const {
  const RectTransform* parent = ParentRect();
  return parent ? parent->Rect().Size() : Vector2{};
}

// Clears the stale flag only after the parent has been computed, so a fresh object never has a
// stale parent. Invalidate depends on this when it stops at an object that is already stale.
void RectTransform::Compute() const {
  if (!stale) return;
  const RectTransform* parent = ParentRect();
  Vector2 parentMin;
  Vector2 parentSize;
  if (parent) {
    parent->Compute();
    parentSize = parent->size;
    // The parent's lower-left corner in its own space, whose origin is its pivot: a 1000 × 800
    // parent with a centre pivot gives (−500, −400).
    parentMin = -Vector2::Scale(parent->pivot, parentSize);
  }
  const Vector2 span = anchorMax - anchorMin;
  size = Vector2::Scale(parentSize, span) + sizeDelta;
  // The anchor rectangle's point at the pivot's fractions. Under that 1000 × 800 parent, both
  // anchors at (0, 1) give (−500, 400), and an anchored position of (8, −12) then puts the pivot
  // at (−492, 388).
  const Vector2 reference = parentMin + Vector2::Scale(parentSize, anchorMin + Vector2::Scale(span, pivot));
  localPosition = reference + anchoredPosition;
  if (parent) {
    // Uses the parent's scale, not this object's own: scaling an object must leave its pivot in
    // place and affect only what is measured from it.
    worldPivot = parent->worldPivot + localPosition * parent->worldScale;
    worldScale = parent->worldScale * localScale;
  } else {
    worldPivot = localPosition;
    worldScale = localScale;
  }
  stale = false;
}

Engine::Rect RectTransform::Rect() const {
  Compute();
  return Engine::Rect(-Vector2::Scale(pivot, size), size);
}

Vector2 RectTransform::LocalPosition() const {
  Compute();
  return localPosition;
}

Engine::Rect RectTransform::RectInParent() const {
  Compute();
  return Engine::Rect(localPosition - Vector2::Scale(pivot, size) * localScale, size * localScale);
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  const Engine::Rect world = WorldRect();
  return {Vector2{world.XMin(), world.YMin()}, Vector2{world.XMin(), world.YMax()}, Vector2{world.XMax(), world.YMax()},
          Vector2{world.XMax(), world.YMin()}};
}

Engine::Rect RectTransform::WorldRect() const {
  const Engine::Rect local = Rect();
  // Rect() has already run Compute, so worldScale is current whichever argument is evaluated
  // first.
  return Engine::Rect(LocalToWorldPoint(local.Min()), local.Size() * worldScale);
}

float RectTransform::WorldScale() const {
  Compute();
  return worldScale;
}

Vector2 RectTransform::LocalToWorldPoint(Vector2 local) const {
  Compute();
  return worldPivot + local * worldScale;
}

std::optional<Vector2> RectTransform::WorldToLocalPoint(Vector2 world) const {
  Compute();
  if (worldScale == 0) return std::nullopt;
  return (world - worldPivot) / worldScale;
}

void RectTransform::LookUpRootCanvas() const {
  // A canvas can also stop counting without a notice (disabled or destroyed while its object is
  // inactive, or waiting to be destroyed), and one can start counting so where there was none:
  // the kept canvas is checked, and no canvas is looked up again every time.
  const uint64_t version = Canvas::TreeVersion();
  if (rootCanvasVersion == version && rootCanvas && rootCanvas->Enabled() && !rootCanvas->IsDestroyPending()) return;
  rootCanvas = Canvas::FindRootCanvas(GetGameObject());
  // The factor is stored with the canvas and not compared on the early return above, so a change
  // of scale is noticed only when Canvas::TreeVersion changes.
  rootScaleFactor = rootCanvas ? rootCanvas->ScaleFactor() : 1.0f;
  rootCanvasVersion = version;
}

Canvas* RectTransform::RootCanvas() const {
  LookUpRootCanvas();
  return rootCanvas;
}

float RectTransform::CanvasScaleFactor() const {
  LookUpRootCanvas();
  return rootScaleFactor;
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
  return LocalToWorldPoint(local) * CanvasScaleFactor();
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screen) const {
  const float factor = CanvasScaleFactor();
  // Checked before the division; a zero scale on the object or an ancestor is caught separately in
  // WorldToLocalPoint.
  if (factor == 0) return std::nullopt;
  return WorldToLocalPoint(screen / factor);
}

void RectTransform::Changed() {
  Invalidate();
  // A layout pass sets the rectangles it controls; only changes from elsewhere ask for one.
  if (!LayoutRebuilder::IsRebuilding()) LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::Invalidate() {
  // A stale object's descendants are stale already: stop there.
  if (stale) return;
  stale = true;
  // Reached only when fresh geometry turns stale, so repeated changes before the next read do not
  // queue the check again.
  if (sizeWatchers > 0) LayoutRebuilder::QueueSizeCheck(*this);
  InvalidateChildren();
}

void RectTransform::InvalidateChildren() {
  for (const Handle<RectTransform>& child : ChildRects())
    if (RectTransform* rect = child.Get()) rect->Invalidate();
}

void RectTransform::Awake() {
  // Children that had no parent rectangle until now resolve against this one.
  InvalidateChildren();
  ForgetParentsChildRects();
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnDestroy() {
  if (GetGameObject().IsDestroyPendingInHierarchy()) return;  // the whole subtree goes
  // Children resolve against no rectangle from now on.
  for (const Handle<RectTransform>& child : ChildRects())
    if (RectTransform* rect = child.Get()) {
      // Dropped before anything asks for the parent again, so the child looks it up anew instead
      // of using the link to this rect transform.
      rect->parentRect = nullptr;
      rect->Invalidate();
    }
  if (RectTransform* parent = ParentRect()) {
    parent->ForgetChildRects();
    LayoutRebuilder::MarkLayoutForRebuild(*parent);
  }
}

void RectTransform::OnParentChanged() {
  // The old parent may still be alive, in which case ParentRect would accept the kept handle and
  // go on resolving against it.
  parentRect = nullptr;
  Canvas::TreeChanged();  // the subtree may have a root canvas of another tree now
  Invalidate();
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnChildrenChanged() {
  ForgetChildRects();
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

}  // namespace Engine::UI
