#pragma once

#include <string_view>

#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {

// The player colony's model and picture, which every colony without a model of its own shows.
struct WorldColonyArt205 {
  static constexpr std::string_view Key = "PlayerColony205";
  static constexpr std::string_view ResourcePath = "WorldColonies205/PlayerColony";
  // The zoom from which the model shows in full detail.
  static constexpr float FullDetailZoom = 26;

  // A colony whose model key is empty, "Colony" or the player colony's own.
  static bool AppliesTo(const WorldAtlasGraphic::Marker& marker);
  static std::string_view ResolveModelKey(const WorldAtlasGraphic::Marker& marker, std::string_view fallback);
  // 0 in full detail, 1 coarser.
  static int LodForZoom(float zoom);
};

}  // namespace QuarnHalvane::UI
