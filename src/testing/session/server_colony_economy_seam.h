#pragma once

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Session {
class GameSession;
struct SessionServices;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Testing {

// The one way to hand the colony economy to a server that does not exist here: the game itself
// has no switch for it, neither a flag nor a setting. It sets the flag of the connection record
// of the arena session's server client; turned on in a session whose arena has no client, it
// gives it one that holds the section's record and nothing else (never configured, no view,
// sends nothing). A session without an arena session is left as it is.
struct ServerColonyEconomySeam {
  static void Set(QuarnHalvane::Session::SessionServices& services, bool value);
  static void Set(QuarnHalvane::Session::GameSession& session, bool value);
  // The server's "Salvage207" and "Ark207" sections as a merged server world would leave them; a
  // null value leaves that section absent.
  static void SetSections207(QuarnHalvane::Session::GameSession& session, const Engine::Json::Value& salvage,
                             const Engine::Json::Value& ark);
};

}  // namespace QuarnHalvane::Testing
