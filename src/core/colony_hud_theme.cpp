#include "core/colony_hud_theme.h"

namespace QuarnHalvane::Core {

std::optional<std::string> ColonyHudTheme::BuildingName(std::string_view buildingId, bool english) const {
  for (const BuildingTitle& title : buildingTitles)
    if (title.id == buildingId) return english ? title.en : title.tr;
  return std::nullopt;
}

std::shared_ptr<const Engine::Sprite> ColonyHudTheme::Get(std::string_view iconId) const {
  for (const Icon& icon : icons)
    if (icon.id == iconId) return icon.sprite;
  return nullptr;
}

}  // namespace QuarnHalvane::Core
