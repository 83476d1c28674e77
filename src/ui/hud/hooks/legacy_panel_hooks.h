#pragma once

#include <functional>

namespace QuarnHalvane::UI {

// HudHooks: the older panels the HUD replaces.
struct LegacyPanelHooks {
  // Closes the older building panel when one is open; the colony scene holds none yet.
  std::function<void()> CloseBuildingPanel;
  // Older panels' own launch buttons, which the HUD replaces.
  std::function<void(bool visible)> SetBuildMenuLauncherVisible;
  std::function<void(bool visible)> SetMailLauncherVisible;
};

}  // namespace QuarnHalvane::UI
