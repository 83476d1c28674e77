#pragma once

#include "session/game_session.h"
#include "session/session_services.h"

namespace QuarnHalvane::Testing {

// The one way to hand the colony economy to a server that does not exist here: the game itself
// has no switch for it, neither a flag nor a setting.
struct ServerColonyEconomySeam {
  static void Set(QuarnHalvane::Session::SessionServices& services, bool value) {
    services.serverColonyEconomy = value;
  }
  static void Set(QuarnHalvane::Session::GameSession& session, bool value) { Set(*session.services, value); }
};

}  // namespace QuarnHalvane::Testing
