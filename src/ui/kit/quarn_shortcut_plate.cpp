/*
 * Draws a small translucent plate with two cut corners, a thin border, two highlights and a gold
 * glint. OnPopulateMesh clears the mesh and hands the current rectangle to Draw, which appends the
 * parts from back to front. Sizes are fixed in local units and do not grow with the rectangle.
 */
#include "ui/kit/quarn_shortcut_plate.h"

#include "engine/ui/rect_transform.h"
#include "ui/kit/lumora_skin.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

// Runs clockwise from the top left. The top right and bottom left corners are cut by 6 units; the
// other two are softened over 3 units with one point between.
std::array<Vector2, QuarnShortcutPlate::OutlinePoints> QuarnShortcutPlate::Outline(Rect r) {
  const float x0 = r.XMin(), x1 = r.XMax(), y0 = r.YMin(), y1 = r.YMax();
  return {Vector2{x0 + 3, y1}, {x1 - 6, y1}, {x1, y1 - 6}, {x1, y0 + 3}, {x1 - 1, y0 + 1},
          {x1 - 3, y0},        {x0 + 6, y0}, {x0, y0 + 6}, {x0, y1 - 3}, {x0 + 1, y1 - 1}};
}

void QuarnShortcutPlate::Draw(Engine::UI::VertexHelper& vertices, Rect r) {
  // Smaller plates have no room for the fixed details: the top highlight alone reaches 13 units in
  // from the left.
  if (r.width < 16 || r.height < 16) return;
  const auto outline = Outline(r);
  const Vector2 uv{0.5f, 0.5f};

  const auto centre = static_cast<uint32_t>(vertices.VertexCount());
  // This is the outline's gradient at half height, for example 0.025 + 0.055 × 0.5 = 0.0525 for
  // red.
  vertices.AddVert({r.Center(), {0.0525f, 0.11f, 0.16f, 0.52f}, uv});
  for (const Vector2& point : outline) {
    const float f = (point.y - r.YMin()) / r.height;
    vertices.AddVert({point, {0.025f + 0.055f * f, 0.06f + 0.1f * f, 0.1f + 0.12f * f, 0.6f - 0.16f * f}, uv});
  }
  for (uint32_t i = 0; i < OutlinePoints; ++i)
    vertices.AddTriangle(centre, centre + 1 + i, centre + 1 + (i + 1) % OutlinePoints);

  const Color border{0.6f, 0.76f, 0.83f, 0.27f};
  for (int i = 0; i < OutlinePoints; ++i)
    HudFrame::Line(vertices, outline[i], outline[(i + 1) % OutlinePoints], 0.65f, border);

  HudFrame::Line(vertices, {r.XMin() + 4, r.YMax() - 0.5f}, {r.XMin() + 13, r.YMax() - 0.5f}, 0.9f,
                 {0.72f, 0.87f, 0.91f, 0.64f});
  HudFrame::Line(vertices, {r.XMax() - 12, r.YMin() + 0.5f}, {r.XMax() - 4, r.YMin() + 0.5f}, 0.8f,
                 {0.46f, 0.73f, 0.83f, 0.46f});

  const float cx = r.Center().x, top = r.YMax();
  const Color gold{0.98f, 0.79f, 0.43f, 0.78f};
  // A kite hanging 4 units down from the top edge, split into two triangles that share its first
  // vertex.
  const auto glint = static_cast<uint32_t>(vertices.VertexCount());
  vertices.AddVert({{cx, top}, gold, uv});
  vertices.AddVert({{cx + 1.8f, top - 1.6f}, gold, uv});
  vertices.AddVert({{cx, top - 4}, gold, uv});
  vertices.AddVert({{cx - 1.8f, top - 1.6f}, gold, uv});
  vertices.AddTriangle(glint, glint + 1, glint + 2);
  vertices.AddTriangle(glint, glint + 2, glint + 3);
}

void QuarnShortcutPlate::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void QuarnShortcutPlate::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  if (const Engine::UI::RectTransform* rect = GetRectTransform()) Draw(vertices, rect->Rect());
}

}  // namespace QuarnHalvane::UI
