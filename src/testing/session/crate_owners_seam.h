#pragma once

#include "economy/items/resource_crate_owner.h"
#include "session/game_session.h"
#include "session/session_services.h"

namespace QuarnHalvane::Testing {

// Hands a session resource crates before the services that own them exist: the quest journal's,
// the committee event's and the shop's packs (any may be null). The owners must outlive the
// session's use of them.
struct CrateOwnersSeam {
  static void Set(QuarnHalvane::Session::GameSession& session, Economy::IResourceCrateOwner* quest,
                  Economy::IResourceCrateOwner* event, Economy::IResourceCrateOwner* choice) {
    session.services->questCrates = quest;
    session.services->eventCrates = event;
    session.services->choiceCrates = choice;
  }
};

}  // namespace QuarnHalvane::Testing
