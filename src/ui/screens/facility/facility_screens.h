#pragma once

#include <span>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

// The facility screens' rows of the HUD's feature table: the resource facility sheet of the four
// flexible mines and the energy screen.
struct FacilityScreens {
  static std::span<const HudFeatureRow> Rows();
};

}  // namespace QuarnHalvane::UI
