#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {
class CanvasGroup;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The glow behind a captain hall card: a soft elliptical light, seven tapering beams and three
// floor rings in the graphic's colour. Every vertex takes one of the drawing's own alphas, so
// the colour's alpha is ignored.
class HallRecruitmentLight final : public Engine::UI::Graphic {
 public:
  static constexpr int RimSegments = 64;
  static constexpr int Beams = 7;
  static constexpr int Rings = 3;
  static constexpr float RingStroke = 0.8f;

  static Engine::Color Alpha(Engine::Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }
  // The glow fan (centre first, then its 65 rim points), the beams' quads (bottom-left,
  // bottom-right, top-right, top-left), then the rings' strokes.
  static void Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, Engine::Color tint);
  // The quad a − n, a + n, b + n, b − n, with n the segment's unit normal times width / 2.
  static void Line(Engine::UI::VertexHelper& vertices, Engine::Vector2 a, Engine::Vector2 b, float width,
                   Engine::Color tint);

 protected:
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;
};

// Fades its card in after Delay seconds of unscaled time, over 0.24 s with an eased start and
// end, then stops running; enabling it again replays the fade. Its object's canvas group, added
// with it when missing, carries the fade.
class HallRewardReveal final : public Engine::Behaviour {
 public:
  static constexpr double FadeSeconds = 0.24;
  // The stagger between the cards of a multi-chest result.
  static constexpr double CardStagger = 0.035;

  double Delay = 0;

  // The alpha `elapsed` seconds after enabling: smoothstep of (elapsed − delay) / 0.24.
  static float AlphaAt(double elapsed, double delay);
  double Started() const { return started; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  Engine::Handle<Engine::UI::CanvasGroup> group;
  double started = 0;
};

// A flat closed chest: shadow, front, side and lid in fixed colours, bands and lock in the
// graphic's colour, a white lock light.
class ChestGraphic final : public Engine::UI::Graphic {
 public:
  static constexpr int Shapes = 9;

  static void Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, Engine::Color color);

 protected:
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;
};

}  // namespace QuarnHalvane::UI
