#pragma once

namespace Engine::UI {

// The nine anchor positions, row by row from the top: used for child alignment in layout
// groups and for text alignment.
// A UI name, but text layout aligns by it, so it sits in render, which the UI builds on.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// The anchor's fraction along an axis: 0, 0.5 or 1 from the left (axis 0) or from the top
// (axis 1).
constexpr float AnchorFraction(TextAnchor anchor, int axis) {
  const int index = static_cast<int>(anchor);
  return static_cast<float>(axis == 0 ? index % 3 : index / 3) * 0.5f;
}

}  // namespace Engine::UI
