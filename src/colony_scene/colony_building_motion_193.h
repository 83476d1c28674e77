#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "colony_scene/building_tap_sequence_193.h"

namespace Engine {
class GameObject;
}

namespace QuarnHalvane::ColonyScene {

// The moving parts of a native model, read from the names its pivots were authored with.
class ColonyBuildingMotion193 {
 public:
  // What a pivot's name makes of it; none for a part that stays still. The distance is in
  // world units.
  struct Rule {
    Engine::Vector3 axis{0, 1, 0};
    float degrees = 0;
    float distance = 0;
    float cycles = 1;
  };
  static std::optional<Rule> RuleFor(std::string_view name);

  // Every object under the root (inactive ones too, not the root), in hierarchy order, whose
  // name has a rule; distances carried into the units of each pivot's parent space.
  static std::vector<MotionBinding> Create(Engine::GameObject* nativeRoot);
};

}  // namespace QuarnHalvane::ColonyScene
