#pragma once

#include <cstdint>
#include <optional>

#include "captains/roster_server_state.h"

namespace QuarnHalvane::Testing {

// A server client's state as the roster reads it, set field by field: by default configured,
// idle, nothing pending and the latest view applied.
class FakeRosterServerState final : public Captains::IRosterServerState {
 public:
  bool configured = true;
  bool busy = false;
  bool pendingProgress = false;
  std::optional<int64_t> viewWorldRevision = 7;
  int64_t appliedWorldRevision = 7;

  bool Configured() const override { return configured; }
  bool Busy() const override { return busy; }
  bool HasPendingProgress() const override { return pendingProgress; }
  std::optional<int64_t> ViewWorldRevision() const override { return viewWorldRevision; }
  int64_t AppliedWorldRevision() const override { return appliedWorldRevision; }
};

}  // namespace QuarnHalvane::Testing
