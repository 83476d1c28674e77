#pragma once

#include <span>

#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

// A captain's rank as a column of one to five chevrons, lit from the top, optionally on a shield
// crest. It has no texture: the mesh is drawn from the rectangle, tinted by the graphic's colour,
// and every vertex carries that colour's alpha.
class CaptainRankInsignia final : public Engine::UI::Graphic {
 public:
  int Count() const { return count; }
  // Drawn as clamp(count, 1, 5).
  void SetCount(int value);
  // Chevrons lit from the top; above the drawn count lights all, 0 or below none.
  int Filled() const { return filled; }
  void SetFilled(int value);
  bool Crest() const { return crest; }
  void SetCrest(bool value);

  // The whole mesh for a rectangle (x, y its lower left corner, y up).
  static void Build(Engine::UI::VertexHelper& vertices, Engine::Rect rect, int count, int filled, bool crest,
                    Engine::Color color);
  // One crest layer: the points (in units of the rect about its centre) scaled, shaded from low
  // at the bottom to high at the top, as a fan from the first point.
  static void Shield(Engine::UI::VertexHelper& vertices, Engine::Rect rect, std::span<const Engine::Vector2> points,
                     float scale, Engine::Color low, Engine::Color high, float alpha);
  // a and b take the top colour, c and d the bottom one; triangles (a, b, c) and (a, c, d).
  static void Quad(Engine::UI::VertexHelper& vertices, Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c,
                   Engine::Vector2 d, Engine::Color top, Engine::Color bottom);

 protected:
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  int count = 1;
  int filled = 1;
  bool crest = false;
};

}  // namespace QuarnHalvane::UI
