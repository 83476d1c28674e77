#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/math_types.h"
#include "ui/kit/symbol_mesh.h"

namespace QuarnHalvane::UI {

// The part of an icon picture a symbol shows: its size in pixels and the texture rectangle it
// covers.
struct SymbolPicture {
  Engine::Vector2 pixelSize;
  Engine::Rect uv{0, 0, 1, 1};
};

// A named HUD icon that can take any HUD colour and any size: the icon set's picture when it
// has one for the name, else a line drawing from its own table, so that every name the
// screens use shows something.
class HudSymbolDrawing {
 public:
  explicit HudSymbolDrawing(std::string symbol = {}) : symbol(std::move(symbol)) {}

  const std::string& Symbol() const { return symbol; }
  void SetSymbol(std::string name) { symbol = std::move(name); }

  // Rebuilds the mesh for the rectangle. With a picture (of a positive pixel size) it is one
  // quad, fitted inside the rectangle with its aspect kept, untinted but with the colour's
  // alpha; otherwise the line drawing in the colour.
  void PopulateMesh(SymbolMesh& mesh, Engine::Rect rect, Engine::Color color, const SymbolPicture* picture) const;

  // The table row a name draws, named by its first name ("↗" draws "fleet", "◇" draws
  // "security"); empty for the sheet that any other name gets. Names compare exactly.
  static std::string_view DrawingName(std::string_view symbol);

  // Strokes of a line drawing, given in unit coordinates of the rectangle ((0, 0) lower-left,
  // (1, 1) upper-right), all in one colour and thickness.
  class Pen {
   public:
    Pen(SymbolMesh& mesh, Engine::Rect rect, Engine::Color color);

    // Half the stroke width: max(1, 0.034 × the rectangle's width).
    float HalfThickness() const { return halfThickness; }
    // A quad from a to b, as wide as the stroke.
    void Line(Engine::Vector2 a, Engine::Vector2 b) const;
    // Lines between consecutive points; a closed shape repeats its first point.
    void Path(std::initializer_list<Engine::Vector2> points) const;
    // An ellipse of 28 lines.
    void Ring(float cx, float cy, float rx, float ry) const;
    void Ring(float cx, float cy, float r) const { Ring(cx, cy, r, r); }

   private:
    Engine::Vector2 At(Engine::Vector2 unit) const;

    SymbolMesh& mesh;
    Engine::Rect rect;
    Engine::Color color;
    float halfThickness;
  };

 private:
  std::string symbol;
};

}  // namespace QuarnHalvane::UI
