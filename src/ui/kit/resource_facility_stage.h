#pragma once

#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

// The podium under a facility picture: three flat, faint ellipses one inside the other,
// centred 26 % up the rectangle, in the graphic's colour.
class ResourceFacilityStage final : public Engine::UI::Graphic {
 public:
  static constexpr int Rings = 3;
  static constexpr int Strokes = 64;

  // The outline of the rectangle's stage, ring 0 the outermost.
  static void Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, Engine::Color color);

 protected:
  void Awake() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;
};

}  // namespace QuarnHalvane::UI
