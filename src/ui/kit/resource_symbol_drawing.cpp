/*
 * Fills a glyph as a triangle fan: the rectangle's centre goes in first, the outline's points
 * follow, and each triangle joins the centre to two neighbouring points.
 */
#include "ui/kit/resource_symbol_drawing.h"

#include <span>

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;

// Outline points as fractions of the width and height, from the centre, clockwise from the top.
constexpr Vector2 DropOutline[] = {{0.0f, 0.5f},  {0.32f, 0.04f},   {0.35f, -0.22f},  {0.21f, -0.43f},
                                   {0.0f, -0.5f}, {-0.21f, -0.43f}, {-0.35f, -0.22f}, {-0.32f, 0.04f}};
constexpr Vector2 DiamondOutline[] = {{0.0f, 0.5f}, {0.4f, 0.0f}, {0.0f, -0.5f}, {-0.4f, 0.0f}};

}  // namespace

void ResourceSymbolDrawing::PopulateMesh(SymbolMesh& mesh, Engine::Rect rect, Engine::Color color) const {
  mesh.Clear();
  // The two arrays differ in length, so spans give them one type and the loop bounds follow from
  // size().
  const std::span<const Vector2> outline =
      water ? std::span<const Vector2>(DropOutline) : std::span<const Vector2>(DiamondOutline);
  const Vector2 centre = rect.Center();
  const uint32_t hub = mesh.Add({centre, color, {}});
  for (const Vector2 offset : outline) mesh.Add({centre + Vector2::Scale(offset, rect.Size()), color, {}});
  const auto count = static_cast<uint32_t>(outline.size());
  // The modulo closes the fan: with the diamond's 4 points, i = 4 gives 4 % 4 + 1 = 1, the first
  // point.
  for (uint32_t i = 1; i <= count; ++i) mesh.AddTriangle(hub, hub + i, hub + i % count + 1);
}

}  // namespace QuarnHalvane::UI
