#pragma once

#include "economy/resource_crate_owner.h"
#include "session/game_session.h"
#include "session/session_services.h"

namespace QuarnHalvane::Testing {

// Hands a built session holders of resource crates, as the quest journal, the committee event
// and the shop will once they exist; any may be null. Not owned: they must outlive the session.
struct SessionCrateOwnersSeam {
  static void Set(Core::GameSession& session, Economy::IResourceCrateOwner* quest, Economy::IResourceCrateOwner* event,
                  Economy::IResourceCrateOwner* choice) {
    session.services->questCrates = quest;
    session.services->eventCrates = event;
    session.services->choiceCrates = choice;
  }
};

}  // namespace QuarnHalvane::Testing
