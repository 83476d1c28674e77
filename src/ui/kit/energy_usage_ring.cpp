/*
 * Draws a share as a segmented ring: SetUsage stores the share and marks the mesh dirty, and the
 * rebuild clears the old vertices before Draw appends new ones.
 */
#include "ui/kit/energy_usage_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QuarnHalvane::UI {

using Engine::Vector2;

void EnergyUsageRing::SetUsage(float value, Engine::Color tint) {
  // NaN is caught first because clamping would let it through; infinities clamp to 0 or 1.
  fraction = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  SetColor(tint);
  SetVerticesDirty();
}

void EnergyUsageRing::Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, float fraction, Engine::Color color) {
  const Vector2 centre = rect.Center();
  const float outer = std::min(rect.width, rect.height) / 2;
  // A rectangle under 10 units across gives inner radius 0, a filled disc.
  const float inner = std::max(0.0f, outer - Thickness);
  auto at = [&](double degrees, float radius) {
    const double radians = degrees * std::numbers::pi / 180;
    return Vector2{centre.x + radius * static_cast<float>(std::cos(radians)),
                   centre.y + radius * static_cast<float>(std::sin(radians))};
  };
  for (int i = 0; i < Segments; ++i) {
    // Angles fall from 90, hence clockwise. The 3.6 is 360 / Segments, so the two must change
    // together.
    const double from = 90 - 3.6 * i, to = 90 - 3.6 * (i + 1);
    const Engine::Color tint = Filled(i, fraction) ? color : Track;
    // Segments share no vertices, as colour is stored per vertex.
    const auto start = static_cast<uint32_t>(vertices.VertexCount());
    for (Vector2 corner : {at(from, outer), at(to, outer), at(to, inner), at(from, inner)})
      vertices.AddVert({corner, tint, {0, 0}});
    vertices.AddTriangle(start, start + 1, start + 2);
    vertices.AddTriangle(start + 2, start + 3, start);
  }
}

void EnergyUsageRing::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void EnergyUsageRing::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  Draw(vertices, GetPixelAdjustedRect(), fraction, GetColor());
}

}  // namespace QuarnHalvane::UI
