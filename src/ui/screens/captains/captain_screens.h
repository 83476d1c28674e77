#pragma once

#include <span>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

// The captains family's rows of the HUD's feature table: the captain art the other families'
// captain lists draw with, and the captain growth and development sheets.
struct CaptainScreens {
  static std::span<const HudFeatureRow> Rows();
};

}  // namespace QuarnHalvane::UI
