/*
 * Draws its rectangle as one quad with one colour on the two bottom corners and another on the two
 * top ones, and interpolation blends between them.
 */
#include "ui/screens/launch/launch_scrim_195.h"

namespace QuarnHalvane::UI {

void LaunchScrim195::SetLow(Engine::Color value) {
  low = value;
  // The colours are stored in the vertices, so a change needs the mesh rebuilt.
  SetVerticesDirty();
}

void LaunchScrim195::SetHigh(Engine::Color value) {
  high = value;
  SetVerticesDirty();
}

void LaunchScrim195::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  const Engine::Rect r = GetPixelAdjustedRect();
  vertices.AddVert({{r.x, r.y}, low, {0, 0}});
  vertices.AddVert({{r.x, r.y + r.height}, high, {0, 1}});
  vertices.AddVert({{r.x + r.width, r.y + r.height}, high, {1, 1}});
  vertices.AddVert({{r.x + r.width, r.y}, low, {1, 0}});
  vertices.AddTriangle(0, 1, 2);
  vertices.AddTriangle(2, 3, 0);
}

}  // namespace QuarnHalvane::UI
