/*
 * Rebuilds the chevron mesh from the map's markers on each late frame. For a marker whose march
 * qualifies, both route ends are projected into the layer's space, the stretch of route near the
 * view is cut out, and chevrons are stepped along it at a fixed spacing. Each chevron is two
 * strokes that meet at its tip. The crawl comes from the unscaled clock, so no position is stored
 * between frames.
 */
#include "ui/screens/world/world_march_arrows.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_march_presentation.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::UI::VertexHelper;

namespace {

constexpr std::string_view IncomingTag = "pvp:incoming:";
// The chevron's arms reach this far back along the route and out to each side.
constexpr float ArmBack = 4;
constexpr float ArmOut = 3;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A quad StrokeWidth wide from a to b.
void Stroke(VertexHelper& out, Vector2 a, Vector2 b, Color color) {
  const Vector2 along = b - a;
  const float length = std::sqrt(Dot(along, along));
  // Written so that a NaN length returns as well, before the division by it.
  if (!(length > 0)) return;
  const Vector2 m = Vector2{-along.y, along.x} * (WorldMarchArrows::StrokeWidth / 2 / length);
  // Triangle indices count from the start of the whole mesh, so the base is taken before this
  // stroke's corners are added.
  const auto first = static_cast<uint32_t>(out.VertexCount());
  out.AddVert({a - m, color, {0, 0}});
  out.AddVert({a + m, color, {0, 0}});
  out.AddVert({b + m, color, {0, 0}});
  out.AddVert({b - m, color, {0, 0}});
  out.AddTriangle(first, first + 1, first + 2);
  out.AddTriangle(first, first + 2, first + 3);
}

Color ColourOf(const WorldAtlasGraphic::Marker& marker, const WorldMarchPresentation& march) {
  // The tag is tested ahead of the phase, so an incoming march keeps its colour even while
  // returning.
  if (std::string_view(marker.Tag).starts_with(IncomingTag)) return WorldMarchArrows::Incoming;
  if (march.Phase == WorldMarchPresentation::Returning) return WorldMarchArrows::Homeward;
  return WorldMarchArrows::Onward;
}

}  // namespace

void WorldMarchArrows::SetView(WorldAtlasGraphic* value) {
  view = value;
  SetVerticesDirty();
}

void WorldMarchArrows::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void WorldMarchArrows::LateUpdate() { SetVerticesDirty(); }

void WorldMarchArrows::OnPopulateMesh(VertexHelper& vertices) {
  // Cleared before the early return, so that losing the view empties the mesh.
  vertices.Clear();
  const WorldAtlasGraphic* map = view.Get();
  const Engine::UI::RectTransform* own = GetRectTransform();
  if (!map || !map->Scene() || !own || !map->GetRectTransform()) return;
  const Rect r = own->Rect();
  const Vector2 c = r.Center();
  const float diagonal = std::sqrt(r.width * r.width + r.height * r.height);
  // The layer lies over the view: the view's points shift by the two rects' corners.
  const Vector2 shift = r.Min() - map->GetRectTransform()->Rect().Min();
  // Reduced in double, before narrowing to float, to stay exact after long uptimes. It wraps every
  // 18 / 9 = 2 seconds, when each chevron stands where the next one stood.
  const double crawled = std::fmod(Crawl * GetRuntime().Time().UnscaledTime(), static_cast<double>(Spacing));
  // No more chevrons fit along a route than the lengths it is drawn over allow.
  const int mostChevrons = static_cast<int>(std::ceil(2 * diagonal / Spacing)) + 2;

  int routes = 0;
  for (const WorldAtlasGraphic::MarkerRef& marker : map->Markers) {
    if (routes >= MostRoutes) break;
    if (!marker || !marker->March) continue;
    const WorldMarchPresentation& march = *marker->March;
    if (!march.Travelling() || !map->Visible(*marker) || !(march.Own || marker == map->Highlighted)) continue;
    const Vector2 a = map->MapPoint(march.From.x, march.From.y) + shift;
    const Vector2 b = map->MapPoint(march.To.x, march.To.y) + shift;
    const Vector2 route = b - a;
    const float length = std::sqrt(Dot(route, route));
    if (!Finite(a) || !Finite(b) || !std::isfinite(length) || length < ShortestRoute) continue;
    // Counted only after the checks above, so skipped markers take none of the 16 places.
    ++routes;

    const Color colour = ColourOf(*marker, march);
    const Vector2 u = route / length;
    const Vector2 n{-u.y, u.x};
    const float s = march.Moving() ? static_cast<float>(crawled) : 0;
    // No point of the rect is further than half a diagonal from its centre, so starting a full
    // diagonal before the centre's projection misses nothing visible.
    const float g = std::max(ShortestRoute, Dot(u, c - a) - diagonal);
    const float e = std::min(length, 2 * diagonal + g);
    // Rounding to a multiple of the spacing ties the chevrons to the route's start rather than to
    // the view's edge. With g at 4, the first stands at 18 plus the crawl.
    float t = std::ceil(g / Spacing) * Spacing + s;
    for (int drawn = 0; t < e && drawn < mostChevrons; ++drawn, t += Spacing) {
      const Vector2 tip = a + u * t;
      if (!(tip.x >= r.XMin() && tip.x < r.XMax() && tip.y >= r.YMin() && tip.y < r.YMax())) continue;
      Stroke(vertices, tip - u * ArmBack + n * ArmOut, tip, colour);
      Stroke(vertices, tip, tip - u * ArmBack - n * ArmOut, colour);
    }
  }
}

}  // namespace QuarnHalvane::UI
