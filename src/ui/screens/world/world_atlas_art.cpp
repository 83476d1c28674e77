/*
 * Builds one textured mesh that mirrors a WorldAtlasGraphic: ground decorations first, then marker
 * sprites, so that markers are painted over the ground. SetView binds the view, Update compares
 * its centre, zoom and revision with the last ones seen and marks the vertices dirty on a change,
 * and OnPopulateMesh rebuilds the whole mesh. The rebuild also fetches the sheet and passes each
 * candidate through SpriteQuad, which either culls it or yields corners and texture coordinates.
 */
#include "ui/screens/world/world_atlas_art.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/sprite_mesh.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/kit_resources.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

using namespace std::string_view_literals;

namespace {

constexpr int QuarterTurns = 4;
constexpr int ScatteredDecorations = 100;
// Indices from ScatteredDecorations upward pick these points, so j = 102 is {340, 490}. With the
// quarter turns there are (100 + 3) × 4 = 412 candidates.
constexpr Vector2 LandmarkDecorations[] = {{80, 60}, {420, 65}, {340, 490}};
// How far outside the rect a decoration may stand and still be drawn, and how near a marker
// keeps it away.
constexpr float DecorationReach = 45;
constexpr float DecorationClearance = 12;
constexpr Color HqSiteTint{1, 1, 1, 0.65f};
constexpr float TintShare = 0.32f;

// The point depends on j and turns alone, so a decoration keeps its place between rebuilds. For j
// = 1 it is (197 + 17, 353 + 19) = (214, 372), and one turn moves it to (WorldSize - 372, 214).
Vector2 DecorationPoint(int j, int turns) {
  Vector2 p = j < ScatteredDecorations
                  ? Vector2{static_cast<float>((197 * j) % 463 + 17), static_cast<float>((353 * j) % 461 + 19)}
                  : LandmarkDecorations[j - ScatteredDecorations];
  for (int q = 0; q < turns; ++q) p = {WorldAtlasGraphic::WorldSize - p.y, p.x};
  return p;
}

float MinimumSpriteSize(const std::string& kind) {
  if (kind == "centre"sv) return 32;
  if (kind == "fortress"sv || kind == "signal"sv) return 21;
  return 10;
}

// Resources and npcs move from white towards their own colour by TintShare, alpha included: a red
// of 0.5 becomes 1 - 0.5 × 0.32 = 0.84. Other kinds ignore the marker's colour.
Color SpriteTint(const WorldAtlasGraphic::Marker& marker) {
  if (marker.Kind == "hq-site"sv) return HqSiteTint;
  if (marker.Kind == "resource"sv || marker.Kind == "npc"sv) {
    const Color white = Color::White();
    const Color c = marker.Color;
    return {white.r + (c.r - white.r) * TintShare, white.g + (c.g - white.g) * TintShare,
            white.b + (c.b - white.b) * TintShare, white.a + (c.a - white.a) * TintShare};
  }
  return Color::White();
}

void AddQuad(Engine::UI::VertexHelper& out, const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
             Color tint) {
  // Must be read before the vertices are added: the triangles index into the whole mesh, not into
  // this quad.
  const auto first = static_cast<uint32_t>(out.VertexCount());
  for (int i = 0; i < 4; ++i) out.AddVert({corners[i], tint, uvs[i]});
  out.AddTriangle(first, first + 1, first + 2);
  out.AddTriangle(first, first + 2, first + 3);
}

}  // namespace

WorldAtlasGraphic* WorldAtlasArt::View() const { return view.Get(); }

void WorldAtlasArt::SetView(WorldAtlasGraphic* value) {
  view = value;
  lastRevision = -1;
  SetVerticesDirty();
}

const Engine::Sprite* WorldAtlasArt::Sheet() {
  if (!atlasAsked) {
    // Set before the load and kept when it yields null, so a missing sheet is not asked for again
    // on every rebuild.
    atlasAsked = true;
    atlas = KitResources::Load(SheetPath);
  }
  return atlas.get();
}

// Does not load anything: the answer is NoTexture until a rebuild has fetched the sheet.
Engine::TextureId WorldAtlasArt::MainTexture() const { return atlas ? atlas->texture : Engine::NoTexture; }

bool WorldAtlasArt::SpriteQuad(int index, float size, Vector2 point, const Rect& rect, std::array<Vector2, 4>& corners,
                               std::array<Vector2, 4>& uvs) {
  // !(size > 0) also refuses NaN, which size <= 0 would let through. On every false return corners
  // and uvs keep their former contents.
  if (!(size > 0) || !std::isfinite(size) || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  const Rect& r = Regions[static_cast<size_t>(std::clamp(index, 0, SpriteCount - 1))];
  const float height = size * r.height / r.width;
  const float left = point.x - size / 2;
  const float bottom = point.y - 0.23f * height;
  // The comparisons are strict, so a quad that just touches an edge is kept, and one partly inside
  // is kept whole, not clipped.
  if (left > rect.XMax() || left + size < rect.XMin() || bottom > rect.YMax() || bottom + height < rect.YMin())
    return false;
  corners = {Vector2{left, bottom}, {left, bottom + height}, {left + size, bottom + height}, {left + size, bottom}};
  const float u0 = r.x / SheetSize;
  const float u1 = (r.x + r.width) / SheetSize;
  // Regions are measured downwards but v grows upwards, hence the flip. The uvs must follow the
  // order of the corners: bottom left, top left, top right, bottom right.
  const float v0 = 1 - (r.y + r.height) / SheetSize;
  const float v1 = 1 - r.y / SheetSize;
  uvs = {Vector2{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  return true;
}

void WorldAtlasArt::Update() {
  Graphic::Update();
  const WorldAtlasGraphic* mirrored = view.Get();
  if (!mirrored) return;
  if (mirrored->Centre() == lastCentre && mirrored->Zoom() == lastZoom &&
      mirrored->PresentationRevision() == lastRevision)
    return;
  lastCentre = mirrored->Centre();
  lastZoom = mirrored->Zoom();
  lastRevision = mirrored->PresentationRevision();
  SetVerticesDirty();
}

void WorldAtlasArt::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  // Cleared before the early return, so losing the view leaves an empty mesh. Sheet() is tested
  // last and so is not asked for without a view.
  vertices.Clear();
  const WorldAtlasGraphic* shown = view.Get();
  const Engine::UI::RectTransform* own = GetRectTransform();
  if (!shown || !own || !Sheet()) return;
  const Rect rect = own->Rect();
  // The layer is stretched over the view: the view's points, moved into the layer's space.
  const Engine::UI::RectTransform* viewRect = shown->GetRectTransform();
  const Vector2 shift = rect.Center() - (viewRect ? viewRect->Rect().Center() : rect.Center());
  const float scale = shown->MapScale();
  std::array<Vector2, 4> corners;
  std::array<Vector2, 4> uvs;

  if (shown->Zoom() >= DecorationZoom) {
    const Rect reach(rect.x - DecorationReach, rect.y - DecorationReach, rect.width + 2 * DecorationReach,
                     rect.height + 2 * DecorationReach);
    const float clearance = DecorationClearance * DecorationClearance;
    for (int q = 0; q < QuarterTurns; ++q)
      for (int j = 0; j < ScatteredDecorations + static_cast<int>(std::size(LandmarkDecorations)); ++j) {
        const Vector2 world = DecorationPoint(j, q);
        const Vector2 at = shown->MapPoint(world.x, world.y) + shift;
        if (!reach.Contains(at)) continue;
        // Distances are in world units, so clearance does not vary with zoom. Markers that are
        // filtered out or have no sprite still keep decorations away; only the two site kinds do
        // not.
        const bool crowded = std::any_of(shown->Markers.begin(), shown->Markers.end(), [&](const auto& marker) {
          if (!marker || marker->Kind == "site"sv || marker->Kind == "hq-site"sv) return false;
          const Vector2 d = marker->PresentedPosition() - world;
          return d.x * d.x + d.y * d.y < clearance;
        });
        if (crowded) continue;
        const bool scattered = j < ScatteredDecorations;
        const int sprite = scattered ? (j % 7 == 0 ? 13 : 12) : 14;
        const float size = std::clamp((scattered ? 9.0f : 12.0f) * scale, 4.0f, 45.0f);
        if (SpriteQuad(sprite, size, at, rect, corners, uvs)) AddQuad(vertices, corners, uvs, Color::White());
      }
  }

  for (const auto& marker : shown->Markers) {
    if (!marker || marker->SpriteIndex < 0 || !shown->Visible(*marker)) continue;
    // The width follows the map scale between the kind's minimum and 125; a fortress that works
    // out at 8 is drawn 21 wide.
    const float size = std::clamp(scale * marker->WorldSize * 1.8f, MinimumSpriteSize(marker->Kind), 125.0f);
    if (SpriteQuad(marker->SpriteIndex, size, shown->MarkerPoint(*marker) + shift, rect, corners, uvs))
      AddQuad(vertices, corners, uvs, SpriteTint(*marker));
  }
}

}  // namespace QuarnHalvane::UI
