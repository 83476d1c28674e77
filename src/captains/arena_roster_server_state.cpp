/*
 * Forwards the roster's questions to the server client at the time of the call and caches nothing,
 * so the answers follow the client's current state.
 */
#include "captains/arena_roster_server_state.h"

#include "server/arena_remote_client.h"

namespace QuarnHalvane::Captains {

bool ArenaRosterServerState::Configured() const { return client.Configured(); }

bool ArenaRosterServerState::Busy() const { return client.Busy(); }

bool ArenaRosterServerState::HasPendingProgress() const { return client.Connection().PendingProgress.has_value(); }

std::optional<int64_t> ArenaRosterServerState::ViewWorldRevision() const {
  const Server::ArenaRemoteView* view = client.View();
  // A missing view becomes nullopt, not revision 0, which keeps it distinct from a real revision.
  return view ? std::optional<int64_t>(view->WorldRevision) : std::nullopt;
}

int64_t ArenaRosterServerState::AppliedWorldRevision() const { return client.Connection().AppliedWorldRevision; }

}  // namespace QuarnHalvane::Captains
