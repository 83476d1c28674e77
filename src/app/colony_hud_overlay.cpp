#include "app/colony_hud_overlay.h"

#include "ui/hud/colony_hud.h"
#include "ui/hud/hud_context.h"
#include "ui/hud/hud_hooks.h"

namespace QuarnHalvane::App {

bool ColonyHudOverlay::HasOverlay() const { return hud && hud->HasOverlay(); }

bool ColonyHudOverlay::MiniGameActive() const {
  if (!hud) return false;
  const auto& running = hud->Context().Hooks().MiniGameRunning;
  return running && running();
}

void ColonyHudOverlay::OpenBuildingType(const std::string& id) {
  if (!hud) return;
  hud->Context().Call("OpenBuildingType", hud->Context().Hooks().OpenBuildingType, id);
}

}  // namespace QuarnHalvane::App
