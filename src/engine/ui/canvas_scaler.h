#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// Scales a root canvas on its object with the screen size: the canvas is laid out at a
// reference resolution and scaled to the screen, matching the screen's width, its height or a
// blend of both (in log space, so that a match of 0.5 treats a doubled width and a halved
// height alike).
class CanvasScaler final : public Behaviour {
 public:
  CanvasScaler();
  ~CanvasScaler() override;

  // As GetComponentInParent<CanvasScaler>(true): the scaler on the object or its nearest ancestor
  // (active or not) that has one, passing over what waits to be destroyed. The few live scalers
  // are known, so only the ancestor holding one is searched, not every component on the way up
  // (every widget made asks for its canvas's reference width).
  static CanvasScaler* InParent(const GameObject& object);

  Vector2 ReferenceResolution() const { return referenceResolution; }
  void SetReferenceResolution(Vector2 value);
  // 0 matches the width, 1 the height; clamped to 0..1.
  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float value);

  // 2 ^ lerp(log2(screen width ÷ reference width), log2(screen height ÷ reference height),
  // match); 1 when a size is not above 0.
  static float ScaleFor(Vector2 screen, Vector2 reference, float match);
  // The scale for the current screen.
  float ScaleFactor() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshCanvas();

  Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;
};

}  // namespace Engine::UI
