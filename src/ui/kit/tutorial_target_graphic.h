#pragma once

#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

// The pulsing corner-bracket frame with which the guide points at a building or a control, with
// an optional arrow bobbing above it. Its mesh follows the unscaled clock, so it is rebuilt every
// frame.
class TutorialTargetGraphic final : public Engine::UI::Graphic {
 public:
  static constexpr Engine::Color Tint{1.0f, 0.79f, 0.32f, 1};
  static constexpr float ArmLength = 17;
  static constexpr float Thickness = 2.5f;

  bool Arrow() const { return arrow; }
  void SetArrow(bool value);

  // The vertex alpha at unscaled time t: 0.7 + 0.3 sin 4t.
  static float Pulse(double t);
  // Four corner brackets of two arms each (L = min(0.3 h, 17) long, 2.5 thick), every quad
  // taken lower-left, upper-left, upper-right, lower-right; with the arrow, one triangle more,
  // pointing down at the frame from 13 units above its top edge.
  static void Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, bool arrow, double t);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  bool arrow = true;
};

}  // namespace QuarnHalvane::UI
