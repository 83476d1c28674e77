#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/render/renderer.h"

namespace QuarnHalvane::Testing {

// How a drawn picture differs from what a mesh's triangles cover: `missing` pixels lie inside a
// triangle yet show the background, `extra` ones lie outside every triangle yet were drawn.
// Pixels whose centre is within `margin` of an edge may go either way and are not counted;
// a triangle of no area covers nothing.
struct MeshCoverageDifference {
  int missing = 0;
  int extra = 0;
  std::string first;  // where the first difference is, for the failure message
};

inline MeshCoverageDifference CompareWithMeshCoverage(const Engine::Image& image,
                                                      std::span<const Engine::Vertex> vertices,
                                                      std::span<const int> indices, Engine::Color32 background,
                                                      float margin = 1.0f) {
  // The signed distance of a point from a triangle's edges, positive inside; none for no area.
  const auto inside = [&](Engine::Vector2 p, size_t t, float& distance) {
    const Engine::Vector2 a = vertices[static_cast<size_t>(indices[t])].position;
    const Engine::Vector2 b = vertices[static_cast<size_t>(indices[t + 1])].position;
    const Engine::Vector2 c = vertices[static_cast<size_t>(indices[t + 2])].position;
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f) return false;
    const float sign = area > 0 ? 1.0f : -1.0f;
    distance = INFINITY;
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
      const float length = std::hypot(to.x - from.x, to.y - from.y);
      const float across = ((to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x)) * sign / length;
      distance = std::min(distance, across);
    }
    return true;
  };
  MeshCoverageDifference difference;
  for (int row = 0; row < image.height; ++row)
    for (int x = 0; x < image.width; ++x) {
      const Engine::Vector2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(image.height - row) - 0.5f);
      float deepest = -INFINITY;
      for (size_t t = 0; t + 3 <= indices.size(); t += 3) {
        float distance = 0;
        if (inside(centre, t, distance)) deepest = std::max(deepest, distance);
      }
      const Engine::Color32 shown = image.At(x, row);
      const bool drawn = shown != background;
      const bool wrong = (deepest > margin && !drawn) || (deepest < -margin && drawn);
      if (!wrong) continue;
      (drawn ? difference.extra : difference.missing) += 1;
      if (difference.first.empty())
        difference.first = std::string(drawn ? "drawn" : "missing") + " at column " + std::to_string(x) + ", row " +
                           std::to_string(row) + " from the top";
    }
  return difference;
}

}  // namespace QuarnHalvane::Testing
