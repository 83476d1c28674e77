#pragma once

#include "engine/math/math_types.h"
#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

// A vertical two-colour gradient over its rectangle, for the reading scrims of the launch art.
class LaunchScrim195 final : public Engine::UI::Graphic {
 public:
  Engine::Color Low() const { return low; }
  void SetLow(Engine::Color value);
  Engine::Color High() const { return high; }
  void SetHigh(Engine::Color value);

 protected:
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  Engine::Color low{0, 0, 0, 1};
  Engine::Color high{0, 0, 0, 0};
};

}  // namespace QuarnHalvane::UI
