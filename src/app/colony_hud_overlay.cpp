/*
 * Answers the ground view's questions from the bound HUD afresh at each call; with none bound, it
 * reports no overlay, no mini-game and not English, and ignores requests to open a building.
 */
#include "app/colony_hud_overlay.h"

#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::App {

bool ColonyHudOverlay::HasOverlay() const { return hud && hud->HasOverlay(); }

bool ColonyHudOverlay::MiniGameActive() const {
  if (!hud) return false;
  const auto& active = hud->Context().Hooks().MiniGameActive;
  // An unset hook counts as no mini-game.
  return active && active();
}

bool ColonyHudOverlay::English() const { return hud && hud->Context().English(); }

void ColonyHudOverlay::OpenBuildingType(const std::string& id) {
  if (!hud) return;
  hud->Context().Call("OpenBuildingType", hud->Context().Hooks().OpenBuildingType, id);
}

}  // namespace QuarnHalvane::App
