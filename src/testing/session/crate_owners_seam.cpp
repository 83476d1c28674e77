/*
 * Stores the three owners as plain pointers in the session's services, which must already exist;
 * each call replaces all three, so null clears one.
 */
#include "testing/crate_owners_seam.h"

#include "session/game_session.h"
#include "session/session_services.h"

namespace QuarnHalvane::Testing {

void CrateOwnersSeam::Set(QuarnHalvane::Session::GameSession& session, Economy::IResourceCrateOwner* quest,
                          Economy::IResourceCrateOwner* event, Economy::IResourceCrateOwner* choice) {
  session.services->questCrates = quest;
  session.services->eventCrates = event;
  session.services->choiceCrates = choice;
}

}  // namespace QuarnHalvane::Testing
