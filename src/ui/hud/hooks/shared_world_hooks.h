#pragma once

#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "ui/hud/hooks/frontier_failure_208.h"

namespace QuarnHalvane::UI {

// HudHooks: what the shared-world client calls in the features built on it. While a slot is
// empty the client's own `homeError` carries a failure alone.
struct SharedWorldHooks {
  // The colony-link sync pass; "state" and "join" run it under link protocol 1. Calls `done`
  // when it ends.
  std::function<Engine::Routine(std::function<void()> done)> SyncColonyLink;
  // Redraws the world map's live markers after a periodic colony-link pass.
  std::function<void()> RefreshFrontierLiveMarkers;
  // Opens the sign-in card of the home panel.
  std::function<void()> ShowHomeLogin;
  // Keeps a failed request's message and kind for the frontier screen.
  std::function<void(const std::string& message, FrontierFailure208 kind)> RecordFrontierFailure208;
};

}  // namespace QuarnHalvane::UI
