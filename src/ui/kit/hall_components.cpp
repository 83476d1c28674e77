/*
 * Builds UI meshes from vertex-coloured triangles and drives a canvas group's fade. Both graphics
 * clear the helper in OnPopulateMesh and redraw from their pixel-adjusted rectangle and colour;
 * their static Draw functions only append, so they also work on a helper that already holds
 * vertices. The fade takes its start time in OnEnable, recomputes its alpha from the elapsed time
 * in Update and disables itself at full alpha.
 */
#include "ui/kit/hall_components.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Vector2;

namespace {

// The points must run around the outline, since the two triangles share the diagonal from point 0
// to point 2. Indices start at the current vertex count, so a quad can join a mesh in progress.
void Quad(Engine::UI::VertexHelper& vertices, const Vector2 (&points)[4], const Color (&colours)[4]) {
  const auto start = static_cast<uint32_t>(vertices.VertexCount());
  for (int i = 0; i < 4; ++i) vertices.AddVert({points[i], colours[i], {0, 0}});
  vertices.AddTriangle(start, start + 1, start + 2);
  vertices.AddTriangle(start, start + 2, start + 3);
}

// Index 0 lies at +x and index 16, a quarter of the 64 segments, at +y; index 64 comes back to the
// start up to rounding.
Vector2 OnEllipse(Vector2 centre, float rx, float ry, int index) {
  const double angle = index * 2 * std::numbers::pi / HallRecruitmentLight::RimSegments;
  return {centre.x + rx * static_cast<float>(std::cos(angle)), centre.y + ry * static_cast<float>(std::sin(angle))};
}

}  // namespace

void HallRecruitmentLight::Line(Engine::UI::VertexHelper& vertices, Vector2 a, Vector2 b, float width, Color tint) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A segment of no length gets a zero normal instead of a division by zero, and its quad has no
  // area.
  const Vector2 n = length > 0 ? Vector2{-dy / length * width / 2, dx / length * width / 2} : Vector2{0, 0};
  Quad(vertices, {{a.x - n.x, a.y - n.y}, {a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}},
       {tint, tint, tint, tint});
}

void HallRecruitmentLight::Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, Color tint) {
  const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;

  const Vector2 glow{x + 0.5f * w, y + 0.45f * h};
  const auto centre = static_cast<uint32_t>(vertices.VertexCount());
  vertices.AddVert({glow, Alpha(tint, 0.28f), {0, 0}});
  // One point more than there are segments: the last repeats the first position, so the fan below
  // closes without wrapping an index.
  for (int i = 0; i <= RimSegments; ++i)
    vertices.AddVert({OnEllipse(glow, 0.63f * w, 0.49f * h, i), Alpha(tint, 0), {0, 0}});
  for (uint32_t i = 0; i < RimSegments; ++i) vertices.AddTriangle(centre, centre + 1 + i, centre + 2 + i);

  const Color foot = Alpha(tint, 0.14f), tip = Alpha(tint, 0);
  for (int i = 1; i <= Beams; ++i) {
    // With i from 1 to 7, eighths leave equal gaps and a free margin at both sides: at width 200
    // the beams stand 25, 50, … 175 from the left.
    const float at = x + w * static_cast<float>(i) / 8;
    const float bottom = y + 0.12f * h, top = y + 0.85f * h;
    Quad(vertices,
         {{at - 0.018f * w, bottom}, {at + 0.018f * w, bottom}, {at + 0.0027f * w, top}, {at - 0.0027f * w, top}},
         {foot, foot, tip, tip});
  }

  const Vector2 floor{x + 0.5f * w, y + 0.16f * h};
  for (int j = 0; j < Rings; ++j) {
    // Outer rings are larger and fainter: x radii of 0.29, 0.35 and 0.41 of the width, with alphas
    // 0.42, 0.32 and 0.22. The stroke width does not scale with the rectangle.
    const float rx = w * (0.29f + 0.06f * static_cast<float>(j));
    const float ry = h * (0.035f + 0.009f * static_cast<float>(j));
    const Color ring = Alpha(tint, 0.42f - 0.1f * static_cast<float>(j));
    for (int k = 0; k < RimSegments; ++k)
      Line(vertices, OnEllipse(floor, rx, ry, k), OnEllipse(floor, rx, ry, k + 1), RingStroke, ring);
  }
}

void HallRecruitmentLight::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  Draw(vertices, GetPixelAdjustedRect(), GetColor());
}

float HallRewardReveal::AlphaAt(double elapsed, double delay) {
  // The clamp holds 0 through the delay and 1 after the fade. With a delay of 0.07, 0.13 s gives t
  // = 0.25 and an alpha of 0.0625 × 2.5 = 0.15625.
  const double t = std::clamp((elapsed - delay) / FadeSeconds, 0.0, 1.0);
  return static_cast<float>(t * t * (3 - 2 * t));
}

void HallRewardReveal::Awake() {
  Engine::GameObject& object = GetGameObject();
  auto* found = object.GetComponent<Engine::UI::CanvasGroup>();
  group = found != nullptr ? found : object.AddComponent<Engine::UI::CanvasGroup>();
}

void HallRewardReveal::OnEnable() {
  // Looks the group up again but adds none; without one the fade still runs its time and only the
  // alpha writes are skipped.
  if (group.Get() == nullptr) group = GetGameObject().GetComponent<Engine::UI::CanvasGroup>();
  started = Engine::Runtime::Current().Time().UnscaledTime();
  // Transparent at once, so a replay does not begin with the alpha left by the last fade.
  if (Engine::UI::CanvasGroup* fading = group.Get()) fading->SetAlpha(0);
}

void HallRewardReveal::Update() {
  const double elapsed = Engine::Runtime::Current().Time().UnscaledTime() - started;
  const float alpha = AlphaAt(elapsed, Delay);
  if (Engine::UI::CanvasGroup* fading = group.Get()) fading->SetAlpha(alpha);
  // The clamp makes t exactly 1 at the end, so this is reached, and only after the full alpha has
  // been written.
  if (alpha >= 1) SetEnabled(false);
}

void ChestGraphic::Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, Color color) {
  // Maps fractions of the rectangle to positions, so the chest stretches with its proportions.
  const auto at = [&](float fx, float fy) { return Vector2{rect.x + rect.width * fx, rect.y + rect.height * fy}; };
  const auto shape = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color colour) {
    Quad(vertices, {a, b, c, d}, {colour, colour, colour, colour});
  };
  // Shapes are appended back to front, the shadow first and the lock light last. Front, side and
  // lid repeat each other's corner fractions to meet without gaps, so a shared corner must change
  // in each of them.
  shape(at(0.10f, 0.17f), at(0.80f, 0.08f), at(0.96f, 0.27f), at(0.25f, 0.39f), {0, 0, 0, 0.3f});
  shape(at(0.12f, 0.28f), at(0.73f, 0.17f), at(0.73f, 0.65f), at(0.12f, 0.76f), {0.14f, 0.24f, 0.33f, 1});
  shape(at(0.73f, 0.17f), at(0.91f, 0.36f), at(0.91f, 0.81f), at(0.73f, 0.65f), {0.07f, 0.14f, 0.20f, 1});
  shape(at(0.12f, 0.76f), at(0.73f, 0.65f), at(0.91f, 0.81f), at(0.30f, 0.93f), {0.39f, 0.53f, 0.64f, 1});
  for (float x : {0.18f, 0.62f}) shape(at(x, 0.28f), at(x + 0.05f, 0.27f), at(x + 0.05f, 0.70f), at(x, 0.71f), color);
  shape(at(0.12f, 0.54f), at(0.73f, 0.43f), at(0.73f, 0.47f), at(0.12f, 0.58f), color);
  shape(at(0.37f, 0.51f), at(0.44f, 0.40f), at(0.53f, 0.50f), at(0.46f, 0.62f), color);
  shape(at(0.41f, 0.51f), at(0.45f, 0.46f), at(0.49f, 0.51f), at(0.46f, 0.57f), {1, 1, 1, 1});
}

void ChestGraphic::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  Draw(vertices, GetPixelAdjustedRect(), GetColor());
}

}  // namespace QuarnHalvane::UI
