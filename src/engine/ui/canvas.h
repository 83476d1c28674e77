#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// A screen-space overlay canvas: the root of a UI tree drawn over the screen. A canvas with no
// canvas above it is a root canvas: it drives its own rect transform to cover the screen in
// canvas units (screen pixels ÷ scale factor): anchors (0, 0), size = canvas size, placed so
// that its lower-left corner is at the origin, scale 1. A canvas below another is nested: it
// keeps its rect transform as laid out and only groups its subtree for drawing order.
class Canvas final : public UIBehaviour {
 public:
  Canvas() = default;
  ~Canvas() override;

  // The screen in pixels, shared by every canvas; root canvases follow a change at once.
  static void SetScreenSize(Vector2 pixels);
  static Vector2 ScreenSize();

  // Canvases that are live now, in the order they became so; roots and nested ones.
  static const std::vector<Canvas*>& LiveCanvases();
  // The outermost enabled canvas on the object or its ancestors, or null.
  static Canvas* FindRootCanvas(const GameObject& object);
  // Changes whenever a root canvas or its scale factor may have changed for some object: a
  // canvas woke, was enabled, disabled, moved, refreshed or went, the screen size changed, or a
  // rect transform moved. Rect transforms keep their root canvas for as long as it stands.
  static uint64_t TreeVersion();
  static void TreeChanged();

  // The nearest enabled canvas on an ancestor, or null for a root canvas.
  Canvas* ParentCanvas() const;
  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  Canvas& RootCanvas();

  // Drawing order among canvases: higher draws later (on top). A nested canvas uses its own
  // order only when it overrides sorting, otherwise its parent canvas's.
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value) { sortingOrder = value; }
  bool OverrideSorting() const { return overrideSorting; }
  void SetOverrideSorting(bool value) { overrideSorting = value; }
  int ResolvedSortingOrder() const;

  // Screen pixels per canvas unit. A root canvas takes it from an enabled CanvasScaler on its
  // object, else from SetScaleFactor (1 until set); a nested canvas from its root.
  float ScaleFactor() const;
  // Refused (logged) unless finite and above 0.
  void SetScaleFactor(float value);
  // The size of a root canvas in canvas units: the screen size ÷ the scale factor.
  Vector2 CanvasSize() const;

  // Re-applies the screen size and scale factor to a live root canvas's rect transform; the
  // scaler and the screen size call it.
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnDestroy() override;

 private:
  int sortingOrder = 0;
  bool overrideSorting = false;
  float scaleFactor = 1;
};

}  // namespace Engine::UI
