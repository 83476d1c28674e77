#pragma once

#include <string>

#include "engine/math/math_types.h"

namespace Engine::UI {
class RectTransform;
class Slider;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The frontier's stepped number picker: "−", a whole-number slider with its value caption above
// it, and "+", in a row of the parent's. Both buttons move the value by one and stop at the
// slider's bounds; a maximum below the minimum is the minimum. The caller writes the caption.
struct FrontierRange {
  static constexpr Engine::Color Track{0.1f, 0.22f, 0.28f, 1};
  static constexpr Engine::Color Fill{0.25f, 0.7f, 0.68f, 1};
  static constexpr Engine::Color Handle{0.68f, 0.92f, 0.98f, 1};
  static constexpr float ButtonWidth = 44;
  static constexpr float HandleWidth = 24;

  // Starts at the minimum; `valueLabel` (when given) receives the caption.
  static Engine::UI::Slider& Build(Engine::UI::RectTransform& parent, const std::string& id, int minimum, int maximum,
                                   Engine::UI::Text** valueLabel);
};

}  // namespace QuarnHalvane::UI
