#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"
#include "ui/kit/ui_placement.h"

namespace Engine::UI {
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;

// The top of a building's sheet, as the construction sheet and the mines' sheet both draw it: a
// raised card that masks the facility stage, the building's picture over the stage (a kind without
// one shows the stage alone), the category line and the level badge. Each sheet brings its own look;
// what stands at the right of the card's foot (Might, a mine's status) the sheet adds to the card.
class BuildingHeroPart {
 public:
  static constexpr Engine::Color BadgeColour{0.3f, 0.23f, 0.12f, 1};
  // The level fills its badge.
  static constexpr UiPlacement BadgeText = UiPlacement::Fill();

  // The two sheets that open with the hero, each with its own look: the construction sheet's
  // ("BuildingHero", its picture over the stage) and a mine's ("ResourceHero", its picture standing
  // a little higher, the badge and the category further in).
  enum class Sheet { Construction, Mine };

  // Builds the hero as the next row of `rows` and returns the card.
  static Engine::UI::RectTransform& Build(Engine::UI::RectTransform& rows, const HudContext& context, Sheet look,
                                          float height, Engine::Color stage, std::string_view buildingId,
                                          const std::string& category, int32_t level);
  // "NEW FACILITY" before the first level, else "LEVEL n".
  static std::string LevelText(const HudContext& context, int32_t level);
};

}  // namespace QuarnHalvane::UI
