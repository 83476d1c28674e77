#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "economy/items/speedup_kind.h"
#include "engine/math/math_types.h"

namespace Engine {
struct Sprite;
}
namespace Engine::UI {
class RectTransform;
}

namespace QuarnHalvane::UI {

// A speed-up item's icon with its duration on a small badge in the top-right corner, built of
// ordinary images and a label. KindNames is indexed by the speed-up kind's value.
class QuarnSpeedupArt {
 public:
  static constexpr std::array<std::string_view, 5> KindNames = {"general", "construction", "research", "production",
                                                                "repair"};
  static constexpr Engine::Color BadgeColor{0.035f, 0.12f, 0.19f, 0.92f};
  static constexpr Engine::Color DurationColor{0.91f, 0.97f, 1, 1};

  // "InventoryIcons/speedup-" + the kind's name; null for a value that is no kind or a
  // missing picture.
  static std::shared_ptr<const Engine::Sprite> Get(Economy::SpeedupKind kind);
  // A holder `name`, size × size, under the parent: "SpeedupArt" (the icon, aspect kept, over
  // the whole holder; left out while the picture is missing), "DurationBadge" and its label
  // "SpeedupDuration". Returns the holder.
  static Engine::UI::RectTransform& Create(Engine::UI::RectTransform& parent, std::string name,
                                           Economy::SpeedupKind kind, int minutes, float size, bool english);

  // Whole hours as "2h" / "2sa", anything else as minutes, "90m" / "90dk".
  static std::string DurationText(int minutes, bool english);
  // The badge's font size before the kit's label rule: 0.19 of the icon, halves to even, at
  // least 10.
  static int BadgeFontSize(float size);
};

}  // namespace QuarnHalvane::UI
