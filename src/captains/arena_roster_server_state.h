#pragma once

#include <cstdint>
#include <optional>

#include "captains/roster_server_state.h"

namespace QuarnHalvane::Server {
class ArenaRemoteClient;
}

namespace QuarnHalvane::Captains {

// The roster's view of the game's server client. The client outlives this adapter.
class ArenaRosterServerState final : public IRosterServerState {
 public:
  explicit ArenaRosterServerState(const Server::ArenaRemoteClient& client) : client(client) {}

  bool Configured() const override;
  bool Busy() const override;
  bool HasPendingProgress() const override;
  std::optional<int64_t> ViewWorldRevision() const override;
  int64_t AppliedWorldRevision() const override;

 private:
  const Server::ArenaRemoteClient& client;
};

}  // namespace QuarnHalvane::Captains
