#pragma once

#include <optional>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// Clips everything on its object and below to its rectangle: the renderer cuts drawing there
// and pointers do not hit what lies outside. Nested masks clip to their intersection.
class RectMask2D final : public UIBehaviour {
 public:
  // This mask's rectangle in screen pixels, cut by the live masks above it.
  Rect ClipRectScreen() const;

  // The screen-space clip of an object: the intersection of the live masks on it and its
  // ancestors; empty when none clips it.
  static std::optional<Rect> ClipRectFor(const GameObject& object);
  // The enabled masks on active objects.
  static const std::vector<RectMask2D*>& LiveMasks();

  ~RectMask2D() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine::UI
