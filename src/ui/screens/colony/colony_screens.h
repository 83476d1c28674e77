#pragma once

#include <span>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

// The colony's own sheets' rows of the HUD's feature table: defence and overdrive, the service
// sites, the population shares and the colony power.
struct ColonyScreens {
  static std::span<const HudFeatureRow> Rows();
};

}  // namespace QuarnHalvane::UI
