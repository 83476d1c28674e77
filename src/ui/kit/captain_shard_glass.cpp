/*
 * Draws a cracked glass overlay on a captain's portrait as one mesh: four faint facets, then 43
 * crack segments, each broken into three pieces of three stacked lines. AddTo and AddToPortraitOf
 * put the overlay on a child stretched over the image. When the mesh is populated, Fit first finds
 * the part of the rect the picture really covers, and Build then scales the fixed crack pattern to
 * it. Build relies on the facets taking the first 12 vertices, because its cached triangle list
 * starts right after them.
 */
#include "ui/kit/captain_shard_glass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/text/rounding.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

namespace {

// Rounds a channel to the nearest of 256 steps, with ties going to the even one: 0.5 gives 127.5,
// then 128, so 128/255. Values outside 0 to 1 are clamped first.
float EightBit(float channel) {
  return static_cast<float>(Engine::RoundHalfToEven(std::clamp(channel, 0.0f, 1.0f) * 255.0)) / 255.0f;
}

Color EightBit(Color color) { return {EightBit(color.r), EightBit(color.g), EightBit(color.b), EightBit(color.a)}; }

// The unit normal of b − a; zero for a segment of no length, so that it draws nothing wide.
Vector2 NormalOf(Vector2 a, Vector2 b) {
  // The direction turned a quarter and divided by its length: from (0, 0) to (3, 4) this gives
  // (-0.8, 0.6).
  const Vector2 n{-(b.y - a.y), b.x - a.x};
  const float length = std::sqrt(n.x * n.x + n.y * n.y);
  return length > 0 ? n / length : Vector2{0, 0};
}

// Four corners clipped to the rect, already in vertex colour; triangles (0, 1, 2) and (0, 2, 3).
void AddLine(Engine::UI::VertexHelper& vertices, Rect rect, Vector2 a, Vector2 b, Vector2 half, Color tint) {
  Engine::UI::UIMesh& mesh = vertices.Mesh();
  const auto start = static_cast<uint32_t>(mesh.vertices.size());
  const float x0 = rect.x, x1 = rect.x + rect.width, y0 = rect.y, y1 = rect.y + rect.height;
  const auto clip = [&](Vector2 p) { return Vector2{std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)}; };
  mesh.vertices.push_back({clip(a - half), tint, {0, 0}});
  mesh.vertices.push_back({clip(a + half), tint, {0, 0}});
  mesh.vertices.push_back({clip(b + half), tint, {0, 0}});
  mesh.vertices.push_back({clip(b - half), tint, {0, 0}});
  const uint32_t corners[6] = {start, start + 1, start + 2, start, start + 2, start + 3};
  mesh.indices.insert(mesh.indices.end(), corners, corners + 6);
}

// The fixed line colours, rounded once.
Color Groove() {
  static const Color groove = EightBit(Color{0.015f, 0.025f, 0.035f, 0.6f});
  return groove;
}
Color Edge() {
  static const Color edge = EightBit(Color{0.58f, 0.72f, 0.78f, 0.4f});
  return edge;
}
// The tint is fixed and cached, but the alpha differs per call, so it is rounded here each time.
Color Core(float alpha) {
  static const Color white = EightBit(Color{0.9f, 0.96f, 1, 0});
  Color core = white;
  core.a = EightBit(alpha);
  return core;
}

// Build's own path: the mesh's size is fixed, so vertices are written in place and the triangle
// list, the same for every glass, is copied whole.
void Emit(Engine::UI::UIVertex*& out, Rect rect, Vector2 a, Vector2 b, Vector2 half, Color tint) {
  // Writes four vertices and moves out past them. The caller must have made room beforehand, and
  // the corner order must match the one in AddLine for the shared triangle pattern to fit.
  const float x0 = rect.x, x1 = rect.x + rect.width, y0 = rect.y, y1 = rect.y + rect.height;
  const auto clip = [&](Vector2 p) { return Vector2{std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)}; };
  *out++ = {clip(a - half), tint, {0, 0}};
  *out++ = {clip(a + half), tint, {0, 0}};
  *out++ = {clip(b + half), tint, {0, 0}};
  *out++ = {clip(b - half), tint, {0, 0}};
}

// Writes 12 vertices: a dark groove, a light edge shifted right, then a thin core on top, in that
// drawing order. At scale and weight 1 the widths are 2.2, 1.2 and 0.53. The numbers repeat those
// in Fracture, so a change belongs in both.
void EmitFracture(Engine::UI::UIVertex*& out, Rect rect, Vector2 a, Vector2 b, float scale, float weight, float glint) {
  const Vector2 n = NormalOf(a, b);
  const float thick = scale * weight;
  Emit(out, rect, a, b, n * (2.2f * thick * 0.5f), Groove());
  const Vector2 right{0.65f * scale, 0};
  Emit(out, rect, a + right, b + right, n * (1.2f * thick * 0.5f), Edge());
  Emit(out, rect, a, b, n * (0.53f * thick * 0.5f), Core(weight * glint));
}

// Three corners as fractions of the rect, with the alpha for the outer two (low) and for b (high).
struct FacetRow {
  Vector2 a, b, c;
  float low, high;
};

constexpr FacetRow Facets[] = {
    {{0.43f, 0.40f}, {0.49f, 0.80f}, {0.35f, 1.00f}, 0.035f, 0.10f},
    {{0.43f, 0.40f}, {1.00f, 0.59f}, {0.81f, 0.41f}, 0.015f, 0.10f},
    {{0.43f, 0.40f}, {0.33f, 0.00f}, {0.05f, 0.00f}, 0.015f, 0.075f},
    {{0.23f, 0.43f}, {0.13f, 0.67f}, {0.00f, 0.77f}, 0.02f, 0.085f},
};

}  // namespace

// Points are fractions of the rect, and most lines meet at or branch from the centre at (0.43,
// 0.40). The order matters: Build gives the first MainCracks lines the main weight and the rest
// the cross weight.
const std::array<std::vector<Vector2>, 18>& CaptainShardGlass::Cracks() {
  static const std::array<std::vector<Vector2>, 18> cracks{{
      {{0.43f, 0.40f}, {0.48f, 0.53f}, {0.55f, 0.67f}, {0.49f, 0.80f}, {0.35f, 1.00f}},
      {{0.55f, 0.67f}, {0.70f, 0.82f}, {0.83f, 1.00f}},
      {{0.49f, 0.80f}, {0.27f, 0.88f}, {0.14f, 1.00f}},
      {{0.43f, 0.40f}, {0.23f, 0.43f}, {0.11f, 0.51f}, {0.00f, 0.55f}},
      {{0.23f, 0.43f}, {0.12f, 0.34f}, {0.00f, 0.29f}},
      {{0.43f, 0.40f}, {0.63f, 0.45f}, {0.78f, 0.51f}, {1.00f, 0.59f}},
      {{0.78f, 0.51f}, {0.89f, 0.66f}, {1.00f, 0.70f}},
      {{0.63f, 0.45f}, {0.81f, 0.41f}, {1.00f, 0.43f}},
      {{0.43f, 0.40f}, {0.54f, 0.28f}, {0.73f, 0.17f}, {1.00f, 0.08f}},
      {{0.54f, 0.28f}, {0.58f, 0.13f}, {0.52f, 0.00f}},
      {{0.43f, 0.40f}, {0.29f, 0.23f}, {0.20f, 0.10f}, {0.05f, 0.00f}},
      {{0.29f, 0.23f}, {0.09f, 0.19f}, {0.00f, 0.12f}},
      {{0.43f, 0.40f}, {0.40f, 0.19f}, {0.33f, 0.00f}},
      {{0.00f, 0.77f}, {0.13f, 0.67f}, {0.22f, 0.58f}, {0.23f, 0.43f}},
      {{0.13f, 0.67f}, {0.09f, 0.84f}, {0.16f, 1.00f}},
      {{0.22f, 0.58f}, {0.36f, 0.61f}, {0.48f, 0.53f}},
      {{0.54f, 0.28f}, {0.65f, 0.31f}, {0.81f, 0.41f}},
      {{0.29f, 0.23f}, {0.35f, 0.30f}, {0.43f, 0.40f}},
  }};
  return cracks;
}

// Returns null without a sprite, as there is no picture to cover. Each successful call adds
// another layer; the check for an existing one is in AddToPortraitOf.
CaptainShardGlass* CaptainShardGlass::AddTo(Engine::UI::Image* image) {
  if (!image || !image->GetSprite()) return nullptr;
  return &Attach(*image);
}

CaptainShardGlass* CaptainShardGlass::AddTo(Engine::UI::RawImage* image) {
  if (!image || image->Texture() == Engine::NoTexture) return nullptr;
  return &Attach(*image);
}

CaptainShardGlass* CaptainShardGlass::AddToPortraitOf(Engine::UI::RectTransform& area) {
  Engine::GameObject* child = area.GetGameObject().FindChild("Portrait");
  auto* image = child ? child->GetComponent<Engine::UI::Image>() : nullptr;
  if (!image) return nullptr;
  // Makes repeated calls harmless: the glass already there is returned, and no second layer is
  // stacked on it.
  if (Engine::GameObject* laid = child->FindChild("ShardGlass")) return laid->GetComponent<CaptainShardGlass>();
  return AddTo(image);
}

CaptainShardGlass& CaptainShardGlass::Attach(Engine::UI::Graphic& graphic) {
  Engine::UI::RectTransform& rect = UiBuilder::Create("ShardGlass", *graphic.GetRectTransform());
  // Anchors at the corners with zero offsets make the glass follow the graphic's rect when that is
  // resized.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  auto* glass = rect.GetGameObject().AddComponent<CaptainShardGlass>();
  glass->SetPortrait(&graphic);
  return *glass;
}

void CaptainShardGlass::SetPortrait(Engine::UI::Graphic* value) {
  portrait = value;
  // The mesh depends on the portrait's shape, so a new portrait needs a rebuild.
  SetVerticesDirty();
}

void CaptainShardGlass::Awake() {
  Graphic::Awake();
  // The glass lies over the portrait, so it must not catch taps meant for what is below.
  SetRaycastTarget(false);
}

// Narrows the rect to the picture when the image keeps its aspect; a RawImage or a null portrait
// gets the rect back unchanged. A 50 by 100 sprite in a 200 by 100 rect is drawn 50 wide, and a
// pivot of 0.5 moves x by 75.
Rect CaptainShardGlass::Fit(Rect rect, const Engine::UI::Graphic* portrait) {
  const auto* image = dynamic_cast<const Engine::UI::Image*>(portrait);
  const Engine::Sprite* sprite = image ? image->GetSprite().get() : nullptr;
  if (!sprite || !image->PreserveAspect()) return rect;
  // A sprite with no picture leaves nothing visible to cover.
  if (!(sprite->rect.width > 0) || !(sprite->rect.height > 0)) return {rect.x, rect.y, 0, 0};
  const float aspect = sprite->rect.width / sprite->rect.height;
  const Vector2 pivot = image->GetRectTransform() ? image->GetRectTransform()->Pivot() : Vector2{0.5f, 0.5f};
  if (rect.height > 0 && rect.width / rect.height > aspect) {
    const float width = rect.height * aspect;
    rect.x += (rect.width - width) * pivot.x;
    rect.width = width;
  } else {
    const float height = rect.width / aspect;
    rect.y += (rect.height - height) * pivot.y;
    rect.height = height;
  }
  return rect;
}

size_t CaptainShardGlass::VertexCount() {
  static const size_t count = [] {
    size_t segments = 0;
    for (const auto& line : Cracks()) segments += line.size() - 1;
    // Four facets of 3 vertices, plus 43 segments with 3 pieces of 3 lines of 4 vertices: 12 +
    // 1548 = 1560. It must agree with what Build writes, since Build sizes its buffer from this.
    return 4 * 3 + segments * 3 * 3 * 4;
  }();
  return count;
}

// Line widths grow with the portrait within limits: 180 wide gives 1, 90 would give 0.5 but stays
// at 0.65, and 360 stops at 1.8.
float CaptainShardGlass::ScaleFor(float width) { return std::clamp(width / 180, 0.65f, 1.8f); }

Vector2 CaptainShardGlass::Point(Rect rect, Vector2 p) {
  return {rect.x + rect.width * p.x, rect.y + rect.height * p.y};
}

Vector2 CaptainShardGlass::Clip(Rect rect, Vector2 p) {
  return {std::clamp(p.x, rect.x, rect.x + rect.width), std::clamp(p.y, rect.y, rect.y + rect.height)};
}

// The corner b gets the higher alpha and a lighter tint than the other two, so the triangle fades
// from b towards the opposite side.
void CaptainShardGlass::Facet(Engine::UI::VertexHelper& vertices, Rect rect, Vector2 a, Vector2 b, Vector2 c,
                              float lowAlpha, float highAlpha) {
  const auto start = static_cast<uint32_t>(vertices.VertexCount());
  const Color low = EightBit(Color{0.66f, 0.86f, 1, lowAlpha});
  vertices.AddVert({Point(rect, a), low, {0, 0}});
  vertices.AddVert({Point(rect, b), EightBit(Color{0.88f, 0.97f, 1, highAlpha}), {0, 0}});
  vertices.AddVert({Point(rect, c), low, {0, 0}});
  vertices.AddTriangle(start, start + 1, start + 2);
}

void CaptainShardGlass::Line(Engine::UI::VertexHelper& vertices, Rect rect, Vector2 a, Vector2 b, float width,
                             Color color) {
  AddLine(vertices, rect, a, b, NormalOf(a, b) * (width * 0.5f), EightBit(color));
}

// Appends vertices and indices to any mesh, unlike EmitFracture, which fills prepared space.
void CaptainShardGlass::Fracture(Engine::UI::VertexHelper& vertices, Rect rect, Vector2 a, Vector2 b, float scale,
                                 float weight, float glint) {
  // The three lines run the same way, so they share one normal.
  const Vector2 n = NormalOf(a, b);
  const float thick = scale * weight;
  AddLine(vertices, rect, a, b, n * (2.2f * thick * 0.5f), Groove());
  const Vector2 right{0.65f * scale, 0};
  AddLine(vertices, rect, a + right, b + right, n * (1.2f * thick * 0.5f), Edge());
  AddLine(vertices, rect, a, b, n * (0.53f * thick * 0.5f), Core(weight * glint));
}

void CaptainShardGlass::Build(Engine::UI::VertexHelper& vertices, Rect fitted) {
  vertices.Clear();
  // Written as a negated comparison so that NaN sizes are turned away along with those below 1.
  // The mesh is already cleared, so nothing is drawn.
  if (!(fitted.width >= 1) || !(fitted.height >= 1)) return;
  for (const FacetRow& facet : Facets) Facet(vertices, fitted, facet.a, facet.b, facet.c, facet.low, facet.high);
  Engine::UI::UIMesh& mesh = vertices.Mesh();
  const size_t facetVertices = mesh.vertices.size();
  // Built once, because the indices don't depend on the rect. There are 387 lines of six indices,
  // numbered from vertex 12, which holds as long as the mesh was cleared and the four facets came
  // first.
  static const std::vector<uint32_t> lineIndices = [] {
    std::vector<uint32_t> indices;
    const auto lines = static_cast<uint32_t>((VertexCount() - 12) / 4);
    for (uint32_t k = 0; k < lines; ++k) {
      const uint32_t start = 12 + 4 * k;
      indices.insert(indices.end(), {start, start + 1, start + 2, start, start + 2, start + 3});
    }
    return indices;
  }();
  mesh.vertices.resize(VertexCount());
  mesh.indices.insert(mesh.indices.end(), lineIndices.begin(), lineIndices.end());
  // Taken after the resize, which may move the storage and would leave an earlier pointer
  // dangling.
  Engine::UI::UIVertex* out = mesh.vertices.data() + facetVertices;
  const float scale = ScaleFor(fitted.width);
  const auto& cracks = Cracks();
  for (size_t line = 0; line < cracks.size(); ++line) {
    const float weight = line < MainCracks ? MainWeight : CrossWeight;
    const std::vector<Vector2>& points = cracks[line];
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      const Vector2 a = Point(fitted, points[k]), b = Point(fitted, points[k + 1]);
      const Vector2 n = NormalOf(a, b);
      // Two bends on opposite sides make a straight segment jagged. From (0, 0) to (100, 0) at
      // scale 1, p1 is (36, 0.8) and p2 is (71, -0.45).
      const Vector2 p1 = a + (b - a) * 0.36f + n * (0.8f * scale);
      const Vector2 p2 = a + (b - a) * 0.71f - n * (0.45f * scale);
      // The pieces share their end points, so the crack stays joined; the differing glint changes
      // only the core's alpha and makes the light uneven along it.
      EmitFracture(out, fitted, a, p1, scale, weight, 0.70f);
      EmitFracture(out, fitted, p1, p2, scale, weight, 0.45f);
      EmitFracture(out, fitted, p2, b, scale, weight, 0.58f);
    }
  }
}

void CaptainShardGlass::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  // Cleared before the checks, so a portrait that is gone or a rect under one unit leaves an empty
  // mesh and no old glass.
  vertices.Clear();
  const Engine::UI::Graphic* covered = portrait.Get();
  if (!covered) return;
  const Rect rect = GetPixelAdjustedRect();
  if (!(rect.width >= 1) || !(rect.height >= 1)) return;
  Build(vertices, Fit(rect, covered));
}

}  // namespace QuarnHalvane::UI
