/*
 * Builds the frame's mesh from a rectangle and a time. Each late update and each arrow change
 * marks the vertices dirty; the rebuild then reaches OnPopulateMesh, which passes the adjusted
 * rectangle, the arrow flag and the unscaled clock to Draw. Draw reads no instance state, so equal
 * arguments give equal meshes.
 */
#include "ui/kit/tutorial_target_graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace QuarnHalvane::UI {

using Engine::Vector2;

void TutorialTargetGraphic::SetArrow(bool value) {
  arrow = value;
  SetVerticesDirty();
}

float TutorialTargetGraphic::Pulse(double t) { return static_cast<float>(0.7 + 0.3 * std::sin(4 * t)); }

void TutorialTargetGraphic::Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, bool arrow, double t) {
  const Engine::Color colour{Tint.r, Tint.g, Tint.b, Pulse(t)};
  const float arm = std::min(0.3f * rect.height, ArmLength);
  auto quad = [&](float x, float y, float width, float height) {
    // Taken before the corners are added, so the indices stay right whatever the helper already
    // holds.
    const auto start = static_cast<uint32_t>(vertices.VertexCount());
    for (Vector2 corner :
         {Vector2{x, y}, Vector2{x, y + height}, Vector2{x + width, y + height}, Vector2{x + width, y}})
      vertices.AddVert({corner, colour, {0, 0}});
    vertices.AddTriangle(start, start + 1, start + 2);
    vertices.AddTriangle(start + 2, start + 3, start);
  };
  const float left = rect.x, right = rect.x + rect.width, bottom = rect.y, top = rect.y + rect.height;
  // Quads 0 to 3 are the horizontal arms and 4 to 7 the vertical ones, each set running bottom
  // left, bottom right, top left, top right.
  for (float y : {bottom, top - Thickness}) {
    quad(left, y, arm, Thickness);
    quad(right - arm, y, arm, Thickness);
  }
  for (float y : {bottom, top - arm}) {
    quad(left, y, Thickness, arm);
    quad(right - Thickness, y, Thickness, arm);
  }
  if (!arrow) return;
  // The arrow sits on the graphic's own centre line, which its pivot may move off the rectangle's.
  const float tip = top + 13 + 3 * static_cast<float>(std::sin(4 * t));
  // With top at 39 and t = 0, tip is 52: the point lies at 43 and the base at 54. The sine moves
  // both by up to 3, so the point stays 1 to 7 units above the frame.
  const auto start = static_cast<uint32_t>(vertices.VertexCount());
  for (Vector2 corner : {Vector2{0, tip - 9}, Vector2{-10, tip + 2}, Vector2{10, tip + 2}})
    vertices.AddVert({corner, colour, {0, 0}});
  vertices.AddTriangle(start, start + 1, start + 2);
}

void TutorialTargetGraphic::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void TutorialTargetGraphic::LateUpdate() { SetVerticesDirty(); }

void TutorialTargetGraphic::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  // Draw only appends, so earlier geometry has to go first.
  vertices.Clear();
  Draw(vertices, GetPixelAdjustedRect(), arrow, Engine::Runtime::Current().Time().UnscaledTime());
}

}  // namespace QuarnHalvane::UI
