#pragma once

#include <functional>

#include "engine/core/routine.h"

namespace QuarnHalvane::UI {

// HudHooks: what the background server refresh asks, and the shared world's steps around a request
// that spends on the server.
struct PollHooks {
  std::function<bool()> MiniGameRunning;
  std::function<bool()> HomeAdminEnabled;
  // The colony attacks' synchronisation; calls `done` when it ends.
  std::function<Engine::Routine(std::function<void()> done)> SyncPvp;
  // The colony's link to the shared world has a request in flight.
  std::function<bool()> ColonyLinkNetworkBusy;
  // Gets the shared account ready before a request that spends on it (none: nothing to prepare).
  std::function<Engine::Routine()> PrepareSharedAccount;
  // Applies a world the server staged, which reloads the scene; true when one was staged.
  std::function<bool()> ApplyPvpWorld;
};

}  // namespace QuarnHalvane::UI
