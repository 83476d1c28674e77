#pragma once

#include <string>
#include <string_view>

#include "engine/math/math_types.h"

namespace QuarnHalvane::UI {

class HudContext;

// The texts and colours every world screen names resources and rewards by, beside the HUD's
// resource title.
struct WorldTexts {
  // Metal, Ionex and Water have colours of their own; every other id the crystal's.
  static Engine::Color ResourceColor(std::string_view id);
  // The reward item's shown name; an unknown item as it is.
  static std::string WorldRewardName(std::string_view item, bool english);
  // "Metal Gathering Site" for Metal, else the resource's title as given.
  static std::string ResourceSiteTitle208(std::string_view id, bool english, std::string resourceTitle);
  static std::string ResourceSiteTitle208(const HudContext& context, std::string_view id);
};

}  // namespace QuarnHalvane::UI
