#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/math_types.h"

namespace QuarnHalvane::UI {

// One vertex of a drawn icon, in the coordinates of the rectangle it was drawn into.
struct SymbolVertex {
  Engine::Vector2 position;
  Engine::Color color;
  Engine::Vector2 uv;
};

// The flat-coloured triangles of the kit's drawn icons: three vertex indices per triangle.
struct SymbolMesh {
  std::vector<SymbolVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Returns the new vertex's index.
  uint32_t Add(SymbolVertex vertex) {
    vertices.push_back(vertex);
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace QuarnHalvane::UI
