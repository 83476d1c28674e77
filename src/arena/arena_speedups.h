#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/items/arena_speedup_job.h"

namespace QuarnHalvane::Core {
class GameClock;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class BuildingManager;
class IBuildingProduction;
class ResearchManager;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Arena {

// One settlement's building queue as the list of busy jobs reads it.
struct SpeedupSettlement {
  std::string SettlementId;
  // The key of the queued building job.
  std::string QueueJobId;
  // The queued building kind's name; none while nothing is queued.
  std::optional<std::string> QueuedKind;
  int64_t QueueCompletesAt = 0;
  bool IsPacked = false;
};

// The colony's settlements as the list needs them: their queues, settled logistics and the
// queue's own speed-up.
class ISpeedupSettlements {
 public:
  virtual ~ISpeedupSettlements() = default;
  // Brings the shipments between the settlements and the colony up to the time.
  virtual void SettleUpTo(int64_t timestamp) = 0;
  // In registry order.
  virtual std::vector<SpeedupSettlement> Settlements() const = 0;
  // False when the settlement is packed, queues nothing, holds another job, the queue has ended
  // by now or seconds < 1; otherwise the completion moves to max(now, completion − seconds).
  virtual bool TrySpeedUp(const std::string& settlementId, const std::string& jobId, int64_t now, int64_t seconds) = 0;
};

// The services the busy jobs come from. The clock, production and the buildings are needed;
// a service the colony does not have is null and lists nothing.
struct ArenaSpeedupSources {
  Core::GameClock* clock = nullptr;
  Economy::IBuildingProduction* production = nullptr;
  Economy::BuildingManager* buildings = nullptr;
  Economy::ResearchManager* research = nullptr;
  Economy::UnitProductionService* units = nullptr;
  ISpeedupSettlements* settlements = nullptr;
};

// The one list of colony jobs a speed-up can shorten right now: busy buildings, busy sub-units,
// active research, active unit lanes, then settlements building and not packed. Production is
// settled first, and the settlements' logistics before they are read. A listed job's functions
// keep the values of its key, so one that has since completed or restarted reads 0 and refuses.
class ArenaSpeedups {
 public:
  // Throws Engine::ArgumentNullError naming the first missing one of clock, production and
  // buildings.
  static std::vector<Economy::ArenaSpeedupJob> Available(const ArenaSpeedupSources& sources);
};

}  // namespace QuarnHalvane::Arena
