#pragma once

#include <span>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

// The building screens' rows of the HUD's feature table, in construction order: the
// construction screen, the building routing (which leads into it) and the building information.
struct BuildingScreens {
  static std::span<const HudFeatureRow> Rows();
};

}  // namespace QuarnHalvane::UI
