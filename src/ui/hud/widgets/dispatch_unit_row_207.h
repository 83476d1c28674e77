#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/math/math_types.h"
#include "ui/kit/ui_placement.h"

namespace Engine::UI {
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class SheetScope;

// What a unit row shows, read from its caller at every refresh.
struct DispatchUnitValues {
  int32_t Selected = 0;
  int32_t Ready = 0;
  // The caller's word that more hulls may be added (the slot's tonnage still allows one).
  bool CanAdd = false;
};

// The reusable parts of the fleet dispatch sheet: a unit row per kind with a whole-number slider
// and minus and plus steppers, the quick-share card, and the footer and viewport offsets. They
// hold no fleet logic: the caller gives the values, the setters and its "may change" test, and
// recomputes its pending dispatch; each part hands back a refresh that the caller runs after
// every change. Their state is kept by the sheet's scope, so every callback is void once it closes.
class DispatchUnitRow207 {
 public:
  static constexpr float Height = 108;
  static constexpr float CardHeight = 76;
  static constexpr Engine::Color CardSurface{0.035f, 0.08f, 0.12f, 1};
  static constexpr Engine::Color Ink{0.9f, 0.93f, 0.94f, 1};
  static constexpr Engine::Color Gold{0.88f, 0.74f, 0.43f, 1};
  static constexpr Engine::Color Track{0.02f, 0.06f, 0.09f, 1};
  static constexpr Engine::Color Fill{0.4f, 0.8f, 0.9f, 1};
  // The slider's own face only catches touches.
  static constexpr Engine::Color TouchOnly{0, 0, 0, 0.001f};

  // The parts' places.
  static constexpr UiPlacement Hint = UiPlacement::Top({6, 0, 6, 3}, 20);
  static constexpr UiPlacement Art = UiPlacement::Box({0, 1}, {6, -48}, {48, 42});
  static constexpr UiPlacement Name = UiPlacement::Top({62, 0, 50, 4}, 23);
  static constexpr UiPlacement Tier = UiPlacement::Box({1, 1}, {-48, -27}, {40, 23});
  static constexpr UiPlacement Count = UiPlacement::Top({62, 0, 2, 28}, 21, 0, 0.57f);
  static constexpr UiPlacement Available = UiPlacement::Top({2, 0, 8, 28}, 21, 0.57f, 1);
  static constexpr UiPlacement Amount = UiPlacement::Bottom({60, 6, 60, 0}, 44);
  static constexpr UiPlacement Minus = UiPlacement::Box({0, 0}, {6, 6}, {44, 44});
  static constexpr UiPlacement Plus = UiPlacement::Box({1, 0}, {-50, 6}, {44, 44});
  // Quick-share button i of 4, across its quarter of the card's foot.
  static constexpr UiPlacement PercentButton(int i) {
    return UiPlacement::Bottom({4, 6, 4, 0}, 44, 0.25f * static_cast<float>(i), 0.25f * static_cast<float>(i + 1));
  }

  // The top of the sheet's footer and the bottom inset of the unit list: 22 higher with a
  // warning line.
  static float FooterTop(bool warning) { return warning ? 148 : 126; }
  static float ViewportBottom(bool warning) { return warning ? 156 : 134; }
  // Anchors (x0, y0)-(x1, y1), offsets (left, bottom) and (right, top).
  static void Place(Engine::UI::RectTransform& rect, float x0, float y0, float x1, float y1, float left, float bottom,
                    float right, float top);
  // A slider's value as a count: none when it is not a number; held to 0..2,147,483,647.
  static std::optional<int32_t> SliderCount(double value);
  // "25%" in English, "%25" in Turkish.
  static std::string PercentCaption(int32_t percent, bool english);

  struct PercentCard {
    Engine::UI::RectTransform* Card = nullptr;
    std::function<void()> Refresh;
  };
  // The quick-share card named `key`: 25, 50, 75 and 100 % of the ready units, which run `set`
  // and then `changed` while `current` holds.
  static PercentCard DrawPercentages(SheetScope& scope, Engine::UI::RectTransform& parent, std::string key,
                                     std::function<bool()> current, std::function<void(int32_t)> set,
                                     std::function<void()> changed, bool english);
  // One unit row named `key`; `drawArt` (may be none) draws the unit into the art box.
  static std::function<void()> Draw(SheetScope& scope, Engine::UI::RectTransform& parent, std::string key,
                                    const std::string& title, const std::string& tier,
                                    std::function<DispatchUnitValues()> values, std::function<bool()> current,
                                    std::function<void(int32_t)> set, std::function<void()> changed,
                                    std::function<void(Engine::UI::RectTransform&)> drawArt, bool english);
};

}  // namespace QuarnHalvane::UI
