#pragma once

#include <array>

#include "engine/math/math_types.h"
#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

// The chamfered glass plate behind shortcut buttons and building name plates: a shaded fill,
// a faint border, two accent lines and a gold glint at the top. It never catches pointers.
class QuarnShortcutPlate final : public Engine::UI::Graphic {
 public:
  static constexpr int OutlinePoints = 10;

  // The outline, clockwise from the top-left: 6-unit chamfers at the top-right and bottom-left
  // corners, 3-unit bevels at the others.
  static std::array<Engine::Vector2, OutlinePoints> Outline(Engine::Rect rect);
  // The plate over the rectangle; nothing below 16 × 16.
  static void Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect);

 protected:
  void Awake() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;
};

}  // namespace QuarnHalvane::UI
