#pragma once

#include "engine/math/math_types.h"

namespace Engine::UI {
class RectTransform;
}

namespace QuarnHalvane::UI {

// How far each edge of a rectangle lies inside the box it is placed in; a negative inset reaches
// out of it.
struct UiInsets {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

// Where a rectangle sits in its parent: the anchor box, in fractions of the parent (a point where
// its corners meet), and the offsets of the rectangle's lower-left and upper-right corners from
// the box's, as the rect transform keeps them. The makers name the usual cases by their insets
// and size; each gives exactly the offsets written out by hand, so that no placement moves by a
// rounding.
struct UiPlacement {
  Engine::Vector2 anchorMin;
  Engine::Vector2 anchorMax;
  Engine::Vector2 offsetMin;
  Engine::Vector2 offsetMax;

  // The anchor box from (x0, y0) to (x1, y1), each edge in by its inset.
  static constexpr UiPlacement Span(Engine::Vector2 min, Engine::Vector2 max, UiInsets insets) {
    return {min, max, {insets.left, insets.bottom}, {Inward(insets.right), Inward(insets.top)}};
  }
  // The whole parent, each edge in by its inset.
  static constexpr UiPlacement Fill(UiInsets insets = {}) { return Span({0, 0}, {1, 1}, insets); }
  // A band `height` high hanging `insets.top` below the parent's top, across the parent's width
  // from the fraction `from` to `to`, in from those by the side insets.
  static constexpr UiPlacement Top(UiInsets insets, float height, float from = 0, float to = 1) {
    return {{from, 1}, {to, 1}, {insets.left, Inward(insets.top) - height}, {Inward(insets.right), Inward(insets.top)}};
  }
  // A band `height` high standing `insets.bottom` above the parent's bottom, as Top.
  static constexpr UiPlacement Bottom(UiInsets insets, float height, float from = 0, float to = 1) {
    return {{from, 0}, {to, 0}, {insets.left, insets.bottom}, {Inward(insets.right), insets.bottom + height}};
  }
  // A band `height` high centred on the parent's middle line, as Top.
  static constexpr UiPlacement Middle(UiInsets insets, float height, float from = 0, float to = 1) {
    return {{from, 0.5f}, {to, 0.5f}, {insets.left, -height / 2}, {Inward(insets.right), height / 2}};
  }
  // A rectangle of `size` whose lower-left corner lies `corner` from the anchor point.
  static constexpr UiPlacement Box(Engine::Vector2 anchor, Engine::Vector2 corner, Engine::Vector2 size) {
    return {anchor, anchor, corner, {corner.x + size.x, corner.y + size.y}};
  }
  // A rectangle of `size` centred on the anchor point.
  static constexpr UiPlacement Centred(Engine::Vector2 anchor, Engine::Vector2 size) {
    return {anchor, anchor, {-size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2}};
  }
  // A rectangle of `size` centred across the parent, hanging `top` below its top.
  static constexpr UiPlacement Hanging(float top, Engine::Vector2 size) {
    return {{0.5f, 1}, {0.5f, 1}, {-size.x / 2, Inward(top) - size.y}, {size.x / 2, Inward(top)}};
  }

  // The same placement moved by (x, y).
  constexpr UiPlacement Moved(Engine::Vector2 by) const {
    return {anchorMin, anchorMax, {offsetMin.x + by.x, offsetMin.y + by.y}, {offsetMax.x + by.x, offsetMax.y + by.y}};
  }
  // Sets the anchors, then the offsets.
  void ApplyTo(Engine::UI::RectTransform& rect) const;

 private:
  // An inset as an offset from the far edge: 0 - x rather than -x, so that no inset of 0 becomes
  // a negative zero.
  static constexpr float Inward(float inset) { return 0 - inset; }
};

}  // namespace QuarnHalvane::UI
