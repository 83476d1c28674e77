/*
 * Draws a schematic of the world into one mesh and turns taps on it back into map points. Each
 * frame a cheap comparison with the mirrored view decides whether the mesh is marked dirty, and
 * the mesh is then filled from scratch, back to front. Shapes are laid out in 0 to 1 coordinates
 * of the rectangle inside the margin, with y up, while map points have y down, so each conversion
 * between them flips y. The tap handler uses the same margin and flip as the painter and must stay
 * in step with it.
 */
#include "ui/screens/world/world_mini_map.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/rect_transform.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

using namespace std::string_view_literals;

namespace {

constexpr float Margin = 2;
constexpr Color Background{0.018f, 0.052f, 0.08f, 0.96f};
constexpr Color RegionFill{0.12f, 0.32f, 0.4f, 0.13f};
constexpr Color RegionEdge{0.35f, 0.64f, 0.71f, 0.38f};
constexpr Color SectorLine{0.42f, 0.69f, 0.77f, 0.12f};
constexpr Color Outline{0.53f, 0.76f, 0.83f, 0.62f};
constexpr Color CentreColour{1, 0.76f, 0.36f, 1};
constexpr Color StrongholdColour{0.85f, 0.68f, 0.38f, 1};
constexpr Color FootprintFill{0.45f, 0.88f, 1, 0.16f};
constexpr Color FootprintEdge{0.63f, 0.91f, 1, 0.95f};
constexpr Color ViewCentre{0.93f, 0.98f, 1, 1};

// Compared against squared limits, which spares the square root.
float SquaredLength(Vector2 v) { return v.x * v.x + v.y * v.y; }

// Shapes in normalised coordinates of the inner rectangle, (0, 0) bottom left.
struct Painter {
  Engine::UI::VertexHelper& out;
  Rect inner;
  // One local unit expressed in normalised coordinates, used as line thickness. A 104 wide
  // rectangle has an inner width of 100, so px is 0.01.
  float px;
  float py;

  Vector2 At(float x, float y) const { return {inner.x + x * inner.width, inner.y + y * inner.height}; }
  // Takes two opposite corners. The index of the first vertex is read before any is added, since
  // the triangles refer to vertices by their place in the whole mesh.
  void Quad(Vector2 a, Vector2 b, Color color) {
    const auto first = static_cast<uint32_t>(out.VertexCount());
    out.AddVert({a, color, {0, 0}});
    out.AddVert({{a.x, b.y}, color, {0, 0}});
    out.AddVert({b, color, {0, 0}});
    out.AddVert({{b.x, a.y}, color, {0, 0}});
    out.AddTriangle(first, first + 1, first + 2);
    out.AddTriangle(first, first + 2, first + 3);
  }
  void Box(float x, float y, float w, float h, Color color) { Quad(At(x, y), At(x + w, y + h), color); }
  // The four strips lie inside the given box, so a frame around the full area does not spill into
  // the margin. Strips overlap at the corners.
  void Border(float x, float y, float w, float h, Color color) {
    Box(x, y, w, py, color);
    Box(x, y + h - py, w, py, color);
    Box(x, y, px, h, color);
    Box(x + w - px, y, px, h, color);
  }
  // A map point (y down) on the schematic; off the world it sits on the edge.
  Vector2 MapAt(Vector2 point) const {
    return At(std::clamp(point.x / WorldAtlasGraphic::WorldSize, 0.0f, 1.0f),
              1 - std::clamp(point.y / WorldAtlasGraphic::WorldSize, 0.0f, 1.0f));
  }
  // The radius is in local units, not normalised ones, so a diamond keeps its shape on a rectangle
  // that is not square. Only its centre is clamped; its tips may reach into the margin.
  void Diamond(Vector2 point, float radius, Color color) {
    const Vector2 p = MapAt(point);
    const auto first = static_cast<uint32_t>(out.VertexCount());
    out.AddVert({{p.x - radius, p.y}, color, {0, 0}});
    out.AddVert({{p.x, p.y + radius}, color, {0, 0}});
    out.AddVert({{p.x + radius, p.y}, color, {0, 0}});
    out.AddVert({{p.x, p.y - radius}, color, {0, 0}});
    out.AddTriangle(first, first + 1, first + 2);
    out.AddTriangle(first, first + 2, first + 3);
  }
};

}  // namespace

void WorldMiniMap::SetView(WorldAtlasGraphic* value) {
  view = value;
  // Back to the initial value, so that the revision remembered from the previous view is not held
  // against the new one.
  lastRevision = -1;
  SetVerticesDirty();
}

void WorldMiniMap::SetExpanded(bool value) {
  if (expanded == value) return;
  expanded = value;
  SetVerticesDirty();
}

bool WorldMiniMap::CheckForChange() {
  const WorldAtlasGraphic* mirrored = view.Get();
  if (!mirrored) return false;
  const Engine::UI::RectTransform* rect = GetRectTransform();
  const Vector2 size = rect ? rect->Rect().Size() : Vector2();
  const Vector2 centre = mirrored->Centre();
  // The limit 1e-10 is on squared lengths, so a move shorter than 0.00001 counts as none. Zoom and
  // revision are compared exactly. All four remembered values are replaced together below, which
  // makes a second call without a change return false.
  if (SquaredLength(centre - lastCentre) < 1e-10f && mirrored->Zoom() == lastZoom &&
      mirrored->PresentationRevision() == lastRevision && SquaredLength(size - lastSize) < 1e-10f)
    return false;
  lastCentre = centre;
  lastZoom = mirrored->Zoom();
  lastRevision = mirrored->PresentationRevision();
  lastSize = size;
  SetVerticesDirty();
  return true;
}

void WorldMiniMap::Update() {
  Graphic::Update();
  CheckForChange();
}

void WorldMiniMap::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  const WorldAtlasGraphic* mirrored = view.Get();
  const Engine::UI::RectTransform* rect = GetRectTransform();
  // The mesh was cleared above, so leaving here or at the size check below shows nothing rather
  // than the last picture.
  if (!mirrored || !rect) return;
  const Rect own = rect->Rect();
  const Rect inner(own.x + Margin, own.y + Margin, own.width - 2 * Margin, own.height - 2 * Margin);
  if (inner.width <= 0 || inner.height <= 0) return;
  Painter paint{vertices, inner, 1 / inner.width, 1 / inner.height};

  paint.Box(0, 0, 1, 1, Background);
  // Nested squares with sides 0.75, 0.5 and 0.25, each centred. The fills are translucent and lie
  // over one another, so the tint builds up towards the middle.
  for (int i = 1; i <= 3; ++i) {
    const float d = 0.125f * static_cast<float>(i);
    paint.Box(d, d, 1 - 2 * d, 1 - 2 * d, RegionFill);
    paint.Border(d, d, 1 - 2 * d, 1 - 2 * d, RegionEdge);
  }
  if (expanded)
    for (int i = 1; i <= 7; ++i) {
      // Lines at the eighths, 0.125 to 0.875; the outer edges are left to the outline.
      const float at = 0.125f * static_cast<float>(i);
      paint.Box(at, 0, paint.px, 1, SectorLine);
      paint.Box(0, at, 1, paint.py, SectorLine);
    }
  paint.Border(0, 0, 1, 1, Outline);

  // Kinds not named here are left out. Strongholds need the expanded form, and the other shapes
  // shrink in the small one.
  for (const WorldAtlasGraphic::MarkerRef& marker : mirrored->Markers) {
    if (!marker) continue;
    const std::string& kind = marker->Kind;
    if (kind == "centre"sv)
      paint.Diamond(marker->Position, expanded ? 4 : 2.1f, CentreColour);
    else if (kind == "test-player"sv || kind == "bot"sv)
      paint.Diamond(marker->Position, expanded ? 2 : 1.15f, marker->Color);
    else if (expanded && (kind == "fortress"sv || kind == "signal"sv))
      paint.Diamond(marker->Position, 2.3f, StrongholdColour);
  }

  // Clamped to the world first, so a view hanging over the edge shows just the part inside. A map
  // range y0 to y1 becomes a box starting at 1 - y1, because y is flipped.
  const Rect footprint = mirrored->GroundFootprint();
  const float x0 = std::clamp(footprint.XMin() / WorldAtlasGraphic::WorldSize, 0.0f, 1.0f);
  const float x1 = std::clamp(footprint.XMax() / WorldAtlasGraphic::WorldSize, 0.0f, 1.0f);
  const float y0 = std::clamp(footprint.YMin() / WorldAtlasGraphic::WorldSize, 0.0f, 1.0f);
  const float y1 = std::clamp(footprint.YMax() / WorldAtlasGraphic::WorldSize, 0.0f, 1.0f);
  // A footprint no more than one unit wide or high would be all border, so it is dropped; the
  // centre diamond below still marks the place.
  if (x1 - x0 > paint.px && y1 - y0 > paint.py) {
    paint.Box(x0, 1 - y1, x1 - x0, y1 - y0, FootprintFill);
    paint.Border(x0, 1 - y1, x1 - x0, y1 - y0, FootprintEdge);
  }
  paint.Diamond(mirrored->Centre(), expanded ? 2.8f : 1.5f, ViewCentre);
}

void WorldMiniMap::OnPointerClick(Engine::UI::PointerEventData& data) {
  if (!Selected) return;
  const Engine::UI::RectTransform* rect = GetRectTransform();
  if (!rect) return;
  const Rect own = rect->Rect();
  // A rectangle no wider than its margins has no inside to point at, and draws nothing.
  if (own.width <= 2 * Margin || own.height <= 2 * Margin) return;
  const std::optional<Vector2> local = rect->ScreenToLocalPoint(data.position);
  if (!local) return;
  // A tap in the margin gives a value below 0 or above 1 and is clamped to the edge. In a 104 wide
  // rectangle, a tap 52 from the left gives (52 - 2) / 100 = 0.5, reported as 499.5. The size
  // check above keeps the divisor positive.
  const float a = (local->x - own.x - Margin) / (own.width - 2 * Margin);
  const float b = (local->y - own.y - Margin) / (own.height - 2 * Margin);
  Selected({std::clamp(a, 0.0f, 1.0f) * 999, (1 - std::clamp(b, 0.0f, 1.0f)) * 999});
}

}  // namespace QuarnHalvane::UI
