#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

// Reference pictures for cards: the two chests, building pictures, the general speed-up and
// the population picture, cut from the authored sheets where they come in one.
class HudReferenceArt {
 public:
  // The left (plain) or right (gold) half of "LumoraUI/Chests", cut once per kind; null while
  // the sheet is missing.
  static std::shared_ptr<const Engine::Sprite> Chest(bool gold);
  // "HudBuildings/" + the building type id; null when missing, and for an id that is empty or
  // holds anything but letters, digits, "_" and "-".
  static std::shared_ptr<const Engine::Sprite> Building(std::string_view buildingId);
  // The general speed-up item's icon; null when missing.
  static std::shared_ptr<const Engine::Sprite> Speedup();
  // The HUD icon "population", else the picture cut once from the status sheet.
  static std::shared_ptr<const Engine::Sprite> Population();
  // A picture cut from "HudReferences/" + name at the rectangle (texture pixels, y up); null
  // when the texture is missing. Not cached.
  static std::shared_ptr<const Engine::Sprite> Slice(std::string_view textureName, Engine::Rect pixels);
  // Forgets the cut pictures (tests, and a reload of the art).
  static void ClearCache();
};

}  // namespace QuarnHalvane::UI
