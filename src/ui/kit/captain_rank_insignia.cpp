/*
 * Draws the insignia as plain coloured triangles. The setters store a value and mark the vertices
 * dirty; OnPopulateMesh then hands the stored state to Build, which lays down the optional crest
 * through Shield and the chevrons through Quad. Nothing is sorted, so the order of the calls is
 * the painting order: crest layers from back to front, then for each chevron its shadow, body and
 * highlight.
 */
#include "ui/kit/captain_rank_insignia.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/text/rounding.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Vector2;

namespace {

// Vertex colours are stored as the toolkit stores them: 8 bits a channel, rounded half to even.
float EightBit(float channel) {
  // Clamping first keeps the result within 0 to 1. A channel of 0.5 becomes 127.5, rounds to the
  // even 128 and is returned as 128 / 255, about 0.502.
  return static_cast<float>(Engine::RoundHalfToEven(std::clamp(channel, 0.0f, 1.0f) * 255.0)) / 255.0f;
}

Color EightBit(Color color) { return {EightBit(color.r), EightBit(color.g), EightBit(color.b), EightBit(color.a)}; }

// The share mixes red, green and blue only; the mixed alpha is replaced by the one given.
Color Towards(Color from, Color to, float share, float alpha) {
  Color mixed = Color::Lerp(from, to, share);
  mixed.a = alpha;
  return mixed;
}

Color Opaque(float r, float g, float b, float alpha) { return {r, g, b, alpha}; }

// Runs clockwise from the upper left, with y up. It must stay convex, because Shield fans
// triangles out from the first point.
constexpr std::array<Vector2, 7> ShieldOutline{
    {{-0.47f, 0.37f}, {-0.32f, 0.48f}, {0.32f, 0.48f}, {0.47f, 0.37f}, {0.42f, -0.30f}, {0, -0.49f}, {-0.42f, -0.30f}}};

}  // namespace

// The value is kept as given and clamped only when drawn, so Count() returns 9 after SetCount(9)
// although five chevrons appear.
void CaptainRankInsignia::SetCount(int value) {
  count = value;
  SetVerticesDirty();
}

void CaptainRankInsignia::SetFilled(int value) {
  filled = value;
  SetVerticesDirty();
}

void CaptainRankInsignia::SetCrest(bool value) {
  crest = value;
  SetVerticesDirty();
}

// The indices start at the current vertex count, so each quad is appended to whatever the mesh
// already holds. Calls here pass the upper edge as a and b, with c below b and d below a.
void CaptainRankInsignia::Quad(Engine::UI::VertexHelper& vertices, Vector2 a, Vector2 b, Vector2 c, Vector2 d,
                               Color top, Color bottom) {
  const auto start = static_cast<uint32_t>(vertices.VertexCount());
  const Color high = EightBit(top), low = EightBit(bottom);
  vertices.AddVert({a, high, {0, 0}});
  vertices.AddVert({b, high, {0, 0}});
  vertices.AddVert({c, low, {0, 0}});
  vertices.AddVert({d, low, {0, 0}});
  vertices.AddTriangle(start, start + 1, start + 2);
  vertices.AddTriangle(start, start + 2, start + 3);
}

void CaptainRankInsignia::Shield(Engine::UI::VertexHelper& vertices, Engine::Rect rect, std::span<const Vector2> points,
                                 float scale, Color low, Color high, float alpha) {
  const auto start = static_cast<uint32_t>(vertices.VertexCount());
  for (const Vector2 p : points) {
    // Shading uses the point before scaling, so layers of any scale run through the same range:
    // the outline's top at 0.48 gives 0.98 and its tip at -0.49 gives 0.01.
    const float t = std::clamp(p.y + 0.5f, 0.0f, 1.0f);
    const Color shade{low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t, low.b + (high.b - low.b) * t, alpha};
    vertices.AddVert(
        {{rect.x + rect.width / 2 + rect.width * p.x * scale, rect.y + rect.height / 2 + rect.height * p.y * scale},
         EightBit(shade),
         {0, 0}});
  }
  // Seven points give five triangles. Adding 2 to k, rather than subtracting it from the unsigned
  // size, makes fewer than three points give none.
  for (uint32_t k = 0; k + 2 < points.size(); ++k) vertices.AddTriangle(start, start + k + 1, start + k + 2);
}

void CaptainRankInsignia::Build(Engine::UI::VertexHelper& vertices, Engine::Rect rect, int count, int filled,
                                bool crest, Color color) {
  vertices.Clear();
  // Written as negated comparisons so that a NaN size is turned away too. The mesh is already
  // cleared by then, so a rectangle this small shows nothing instead of the previous shape.
  if (!(rect.width >= 1) || !(rect.height >= 1)) return;
  const int drawn = std::clamp(count, 1, 5);
  // A count of 3 with 7 filled lights 3. A negative value needs no clamp, since no index falls
  // below it.
  const int lit = std::min(filled, drawn);
  const float alpha = color.a;
  // Each layer is smaller than the one before and leaves a rim of it visible, so the order
  // matters. The alpha of 1 in these colours is not used; Shield takes the separate alpha.
  if (crest) {
    Shield(vertices, rect, ShieldOutline, 1.00f, Opaque(0.02f, 0.035f, 0.05f, 1), Opaque(0.18f, 0.23f, 0.28f, 1),
           alpha);
    Shield(vertices, rect, ShieldOutline, 0.95f, Opaque(0.22f, 0.28f, 0.33f, 1), Opaque(0.76f, 0.83f, 0.87f, 1), alpha);
    Shield(vertices, rect, ShieldOutline, 0.84f, Opaque(0.20f, 0.12f, 0.045f, 1),
           Towards(color, Color::White(), 0.32f, 1), alpha);
    Shield(vertices, rect, ShieldOutline, 0.79f, Opaque(0.025f, 0.045f, 0.065f, 1), Opaque(0.10f, 0.15f, 0.19f, 1),
           alpha);
    // The chevrons are fitted into the inner part of the shield: a 100 × 100 rectangle at the
    // origin leaves x 16 to 84 and y 19 to 83.
    rect = {rect.x + 0.16f * rect.width, rect.y + 0.19f * rect.height, 0.68f * rect.width, 0.64f * rect.height};
  }
  const float w = rect.width, h = rect.height;
  // The height limits a tall column and the width a short one. In a 100 × 100 rectangle five
  // chevrons get min(88, 145) = 88, or 17.6 each, while a single one gets min(88, 29) = 29 and is
  // not stretched.
  const float span = std::min(0.88f * h, 0.29f * w * static_cast<float>(drawn));
  const float s = span / static_cast<float>(drawn);
  const float left = rect.x + 0.05f * w, right = rect.x + 0.95f * w, cx = rect.x + w / 2;
  const float top = rect.y + h / 2 + span / 2;
  const float t = 0.3f * s;
  const Color shadow{0.01f, 0.02f, 0.03f, alpha};
  for (int i = 0; i < drawn; ++i) {
    const float peak = top - static_cast<float>(i) * s;
    // The wings end 0.43 of a step below the peak and the band is 0.3 thick, so the body reaches
    // 0.73 of a step down and stays within its own step.
    const float wing = peak - 0.43f * s;
    Color base, light, shade;
    if (i < lit) {
      base = {color.r, color.g, color.b, alpha};
      light = Towards(color, Color::White(), 0.62f, alpha);
      shade = Towards(color, {0.16f, 0.075f, 0.02f, 1}, 0.62f, alpha);
    } else {
      base = {0.25f, 0.33f, 0.39f, alpha};
      light = {0.45f, 0.54f, 0.59f, alpha};
      shade = {0.09f, 0.14f, 0.18f, alpha};
    }
    // The shadow offset is in the rectangle's units and does not shrink with the chevrons. Its
    // quads come first so that the body covers them.
    const float drop = 1.1f;
    Quad(vertices, {left, wing - drop}, {cx, peak - drop}, {cx, peak - t - drop}, {left, wing - t - drop}, shadow,
         shadow);
    Quad(vertices, {cx, peak - drop}, {right, wing - drop}, {right, wing - t - drop}, {cx, peak - t - drop}, shadow,
         shadow);
    Quad(vertices, {left, wing}, {cx, peak}, {cx, peak - t}, {left, wing - t}, light, base);
    Quad(vertices, {cx, peak}, {right, wing}, {right, wing - t}, {cx, peak - t}, base, shade);
    // A thin strip along the upper edge, a fifth of the band's thickness, painted last so that it
    // lies over the body.
    Quad(vertices, {left, wing}, {cx, peak}, {cx, peak - 0.06f * s}, {left, wing - 0.06f * s}, light, light);
    Quad(vertices, {cx, peak}, {right, wing}, {right, wing - 0.06f * s}, {cx, peak - 0.06f * s}, light, base);
  }
}

void CaptainRankInsignia::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  Build(vertices, GetPixelAdjustedRect(), count, filled, crest, GetColor());
}

}  // namespace QuarnHalvane::UI
