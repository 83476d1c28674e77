#pragma once

#include <cstddef>

namespace Engine::UI {

class Canvas;
class RectTransform;

// Runs layout. A rebuild of a layout root makes four passes over its subtree: horizontal
// sizes are calculated bottom-up (ILayoutElement::CalculateLayoutInputHorizontal), then set
// top-down (ILayoutController::SetLayoutHorizontal, self controllers before groups), then the
// same for the vertical axis. The calculation descends only through objects with layout
// elements, the setting only through objects with controllers; deeper layouts are roots of
// their own.
//
// Marked layouts wait for RebuildPending, which the frame's drawing (and any headless driver
// that hit-tests) calls once per frame before reading rectangles. A layout is marked when a
// rect transform's values change, when an object's children are created, moved, reordered,
// activated, deactivated or freed (a move only where it is placed by a layout), when a layout part is enabled, disabled
// or changed, and when the rectangle of a layout controller changes size (its parent was resized, a canvas followed the
// screen).
class LayoutRebuilder {
 public:
  // Marks the layout that the rectangle belongs to: the highest ancestor reached through an
  // unbroken chain of parents with live layout groups, or the rectangle itself when it has a
  // live controller; nothing otherwise.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Marks the layout for a rectangle that only moved: a move changes no size, so only a layout
  // that places the rectangle has anything to redo (its parent's group, or an aspect fitter of
  // its own that sets it in its parent). A scrolled list's content is not laid out again.
  static void MarkLayoutForMove(RectTransform& rect);

  // Rebuilds the layout rooted at the rectangle now, as when the caller needs sizes at once
  // (to read a width just after building rows). Marks made meanwhile wait for the next pass.
  static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);

  // Rebuilds every marked layout (shallow roots first) and what those rebuilds disturb in
  // turn; each root at most once per call. With a canvas, only the layouts under that root
  // canvas; the others stay marked.
  static void RebuildPending();
  static void RebuildPending(Canvas& rootCanvas);

  // True while a rebuild runs.
  static bool IsRebuilding();
  // Marked layouts still waiting, for tests and diagnostics.
  static size_t PendingCount();

 private:
  friend class RectTransform;
  friend class UIBehaviour;

  static void RebuildPending(const Canvas* filter);
  static void Rebuild(RectTransform& root);
  static void QueueSizeCheck(RectTransform& rect);
};

}  // namespace Engine::UI
