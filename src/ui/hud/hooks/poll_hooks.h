#pragma once

#include <functional>

#include "engine/core/routine.h"

namespace QuarnHalvane::UI {

// HudHooks: what the background server refresh asks.
struct PollHooks {
  std::function<bool()> MiniGameRunning;
  std::function<bool()> HomeAdminEnabled;
  // The colony attacks' synchronisation; calls `done` when it ends.
  std::function<Engine::Routine(std::function<void()> done)> SyncPvp;
  // The colony's link to the shared world has a request in flight.
  std::function<bool()> ColonyLinkNetworkBusy;
};

}  // namespace QuarnHalvane::UI
