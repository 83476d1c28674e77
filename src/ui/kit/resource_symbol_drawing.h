#pragma once

#include "engine/math/math_types.h"
#include "ui/kit/symbol_mesh.h"

namespace QuarnHalvane::UI {

// The filled glyph of a resource the theme has no picture for: a water drop or a diamond in one
// colour, stretched over its rectangle.
class ResourceSymbolDrawing {
 public:
  explicit ResourceSymbolDrawing(bool water = false) : water(water) {}

  bool Water() const { return water; }
  void SetWater(bool value) { water = value; }

  // Rebuilds the mesh: a fan from the rectangle's centre around the glyph's outline.
  void PopulateMesh(SymbolMesh& mesh, Engine::Rect rect, Engine::Color color) const;

 private:
  bool water;
};

}  // namespace QuarnHalvane::UI
