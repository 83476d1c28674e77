#pragma once

#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

// A ring of 100 segments that fills clockwise from 12 o'clock: the used share in the
// graphic's colour, the rest in a dim track colour.
class EnergyUsageRing final : public Engine::UI::Graphic {
 public:
  static constexpr int Segments = 100;
  static constexpr float Thickness = 5;
  static constexpr Engine::Color Track{0.18f, 0.32f, 0.39f, 1};

  float Fraction() const { return fraction; }
  // The share clamped to 0..1 (not a number: 0), drawn in the tint.
  void SetUsage(float value, Engine::Color tint);

  // Whether segment i is drawn as used at the share.
  static bool Filled(int segment, float fraction) { return static_cast<float>(segment) < fraction * 100.0f; }
  static void Draw(Engine::UI::VertexHelper& vertices, Engine::Rect rect, float fraction, Engine::Color color);

 protected:
  void Awake() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  float fraction = 0;
};

}  // namespace QuarnHalvane::UI
