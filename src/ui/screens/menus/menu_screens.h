#pragma once

#include <span>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

// The menus family's rows of the HUD's feature table: the main menu with the resource sheet, then the
// jobs, fleets and profile hubs, then the navigation drawer.
struct MenuScreens {
  static std::span<const HudFeatureRow> Rows();
};

}  // namespace QuarnHalvane::UI
