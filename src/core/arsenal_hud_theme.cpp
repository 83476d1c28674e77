#include "core/arsenal_hud_theme.h"

namespace QuarnHalvane::Core {

std::shared_ptr<const Engine::Sprite> ArsenalHudTheme::Get(std::string_view key) const {
  for (const NamedSprite& named : sprites)
    if (named.name == key) return named.sprite;
  return nullptr;
}

}  // namespace QuarnHalvane::Core
