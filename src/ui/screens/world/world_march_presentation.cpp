#include "ui/screens/world/world_march_presentation.h"

#include <algorithm>
#include <cmath>

namespace QuarnHalvane::UI {

namespace {

double Finite(double value) { return std::isfinite(value) ? value : 0; }

// A point a shared world sent with a non-finite coordinate keeps the other end's, so that no
// NaN reaches a mesh.
Engine::Vector2 FinitePoint(Engine::Vector2 point, Engine::Vector2 other) {
  const auto axis = [](float value, float fallback) {
    if (std::isfinite(value)) return value;
    return std::isfinite(fallback) ? fallback : 0.0f;
  };
  return {axis(point.x, other.x), axis(point.y, other.y)};
}

}  // namespace

double WorldMarchPresentation::Now() const {
  if (Clock) {
    const double now = Clock();
    if (std::isfinite(now)) return now;
  }
  return Finite(StartsAt);
}

bool WorldMarchPresentation::Travelling() const { return Phase == "outbound" || Phase == "returning"; }

bool WorldMarchPresentation::Moving() const {
  const double now = Now();
  return Travelling() && Finite(MovesAt) <= now && now < Finite(EndsAt);
}

double WorldMarchPresentation::Progress() const {
  const double now = Now();
  const double moves = Finite(MovesAt);
  const double ends = Finite(EndsAt);
  if (now >= ends) return 1;
  return std::clamp((now - moves) / std::max(1.0, ends - moves), 0.0, 1.0);
}

Engine::Vector2 WorldMarchPresentation::Position() const {
  const Engine::Vector2 to = FinitePoint(To, From);
  if (!Travelling()) return to;
  const Engine::Vector2 from = FinitePoint(From, To);
  const auto t = static_cast<float>(Progress());
  const Engine::Vector2 at = from + (to - from) * t;
  // Ends near the float's edge overflow the difference.
  return std::isfinite(at.x) && std::isfinite(at.y) ? at : to;
}

}  // namespace QuarnHalvane::UI
