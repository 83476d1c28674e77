/*
 * Decides frame by frame whether a waiting sign is shown and draws it as one mesh. Tick keeps the
 * start of the wait and the start of the showing, where a negative value means none, and derives
 * from them the enabled state and a phase from 0 to 1. It then marks the mesh dirty, and
 * OnPopulateMesh turns the phase into sand levels and a turning angle, with Pen mapping unit
 * coordinates to the rectangle. Times given to Tick must therefore not be negative.
 */
#include "ui/hud/widgets/network_hourglass.h"

#include <algorithm>
#include <cmath>

namespace QuarnHalvane::UI {

namespace {

constexpr Engine::Color PlateColor{0.025f, 0.055f, 0.085f, 0.94f};
constexpr Engine::Color FrameColor{0.49f, 0.61f, 0.67f, 0.8f};
constexpr Engine::Color Sand{0.95f, 0.74f, 0.34f, 1};
constexpr Engine::Color GlassColor{0.66f, 0.85f, 0.90f, 0.95f};
constexpr float Pi = 3.14159265358979f;

// Draws in unit coordinates of the rectangle; points after the frame turn about its centre.
struct Pen {
  Engine::UI::VertexHelper& vertices;
  Engine::Rect rect;
  float angle = 0;

  void Point(Engine::Vector2 p, Engine::Color tint) {
    if (angle != 0) {
      const float c = std::cos(angle), s = std::sin(angle);
      const Engine::Vector2 d{p.x - 0.5f, p.y - 0.5f};
      p = {0.5f + d.x * c - d.y * s, 0.5f + d.x * s + d.y * c};
    }
    vertices.AddVert({{rect.x + p.x * rect.width, rect.y + p.y * rect.height}, tint, {0, 0}});
  }
  void Triangle(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, Engine::Color tint) {
    // Indices start at the current vertex count, so a triangle can follow whatever is already in
    // the mesh. No vertex is shared: each triangle adds three.
    const auto first = static_cast<uint32_t>(vertices.VertexCount());
    Point(a, tint);
    Point(b, tint);
    Point(c, tint);
    vertices.AddTriangle(first, first + 1, first + 2);
  }
  void Quad(float x0, float y0, float x1, float y1, Engine::Color tint) {
    Triangle({x0, y0}, {x0, y1}, {x1, y1}, tint);
    Triangle({x0, y0}, {x1, y1}, {x1, y0}, tint);
  }
  void Line(float x0, float y0, float x1, float y1, float width, Engine::Color tint) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0) return;
    // Half the width at right angles to the line: a horizontal line of width 0.025 reaches 0.0125
    // to either side.
    const Engine::Vector2 n{-dy / length * width / 2, dx / length * width / 2};
    const Engine::Vector2 p0{x0, y0}, p1{x1, y1};
    Triangle(p0 + n, p1 + n, p1 - n, tint);
    Triangle(p0 + n, p1 - n, p0 - n, tint);
  }
};

}  // namespace

void NetworkHourglass::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
  SetEnabled(false);
}

void NetworkHourglass::Tick(bool waiting, bool immediate, double now) {
  SetRaycastTarget(false);
  if (waiting) {
    if (waitingSince < 0) waitingSince = now;
    if (shownSince < 0 && (now - waitingSince >= ReadDelay || immediate)) shownSince = now;
  } else {
    waitingSince = -1;
    // The minimum counts from the first showing, not from the end of the wait: shown at 0 and done
    // at 0.05, the sign goes at 0.45, while after a wait of 3 s it goes on the first idle tick. A
    // new wait before that leaves shownSince alone, so the phase runs on.
    if (shownSince >= 0 && now - shownSince >= MinimumDisplay) shownSince = -1;
  }
  SetEnabled(shownSince >= 0);
  if (shownSince >= 0) {
    double elapsed = std::fmod(now - shownSince, Cycle);
    // fmod keeps the sign of its first argument, so a time before shownSince would give a negative
    // phase.
    if (elapsed < 0) elapsed += Cycle;
    phase = std::clamp(elapsed, 0.0, Cycle) / Cycle;
    SetVerticesDirty();
  }
}

void NetworkHourglass::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  Pen pen{vertices, GetPixelAdjustedRect()};
  pen.Quad(0.02f, 0.02f, 0.98f, 0.98f, PlateColor);
  pen.Line(0.06f, 0.04f, 0.94f, 0.04f, 0.025f, FrameColor);
  pen.Line(0.06f, 0.96f, 0.94f, 0.96f, 0.025f, FrameColor);
  pen.Line(0.04f, 0.06f, 0.04f, 0.94f, 0.025f, FrameColor);
  pen.Line(0.96f, 0.06f, 0.96f, 0.94f, 0.025f, FrameColor);

  const float p = static_cast<float>(phase);
  // The sand runs during the first 80% of the cycle (1.44 s), as `a` goes from 0 to 1; the turn
  // takes the rest, as `f` does the same.
  const float a = std::clamp(p / 0.8f, 0.0f, 1.0f);
  const float f = std::clamp((p - 0.8f) / 0.2f, 0.0f, 1.0f);
  // Eases in and out of a half turn: at phase 0.9, f is 0.5 and the factor 0.75 - 0.25 = 0.5,
  // which is 90 degrees. Set only after the plate and frame, which must stay still.
  pen.angle = (3 * f * f - 2 * f * f * f) * Pi;

  pen.Quad(0.22f, 0.80f, 0.78f, 0.87f, Sand);
  pen.Quad(0.22f, 0.13f, 0.78f, 0.20f, Sand);
  const float glass[8][4] = {{0.28f, 0.79f, 0.30f, 0.66f}, {0.30f, 0.66f, 0.48f, 0.50f}, {0.72f, 0.79f, 0.70f, 0.66f},
                             {0.70f, 0.66f, 0.52f, 0.50f}, {0.48f, 0.50f, 0.30f, 0.34f}, {0.30f, 0.34f, 0.28f, 0.21f},
                             {0.52f, 0.50f, 0.70f, 0.34f}, {0.70f, 0.34f, 0.72f, 0.21f}};
  for (const auto& g : glass) pen.Line(g[0], g[1], g[2], g[3], 0.035f, GlassColor);
  // The upper sand sinks from 0.72 to 0.55 and narrows towards its fixed tip at 0.53, while the
  // heap below grows from a peak of 0.25 to 0.42.
  const float w = 0.17f - 0.145f * a, y = 0.72f - 0.17f * a;
  pen.Triangle({0.5f - w, y}, {0.5f + w, y}, {0.5f, 0.53f}, Sand);
  const float v = 0.04f + 0.15f * a;
  pen.Triangle({0.5f - v, 0.23f}, {0.5f + v, 0.23f}, {0.5f, 0.25f + 0.17f * a}, Sand);
  pen.Line(0.5f, 0.48f, 0.5f, 0.34f, 0.025f, Sand);
}

}  // namespace QuarnHalvane::UI
