#pragma once

#include <span>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

// The world family's rows of the HUD's feature table: the local world map sheet.
struct WorldScreens {
  static std::span<const HudFeatureRow> Rows();
};

}  // namespace QuarnHalvane::UI
