#pragma once

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

// The combined layout sizes of an object, read from all its live layout elements (see
// ILayoutElement for how several elements combine); 0 without any. Preferred sizes are never
// below min sizes.
class LayoutUtility {
 public:
  struct Sizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
  };

  // The three sizes along one axis, read in one pass over the object's elements.
  static Sizes GetSizes(const RectTransform& rect, Axis axis);

  static float GetMinSize(const RectTransform& rect, Axis axis) { return GetSizes(rect, axis).min; }
  static float GetPreferredSize(const RectTransform& rect, Axis axis) { return GetSizes(rect, axis).preferred; }
  static float GetFlexibleSize(const RectTransform& rect, Axis axis) { return GetSizes(rect, axis).flexible; }
  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, Axis::Horizontal); }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Horizontal); }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Horizontal); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, Axis::Vertical); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Vertical); }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Vertical); }
};

}  // namespace Engine::UI
