#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Canvas;
class UIBehaviour;

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// The placement of a UI object inside the rectangle of its parent object's rect transform:
// anchors (fractions of the parent's rectangle), a pivot (a fraction of its own rectangle) and
// offsets. The y axis points up: anchor (0, 0) is the parent's lower-left corner.
//
// The stored values are anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta; offsetMin
// and offsetMax are derived from them:
//   offsetMin = anchoredPosition − sizeDelta × pivot       (lower-left corner from anchorMin)
//   offsetMax = anchoredPosition + sizeDelta × (1 − pivot) (upper-right corner from anchorMax)
//   size      = parent size × (anchorMax − anchorMin) + sizeDelta
// A rect transform whose parent object has none resolves against an empty rectangle at the
// origin; a root canvas drives its own rect transform to cover the screen (see Canvas), so the
// root of every UI tree is its canvas.
//
// The computed geometry is cached and recomputed on demand after a change of the values, of an
// ancestor, or of the tree. Changing a value also marks the layout for rebuild.
class RectTransform final : public Component {
 public:
  // The object's rect transform, added when it has none.
  static RectTransform& Require(GameObject& object);

  // Stored values.
  Vector2 AnchorMin() const { return anchorMin; }
  void SetAnchorMin(Vector2 value);
  Vector2 AnchorMax() const { return anchorMax; }
  void SetAnchorMax(Vector2 value);
  // The point of the rectangle that the anchored position places (and that scaling keeps).
  // Changing it keeps the anchored position, so the rectangle moves.
  Vector2 Pivot() const { return pivot; }
  void SetPivot(Vector2 value);
  // The pivot's offset from the anchor reference point (the point of the anchor rectangle at
  // the pivot's fractions).
  Vector2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vector2 value);
  // The size beyond the anchors' span: the whole size for point anchors.
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vector2 value);
  // Derived values; setting one keeps the opposite corner in place.
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 value);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 value);
  // Uniform scale about the pivot; applies to the object's drawing and all its children.
  float LocalScale() const { return localScale; }
  void SetLocalScale(float value);

  // Resizes along the axis to the given size, keeping the anchors (and the pivot in place).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rectangle to one edge of the parent, inset from it, with the given size along
  // that edge's axis; the other axis is unchanged.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Computed geometry.
  // The rectangle in its own space, whose origin is the pivot: (−pivot × size, size).
  Engine::Rect Rect() const;
  // The pivot's position in the parent's space (whose origin is the parent's pivot).
  Vector2 LocalPosition() const;
  // The rectangle in the parent's space, this object's scale applied.
  Engine::Rect RectInParent() const;
  // The rect transform of the parent object, or null.
  RectTransform* ParentRect() const;
  // The size of the parent's rectangle; zero without a parent rect transform.
  Vector2 ParentSize() const;

  // Canvas space: the units of the root canvas (screen pixels ÷ its scale factor), origin at the
  // screen's lower-left corner, y up.
  // The four corners in canvas space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector2, 4> GetWorldCorners() const;
  // The rectangle in canvas space.
  Engine::Rect WorldRect() const;
  // The product of this object's and its ancestors' scales.
  float WorldScale() const;
  Vector2 LocalToWorldPoint(Vector2 local) const;
  // Empty when the object is scaled to nothing.
  std::optional<Vector2> WorldToLocalPoint(Vector2 world) const;

  // Screen space: pixels, origin at the screen's lower-left corner, y up; a canvas point times
  // the root canvas's scale factor (1 outside any canvas).
  Vector2 LocalToScreenPoint(Vector2 local) const;
  // Empty when the object is scaled to nothing.
  std::optional<Vector2> ScreenToLocalPoint(Vector2 screen) const;
  // The root canvas the object draws on (Canvas::FindRootCanvas), or null.
  Canvas* RootCanvas() const;
  // Screen pixels per canvas unit: the root canvas's scale factor, 1 outside any canvas.
  float CanvasScaleFactor() const;

  // The tree as layout walks it.
  // The object's UI behaviours that take part in layout, in the order they woke.
  const std::vector<UIBehaviour*>& Parts() const { return parts; }
  // The rect transforms of the child objects in sibling order, active or not; handles, since a
  // child may be freed before the list is next refreshed.
  const std::vector<Handle<RectTransform>>& ChildRects() const;
  // Whether layout sees the object: active, and neither it nor this waiting to be destroyed.
  bool IsActiveForLayout() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnParentChanged() override;
  void OnChildrenChanged() override;

 private:
  friend class LayoutRebuilder;
  friend class UIBehaviour;

  // After the children or their rect transforms changed.
  void ForgetChildRects() const { childRectsKnown = false; }
  void ForgetParentsChildRects() const;

  // After a change of a stored value.
  void Changed();
  template <class T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  // Marks the cached geometry of this object and every rect transform below it as stale.
  void Invalidate();
  void InvalidateChildren();
  void Compute() const;
  void LookUpRootCanvas() const;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  float localScale = 1;

  // Cached geometry; a stale object's descendants are stale too.
  mutable bool stale = true;
  mutable Vector2 size;
  mutable Vector2 localPosition;
  mutable Vector2 worldPivot;
  mutable float worldScale = 1;

  // The root canvas and its scale factor as last looked up, for Canvas::TreeVersion (0: never).
  // Every point's way to the screen needs them, and finding them walks the tree.
  mutable Canvas* rootCanvas = nullptr;
  mutable float rootScaleFactor = 1;
  mutable uint64_t rootCanvasVersion = 0;

  // The tree as last looked up: the parent's rect transform and the children's.
  mutable Handle<RectTransform> parentRect;
  mutable std::vector<Handle<RectTransform>> childRects;
  mutable bool childRectsKnown = false;

  // Layout bookkeeping (UIBehaviour, LayoutRebuilder).
  std::vector<UIBehaviour*> parts;
  int sizeWatchers = 0;  // enabled layout controllers on the object
  bool layoutQueued = false;
  bool sizeCheckQueued = false;
  uint64_t rebuiltInPass = 0;
  Vector2 checkedSize;
};

}  // namespace Engine::UI
