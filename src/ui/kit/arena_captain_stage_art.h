#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/math/math_types.h"

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

// The captains' full-body art: three atlases of five figures side by side, loaded on first use
// and kept for the process (until ClearCache or a new resource loader).
class ArenaCaptainStageArt {
 public:
  static constexpr int AtlasHeight = 1024;
  static constexpr std::array<std::string_view, 3> Files{"captains-atlas-100", "captains-support-100",
                                                         "captains-legend-100"};
  static constexpr std::array<std::array<std::string_view, 5>, 3> Ids{{
      {"CAP_O01", "CAP_O02", "CAP_B01", "CAP_P01", "CAP_B04"},
      {"CAP_B02", "CAP_B03", "CAP_P02", "CAP_P03", "CAP_P04"},
      {"CAP_L01", "CAP_L02", "CAP_L03", "CAP_L04", "CAP_P05"},
  }};
  // The first and last pixel row of the figures, from the top of a 1024-high atlas.
  static constexpr std::array<int, 3> Tops{152, 172, 144};
  static constexpr std::array<int, 3> Bottoms{856, 850, 880};

  // The atlas holding the captain's figure and the figure's UV rectangle in it. False, with a null
  // atlas and a zero rectangle, for an id outside the table, an id that is no catalogue captain
  // (its column is left blank) or an atlas that cannot be loaded.
  static bool TryGet(std::string_view id, std::shared_ptr<const Engine::Sprite>& atlas, Engine::Rect& uv);
  // The UV rectangle of column c of atlas a.
  static Engine::Rect UvOf(int atlas, int column);
  // The resource path of atlas a: "ArenaDeployment/" + its file.
  static std::string PathOf(int atlas);
  static void ClearCache();
};

}  // namespace QuarnHalvane::UI
