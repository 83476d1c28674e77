#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fwd.h"

namespace Engine {
class Font;
struct Sprite;
}  // namespace Engine

namespace QuarnHalvane::Core {

// The arsenal screens' fonts and their named pictures ("divider", frames, marks).
struct ArsenalHudTheme {
  struct NamedSprite {
    std::string name;
    std::shared_ptr<const Engine::Sprite> sprite;
  };

  // Any font may be missing; the screens then use the kit's fonts.
  std::shared_ptr<Engine::Font> condensed;
  std::shared_ptr<Engine::Font> regular;
  std::shared_ptr<Engine::Font> medium;
  std::shared_ptr<Engine::Font> bold;
  std::vector<NamedSprite> sprites;

  // The picture of the first named sprite with exactly that name; null when there is none.
  std::shared_ptr<const Engine::Sprite> Get(std::string_view key) const;
};

// Read from the data files.
const Engine::Json::RecordFields<ArsenalHudTheme::NamedSprite>& JsonFields(
    Engine::Json::Tag<ArsenalHudTheme::NamedSprite>);

}  // namespace QuarnHalvane::Core
