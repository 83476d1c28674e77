#pragma once

#include "engine/math/math_types.h"
#include "engine/ui/ui_behaviour.h"

namespace QuarnHalvane::UI {

// Keeps a screen root exactly over the device's safe area, refitting when the safe area or
// the screen size changes (a rotation).
class UiSafeArea final : public Engine::UI::UIBehaviour {
 public:
  void Apply();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  Engine::Rect last;
  Engine::Vector2 size;
};

}  // namespace QuarnHalvane::UI
