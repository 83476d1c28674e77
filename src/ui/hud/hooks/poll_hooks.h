#pragma once

#include <functional>

#include "engine/core/routine.h"

namespace QuarnHalvane::UI {

// HudHooks: what the background server refresh asks, and the shared world's steps around a request
// that spends on the server.
struct PollHooks {
  // A mini-game run is being played: the background refresh waits.
  std::function<bool()> MiniGameRunning;
  // A mini-game player is on screen, its run over or not: the coach, the world map and the
  // colony's ground view leave the touches to it.
  std::function<bool()> MiniGameActive;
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
