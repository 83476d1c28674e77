/*
 * Finds building titles and icons by exact id, scanning front to back and stopping at the first
 * match, so the earlier of two duplicates wins. The JsonFields tables name the keys under which
 * icon and title records are stored.
 */
#include "core/colony_hud_theme.h"

#include "engine/json/json_record.h"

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

// Binds id alone: the sprite pointer has no key in this table, so reading an icon through it
// leaves sprite for other code to set.
const Engine::Json::RecordFields<ColonyHudTheme::Icon>& JsonFields(Engine::Json::Tag<ColonyHudTheme::Icon>) {
  static const auto fields = Engine::Json::RecordFields<ColonyHudTheme::Icon>().Field("id", &ColonyHudTheme::Icon::id);
  return fields;
}

const Engine::Json::RecordFields<ColonyHudTheme::BuildingTitle>& JsonFields(
    Engine::Json::Tag<ColonyHudTheme::BuildingTitle>) {
  using T = ColonyHudTheme::BuildingTitle;
  static const auto fields =
      Engine::Json::RecordFields<T>().Field("id", &T::id).Field("tr", &T::tr).Field("en", &T::en);
  return fields;
}

}  // namespace QuarnHalvane::Core
