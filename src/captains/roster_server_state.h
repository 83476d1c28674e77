#pragma once

#include <cstdint>
#include <optional>

namespace QuarnHalvane::Captains {

// What roster changes read of the game server's client: whether one is set up, whether it is
// sending, and whether the local save still stands where the server's latest view does.
class IRosterServerState {
 public:
  virtual ~IRosterServerState() = default;
  // A server address and token are set.
  virtual bool Configured() const = 0;
  // A request is in flight.
  virtual bool Busy() const = 0;
  // A progress command was sent and not confirmed yet.
  virtual bool HasPendingProgress() const = 0;
  // The world revision of the latest server view; none before a view arrived.
  virtual std::optional<int64_t> ViewWorldRevision() const = 0;
  // The server world revision last merged into the save.
  virtual int64_t AppliedWorldRevision() const = 0;
};

}  // namespace QuarnHalvane::Captains
