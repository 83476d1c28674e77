/*
 * Turns progress values, state flags and node positions into flat coloured meshes, and keeps the
 * hub square with its nodes on a circle. Rings, arcs, borders and links all come down to
 * ResearchLines::Line, which appends one quad per stroke to the helper. Setters of the graphics
 * store their value and mark the vertices dirty; OnPopulateMesh later clears the helper and draws
 * again from the stored state. The static Draw functions only append and take their input as
 * arguments, so they also work without a live graphic. What moves with time or with other nodes is
 * polled in LateUpdate.
 */
#include "ui/kit/research_graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/lumora_skin.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::UI::VertexHelper;

namespace {

constexpr double Pi = std::numbers::pi;

// The angle is in radians from 3 o'clock and grows counterclockwise, as y points up here;
// clockwise callers subtract from Pi / 2.
Vector2 OnCircle(Vector2 c, float radius, double angle) {
  return {c.x + radius * static_cast<float>(std::cos(angle)), c.y + radius * static_cast<float>(std::sin(angle))};
}

double UnscaledNow() { return Engine::Runtime::Current().Time().UnscaledTime(); }

}  // namespace

void ResearchLines::Line(VertexHelper& vh, Vector2 a, Vector2 b, float width, Color colour) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Written as a negation so that a NaN length returns too; the division below needs a length
  // above zero.
  if (!(length > 0)) return;
  // Half the width, at right angles to the stroke. From (0, 0) to (10, 0) at width 2, n is (0, 1)
  // and the corners are (0, -1), (0, 1), (10, 1), (10, -1).
  const Vector2 n{-dy / length * width / 2, dx / length * width / 2};
  // Taken before the corners are added, so the triangle indices stay right when the helper already
  // holds other strokes.
  const auto start = static_cast<uint32_t>(vh.VertexCount());
  for (Vector2 corner : {Vector2{a.x - n.x, a.y - n.y}, Vector2{a.x + n.x, a.y + n.y}, Vector2{b.x + n.x, b.y + n.y},
                         Vector2{b.x - n.x, b.y - n.y}})
    vh.AddVert({corner, colour, {0, 0}});
  vh.AddTriangle(start, start + 1, start + 2);
  vh.AddTriangle(start, start + 2, start + 3);
}

void ResearchLines::Ring(VertexHelper& vh, Vector2 c, float radius, float width, Color colour) {
  for (int i = 0; i < 64; ++i)
    Line(vh, OnCircle(c, radius, i * Pi / 32), OnCircle(c, radius, (i + 1) * Pi / 32), width, colour);
}

void ResearchLines::Arc(VertexHelper& vh, Vector2 c, float radius, float width, Color tint, float portion) {
  // The portion measured in strokes, kept fractional: 0.5 gives 40 and 40 strokes, 0.25625 gives
  // 20.5 and 21 strokes. The portion is not capped here, so a value above 1 would go round again;
  // callers limit it.
  const double a = static_cast<double>(portion) * 80;
  const int n = static_cast<int>(std::ceil(a));
  // Zero and negative portions round up to at most 0 and draw nothing.
  if (!(n >= 1)) return;
  const double step = 2 * Pi / 80;
  // Stroke i runs from step i to step i + 1, but the end is held to a, so the last of 21 strokes
  // stops at 20.5 steps.
  for (int i = 0; i < n; ++i)
    Line(vh, OnCircle(c, radius, Pi / 2 - i * step), OnCircle(c, radius, Pi / 2 - std::min<double>(i + 1, a) * step),
         width, tint);
}

void ResearchLines::Border(VertexHelper& vh, Rect r, float k, float w, Color c) {
  const float x = r.x, y = r.y, W = r.width, H = r.height;
  // Counterclockwise from the left end of the bottom edge; the modulo below joins the eighth point
  // back to the first.
  const Vector2 points[] = {{x + k, y},         {x + W - k, y}, {x + W, y + k}, {x + W, y + H - k},
                            {x + W - k, y + H}, {x + k, y + H}, {x, y + H - k}, {x, y + k}};
  for (int i = 0; i < 8; ++i) Line(vh, points[i], points[(i + 1) % 8], w, c);
}

// Index 1 gives 90 - 51.43 = 38.57 degrees, hence (0.7815, 0.7245). Draw scales the result by the
// rectangle and ResearchHubLayout::Place uses it as an anchor, so spokes and nodes share this one
// formula.
Vector2 ResearchConstellationGraphic::BranchPoint(int index) {
  const double theta = Pi / 2 - index * 2 * Pi / 7;
  return {static_cast<float>(0.5 + 0.36 * std::cos(theta)), static_cast<float>(0.5 + 0.36 * std::sin(theta))};
}

void ResearchConstellationGraphic::Draw(VertexHelper& vh, Rect rect, bool orbOnly, Color tint) {
  const Vector2 c = rect.Center();
  float radius = 22;
  if (orbOnly) {
    // The same 0.36 as in BranchPoint, so on a square the lone orb's main ring has the radius on
    // which the branches would sit.
    radius = std::min(rect.width, rect.height) * 0.36f;
  } else {
    for (int i = 0; i < Branches; ++i) {
      const Vector2 f = BranchPoint(i);
      ResearchLines::Line(vh, c, {rect.x + rect.width * f.x, rect.y + rect.height * f.y}, 1, SpokeColour);
    }
  }
  ResearchLines::Ring(vh, c, radius, 2, HudFrame::Alpha(tint, 0.85f));
  ResearchLines::Ring(vh, c, radius + 4, 1, HudFrame::Alpha(tint, 0.22f));
  ResearchLines::Ring(vh, c, radius + 8, 1, HudFrame::Alpha(tint, 0.22f));
  for (int i = 0; i < 6; ++i)
    ResearchLines::Line(vh, c, OnCircle(c, 0.8f * radius, i * Pi / 3), 1, HudFrame::Alpha(tint, 0.4f));
  ResearchLines::Ring(vh, c, 0.45f * radius, 2, tint);
}

void ResearchConstellationGraphic::SetOrbOnly(bool value) {
  orbOnly = value;
  SetVerticesDirty();
}

void ResearchConstellationGraphic::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void ResearchConstellationGraphic::OnPopulateMesh(VertexHelper& vertices) {
  vertices.Clear();
  Draw(vertices, GetPixelAdjustedRect(), orbOnly, GetColor());
}

void ResearchHubLayout::SetNode(int branch, Engine::UI::RectTransform* node) {
  // A branch outside 0 to 6 is ignored, which keeps the array access in range.
  if (branch < 0 || branch >= ResearchConstellationGraphic::Branches) return;
  nodes[branch] = node;
  // The next pass places the new node even at the same width.
  lastWidth = -1;
}

// Runs every frame from LateUpdate, so it must return early when nothing changed: the width is the
// only input compared, and SetNode resets lastWidth to force a pass.
void ResearchHubLayout::Place() {
  Engine::UI::RectTransform* rect = GetRectTransform();
  if (!rect) return;
  const float w = rect->Rect().width;
  // A hub without a width yet is left alone and lastWidth is kept, so the first real width still
  // triggers a pass. The tolerance stops tiny width changes from asking for a new layout each
  // time.
  if (w <= 0 || std::abs(w - lastWidth) < 0.1f) return;
  lastWidth = w;
  auto* element = GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  // The height is requested through the layout element rather than set on the rectangle; a width
  // of 340 asks for a height of 340.
  element->SetMinHeight(w);
  element->SetPreferredHeight(w);
  for (int i = 0; i < ResearchConstellationGraphic::Branches; ++i) {
    Engine::UI::RectTransform* node = nodes[i].Get();
    if (!node) continue;
    const Vector2 at = ResearchConstellationGraphic::BranchPoint(i);
    // Both anchors on one point make the size delta the node's full size, and with a centred pivot
    // and zero offset the node's middle sits exactly on the branch point.
    node->SetAnchorMin(at);
    node->SetAnchorMax(at);
    node->SetPivot({0.5f, 0.5f});
    node->SetAnchoredPosition({0, 0});
    node->SetSizeDelta({NodeShare * w, NodeShare * w});
  }
  Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void ResearchCircleGraphic::SetProgress(float value) {
  progress = value;
  SetVerticesDirty();
}

void ResearchCircleGraphic::Draw(VertexHelper& vh, Rect rect, float progress, Color tint) {
  const Vector2 c = rect.Center();
  const float r = std::min(rect.width, rect.height) * 0.5f - 2;
  // The fan's indices count from this vertex, so it must be read before the centre is added.
  const auto centre = static_cast<uint32_t>(vh.VertexCount());
  vh.AddVert({c, Centre, {0, 0}});
  const Color dark{0.02f, 0.035f, 0.06f, 1};
  // The dark colour moved 9% towards the tint; a red of 1 gives 0.02 + 0.98 * 0.09 = 0.1082.
  const Color rim{dark.r + (tint.r - dark.r) * 0.09f, dark.g + (tint.g - dark.g) * 0.09f,
                  dark.b + (tint.b - dark.b) * 0.09f, 0.97f};
  // One vertex more than there are steps: the 81st repeats the first position, so the last
  // triangle can use centre + i + 1 without wrapping round.
  for (int i = 0; i <= RimSteps; ++i) vh.AddVert({OnCircle(c, r, i * 2 * Pi / RimSteps), rim, {0, 0}});
  for (uint32_t i = 1; i <= RimSteps; ++i) vh.AddTriangle(centre, centre + i, centre + i + 1);
  ResearchLines::Arc(vh, c, r, 1.4f, HudFrame::Alpha(tint, 0.85f), 1);
  ResearchLines::Arc(vh, c, r - 4, 0.7f, HudFrame::Alpha(tint, 0.23f), 1);
  ResearchLines::Arc(vh, c, r + 1, 4, HudFrame::Alpha(tint, 0.07f), 1);
  // Drawn last, over the faint full track of the same radius. Progress is stored unclamped, so the
  // cap at 1 is applied here.
  if (progress > 0) ResearchLines::Arc(vh, c, r - 4, 2.1f, tint, std::min(progress, 1.0f));
}

bool ResearchCircleGraphic::Raycast(Vector2 screenPoint) const {
  // The base test comes first and can only be narrowed by the circle below.
  if (!Graphic::Raycast(screenPoint)) return false;
  const Engine::UI::RectTransform* rect = GetRectTransform();
  const std::optional<Vector2> local = rect ? rect->ScreenToLocalPoint(screenPoint) : std::nullopt;
  if (!local) return false;
  const Rect own = rect->Rect();
  // The rectangle's centre, not the local origin, which differs from it when the pivot is not in
  // the middle.
  const Vector2 c = own.Center();
  const float radius = std::min(own.width, own.height) / 2;
  const float dx = local->x - c.x, dy = local->y - c.y;
  // Squares are compared, so no root is needed, and a point on the edge counts. In a 100 by 100
  // node an offset of (35, 35) gives 2450 against 2500 and hits.
  return dx * dx + dy * dy <= radius * radius;
}

void ResearchCircleGraphic::OnPopulateMesh(VertexHelper& vertices) {
  vertices.Clear();
  Draw(vertices, GetPixelAdjustedRect(), progress, GetColor());
}

void ResearchNodeAccent::SetFlags(State value) {
  state = value;
  SetVerticesDirty();
}

float ResearchNodeAccent::AlphaAt(const State& state, double time) {
  // Must stay first, as it overrides the flags that would otherwise pulse.
  if (state.dormant) return DormantAlpha;
  // Swings between 0.40 and 0.84, once in about 3.14 seconds. A milestone alone does not pulse.
  if (state.active || state.available || state.capstone) return static_cast<float>(0.62 + 0.22 * std::sin(2 * time));
  return StillAlpha;
}

void ResearchNodeAccent::Draw(VertexHelper& vh, Rect rect, const State& state, Color tint, double time) {
  ResearchLines::Border(vh, rect, 7, 1.2f, HudFrame::Alpha(tint, AlphaAt(state, time)));
  if (state.milestone || state.capstone) {
    // The parameter itself is replaced, so for these nodes the light below follows the inner
    // border's top edge.
    rect = {rect.x + 5, rect.y + 5, rect.width - 10, rect.height - 10};
    ResearchLines::Border(vh, rect, 7, 1, HudFrame::Alpha(tint, AlphaAt(state, time)));
  }
  if (state.active) {
    // The fractional part of the sweeps done so far, from 0 up to but not including 1; one sweep
    // takes about 5.6 seconds.
    const double t = time * 0.18 - std::floor(time * 0.18);
    const float x = rect.x + rect.width * static_cast<float>(t);
    const float top = rect.y + rect.height;
    ResearchLines::Line(vh, {x - 10, top}, {x + 10, top}, 3, Color::White());
  }
}

void ResearchNodeAccent::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void ResearchNodeAccent::LateUpdate() {
  if (!Animated()) return;
  const double now = UnscaledNow();
  if (now < nextFrame) return;
  // Limits redraws to about ten a second. The drawing reads the clock itself, so a late redraw
  // still shows the right phase.
  nextFrame = now + 0.1;
  SetVerticesDirty();
}

void ResearchNodeAccent::OnPopulateMesh(VertexHelper& vertices) {
  vertices.Clear();
  Draw(vertices, GetPixelAdjustedRect(), state, GetColor(), UnscaledNow());
}

void ResearchLinksGraphic::SetEdges(std::vector<Edge> value) {
  edges = std::move(value);
  // An empty record differs from the next placement taken, so LateUpdate redraws once more after
  // the frame's nodes have been placed.
  placed.clear();
  SetVerticesDirty();
}

std::array<Vector2, 6> ResearchLinksGraphic::Route(Vector2 f, Vector2 t, float rail) {
  // Down 10 from the start, across to the rail, along it to 12 above the target, across, then down
  // into it.
  return {f, Vector2{f.x, f.y - 10}, Vector2{rail, f.y - 10}, Vector2{rail, t.y + 12}, Vector2{t.x, t.y + 12}, t};
}

void ResearchLinksGraphic::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

std::vector<float> ResearchLinksGraphic::Placement() const {
  std::vector<float> at;
  if (const Engine::UI::RectTransform* own = GetRectTransform()) {
    // The links' own rectangle counts too, since the rails and the local end points depend on it.
    const Rect r = own->WorldRect();
    at.insert(at.end(), {r.x, r.y, r.width, r.height});
  }
  for (const Edge& edge : edges)
    for (const Engine::UI::RectTransform* node : {edge.from.Get(), edge.to.Get()}) {
      // A node that is gone adds no numbers, so the list gets shorter, compares unequal and causes
      // a redraw without its links.
      if (!node) continue;
      const Rect r = node->WorldRect();
      at.insert(at.end(), {r.x, r.y, r.width, r.height});
    }
  return at;
}

void ResearchLinksGraphic::LateUpdate() {
  std::vector<float> now = Placement();
  if (now == placed) return;
  placed = std::move(now);
  SetVerticesDirty();
}

void ResearchLinksGraphic::OnPopulateMesh(VertexHelper& vertices) {
  vertices.Clear();
  const Engine::UI::RectTransform* own = GetRectTransform();
  if (!own) return;
  const Rect area = own->Rect();
  const float middle = area.x + area.width / 2;
  for (const Edge& edge : edges) {
    const Engine::UI::RectTransform* from = edge.from.Get();
    const Engine::UI::RectTransform* to = edge.to.Get();
    if (!from || !to) continue;
    const auto fromCorners = from->GetWorldCorners();
    const auto toCorners = to->GetWorldCorners();
    // Bottom edge: lower-left and lower-right; top edge: upper-left and upper-right.
    const std::optional<Vector2> f =
        own->WorldToLocalPoint({(fromCorners[0].x + fromCorners[3].x) / 2, (fromCorners[0].y + fromCorners[3].y) / 2});
    const std::optional<Vector2> t =
        own->WorldToLocalPoint({(toCorners[1].x + toCorners[2].x) / 2, (toCorners[1].y + toCorners[2].y) / 2});
    if (!f || !t) continue;
    // The start node alone picks the side, and one exactly in the middle takes the right rail. The
    // rail lies 4 inside the area.
    const float rail = f->x < middle ? area.x + 4 : area.x + area.width - 4;
    const std::array<Vector2, 6> route = Route(*f, *t, rail);
    const Color colour = HudFrame::Alpha(GetColor(), edge.met ? MetAlpha : UnmetAlpha);
    for (size_t leg = 0; leg + 1 < route.size(); ++leg) {
      const Vector2 a = route[leg], b = route[leg + 1];
      if (edge.met) {
        ResearchLines::Line(vertices, a, b, 1.4f, colour);
        continue;
      }
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float length = std::sqrt(dx * dx + dy * dy);
      if (!(length > 0)) continue;
      // Dashes of 4 with gaps of 5, starting afresh on each leg. A leg of 10 gets 0 to 4 and 9 to
      // 10, the last one cut at the leg's end.
      for (float s = 0; s < length; s += 9) {
        const float e = std::min(s + 4, length);
        ResearchLines::Line(vertices, {a.x + dx * s / length, a.y + dy * s / length},
                            {a.x + dx * e / length, a.y + dy * e / length}, 1, colour);
      }
    }
  }
}

}  // namespace QuarnHalvane::UI
