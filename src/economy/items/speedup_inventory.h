#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/speedup_kind.h"
#include "economy/items/speedup_planner.h"

namespace QuarnHalvane::Economy {

class ISpeedupSession;

// The player's speed-up items as the game sees them: the server's view when a server is
// configured, else the quest journal and the arena rewards. Stateless.
class SpeedupInventory {
 public:
  // The local stock of a kind; null when there is none.
  static const SpeedupStock* Stock(ISpeedupSession& session, SpeedupKind kind);
  // Counts below 0 count 0; sums stop at the 64-bit maximum.
  static int64_t Count(ISpeedupSession& session, SpeedupKind kind, int32_t minutes);
  // The minutes held, distinct and ascending.
  static std::vector<int32_t> Durations(ISpeedupSession& session, SpeedupKind kind);
  // One item on the job named by its key (or the server's command for it); false, nothing
  // changed, when refused.
  static bool Use(ISpeedupSession& session, SpeedupKind kind, int32_t minutes, const std::string& jobId);
  // The signal workshop's conversion between Construction and Research items: none when done,
  // else the refusal text (nothing changed) or the save's refusal.
  static std::optional<std::string> Convert(ISpeedupSession& session, SpeedupKind kind, const SpeedupStock& selected);
  // The arena reward item for 5, 10 or 60 minutes.
  static std::optional<std::string> ArenaItem(int32_t minutes);
};

}  // namespace QuarnHalvane::Economy
