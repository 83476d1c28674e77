#include "testing/server_colony_economy_seam.h"

#include "session/game_session.h"
#include "session/session_services.h"

namespace QuarnHalvane::Testing {

void ServerColonyEconomySeam::Set(QuarnHalvane::Session::SessionServices& services, bool value) {
  services.serverColonyEconomy = value;
}

void ServerColonyEconomySeam::Set(QuarnHalvane::Session::GameSession& session, bool value) {
  Set(*session.services, value);
}

}  // namespace QuarnHalvane::Testing
