#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fwd.h"

namespace Engine {
class Font;
struct Sprite;
}  // namespace Engine

namespace QuarnHalvane::Core {

// The HUD's look as the game data gives it: its fonts, its icons by id and the building titles
// in both languages, named by its asset id.
struct ColonyHudTheme {
  struct BuildingTitle {
    std::string id;
    std::string tr;
    std::string en;
  };
  struct Icon {
    std::string id;
    std::shared_ptr<const Engine::Sprite> sprite;
  };

  std::string id;
  // Any font may be missing; the kit then falls back to the default font.
  std::shared_ptr<Engine::Font> regular;
  std::shared_ptr<Engine::Font> semibold;
  std::shared_ptr<Engine::Font> bold;
  std::vector<Icon> icons;
  std::vector<BuildingTitle> buildingTitles;

  // The title of the building type in the language; none when the theme has no entry for it.
  std::optional<std::string> BuildingName(std::string_view buildingId, bool english) const;
  // The sprite of the first icon with the id; null when there is none.
  std::shared_ptr<const Engine::Sprite> Get(std::string_view iconId) const;
};

// Read from the data files.
const Engine::Json::RecordFields<ColonyHudTheme::Icon>& JsonFields(Engine::Json::Tag<ColonyHudTheme::Icon>);
const Engine::Json::RecordFields<ColonyHudTheme::BuildingTitle>& JsonFields(
    Engine::Json::Tag<ColonyHudTheme::BuildingTitle>);

}  // namespace QuarnHalvane::Core
