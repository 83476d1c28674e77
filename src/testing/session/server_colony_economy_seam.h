#pragma once

namespace QuarnHalvane::Session {
class GameSession;
struct SessionServices;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Testing {

// The one way to hand the colony economy to a server that does not exist here: the game itself
// has no switch for it, neither a flag nor a setting.
struct ServerColonyEconomySeam {
  static void Set(QuarnHalvane::Session::SessionServices& services, bool value);
  static void Set(QuarnHalvane::Session::GameSession& session, bool value);
};

}  // namespace QuarnHalvane::Testing
