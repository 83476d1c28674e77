/*
 * Finds theme pictures by name and describes how a named sprite is read from JSON.
 */
#include "core/arsenal_hud_theme.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

std::shared_ptr<const Engine::Sprite> ArsenalHudTheme::Get(std::string_view key) const {
  // The first match ends the search even when its sprite is null; a later duplicate is not tried.
  for (const NamedSprite& named : sprites)
    if (named.name == key) return named.sprite;
  return nullptr;
}

const Engine::Json::RecordFields<ArsenalHudTheme::NamedSprite>& JsonFields(
    Engine::Json::Tag<ArsenalHudTheme::NamedSprite>) {
  static const auto fields =
      Engine::Json::RecordFields<ArsenalHudTheme::NamedSprite>().Field("name", &ArsenalHudTheme::NamedSprite::name);
  return fields;
}

}  // namespace QuarnHalvane::Core
