/*
 * Draws faint elliptical outlines as meshes of short quads. OnPopulateMesh clears the mesh and
 * hands Draw the pixel-adjusted rectangle and the colour; Draw is static and only appends, so it
 * also works on a bare VertexHelper. The rectangle's height only places the centre, while both
 * radii follow from its width.
 */
#include "ui/kit/resource_facility_stage.h"

#include <cmath>
#include <numbers>

namespace QuarnHalvane::UI {

using Engine::Vector2;

void ResourceFacilityStage::Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, Engine::Color color) {
  const Vector2 centre{rect.Center().x, rect.YMin() + 0.26f * rect.height};
  constexpr float HalfWidth = 0.55f;
  for (int i = 0; i < Rings; ++i) {
    const float rx = rect.width * (0.39f - 0.045f * static_cast<float>(i));
    const float ry = rx / 4;
    // The colour's own alpha is dropped; the rings get 0.24, 0.185 and 0.13.
    const Engine::Color tint{color.r, color.g, color.b, 0.24f - 0.055f * static_cast<float>(i)};
    auto at = [&](int j) {
      // 64 steps of pi/32 make a full turn, so the last stroke's end, at(64), meets at(0) and
      // closes the ring.
      const double angle = j * std::numbers::pi / 32;
      return Vector2{centre.x + rx * static_cast<float>(std::cos(angle)),
                     centre.y + ry * static_cast<float>(std::sin(angle))};
    };
    for (int j = 0; j < Strokes; ++j) {
      const Vector2 a = at(j), b = at(j + 1);
      const Vector2 along = b - a;
      const float length = std::sqrt(along.x * along.x + along.y * along.y);
      // A rectangle without width gives strokes of length zero, which would divide by zero below;
      // the negated test drops NaN as well.
      if (!(length > 0)) continue;
      const Vector2 normal{-along.y / length * HalfWidth, along.x / length * HalfWidth};
      const auto start = static_cast<uint32_t>(vertices.VertexCount());
      for (Vector2 corner : {a - normal, a + normal, b + normal, b - normal}) vertices.AddVert({corner, tint, {0, 0}});
      vertices.AddTriangle(start, start + 1, start + 2);
      vertices.AddTriangle(start + 2, start + 3, start);
    }
  }
}

void ResourceFacilityStage::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void ResourceFacilityStage::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  Draw(vertices, GetPixelAdjustedRect(), GetColor());
}

}  // namespace QuarnHalvane::UI
