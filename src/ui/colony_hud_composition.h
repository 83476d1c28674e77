#pragma once

#include <span>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

class ColonyHud;
struct HudProcessState;

// The game's HUD: the host with every screen family's features, in one ordered table. It lies
// above the families, so that it alone sees them all; a family joins with its rows here.
struct ColonyHudComposition {
  // Every row in construction order: the host's prologue coach, the building screens, the
  // facility screens, the menus, the world, then the speed-up, unit, research and shipyard
  // screens, then the captain, colony, quest and mail screens.
  static std::span<const HudFeatureRow> Rows();
  // An object "ColonyHud" carrying the whole HUD, built with the process state the app keeps
  // across scene reloads.
  static ColonyHud* CreateHud(HudProcessState& state);
};

}  // namespace QuarnHalvane::UI
