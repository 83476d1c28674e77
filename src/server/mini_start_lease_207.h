#pragma once

#include <optional>
#include <string_view>

#include "core/save/arena_remote_view.h"
#include "core/save/mini_start_intent_207.h"

namespace QuarnHalvane::Server {

// One start of a mini-game as the screen that asked holds it: abandoned once (the app paused or
// lost focus), never taken back, so that a reply coming later never launches a game.
class MiniStartLease207 {
 public:
  void Abandon() { abandoned = true; }
  bool Abandoned() const { return abandoned; }
  // The sheet that asked is still open, the server client is the same object and no mini-game
  // is running, and the lease was not abandoned.
  bool MayLaunch(bool sameScreen, bool sameSession, bool playerFree) const {
    return sameScreen && sameSession && playerFree && !abandoned;
  }

 private:
  bool abandoned = false;
};

// How a stored start intent reads against an account scope and a server view.
class MiniStartIntent207Rules {
 public:
  // The same server address (as the shared world compares them), and the intent's non-empty
  // account and profile.
  static bool Matches(const Core::MiniStartIntent207& intent, std::string_view endpoint, std::string_view account,
                      std::optional<std::string_view> profile);
  // The intent's run, when the view shows it as the active run of its kind and configuration.
  static const Core::MiniRun* Active(const Core::MiniStartIntent207& intent, const Core::ArenaRemoteView* view);
  // The view shows the run ended, or its id among the started ones once the run is gone.
  static bool Closed(const Core::MiniStartIntent207& intent, const Core::ArenaRemoteView* view);
};

}  // namespace QuarnHalvane::Server
