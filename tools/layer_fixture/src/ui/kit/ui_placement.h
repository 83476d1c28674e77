#pragma once

namespace QuarnHalvane::UI {

// Where a rect sits in its parent: in from the left and the top, and how high.
struct UiPlacement {
  float left = 0;
  float top = 0;
  float height = 0;

  static constexpr UiPlacement Top(float inset, float height) { return {inset, inset, height}; }
  constexpr UiPlacement Moved(float by) const { return {left, top + by, height}; }
};

// Places the rect `id`; returns the id.
int Placed(int id, const UiPlacement& placement);

}  // namespace QuarnHalvane::UI
