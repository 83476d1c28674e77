#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/arena_speedup_job.h"
#include "economy/items/speedup_kind.h"
#include "economy/items/speedup_planner.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Economy {

class DiamondWallet;

// The server's view of the player's items: item id → count, in the view's order.
using ServerItemCounts = Engine::Json::InsertionOrderedMap<int64_t>;

// The alliance rights the signal workshop judges, from a fresh server view.
struct SpeedupAllianceRights {
  int32_t ConnectedSignals = 0;
  int64_t MemberSince = 0;
  int64_t Now = 0;
};

// What the speed-up items and quick finish read and change of the game session: who owns the
// colony economy, the server client and its view, the list of busy jobs, the item stocks of the
// quest journal and the arena rewards, the alliance's rights, the premium wallet, the playtest
// gate and saving. The session implements it; a source the game does not have yet answers
// "none" (no stock, no rights).
class ISpeedupSession {
 public:
  virtual ~ISpeedupSession() = default;

  virtual bool ServerOwnsColonyEconomy() const = 0;
  // The save's refusal reason; none while saving is allowed.
  virtual std::optional<std::string> SaveBlockedReason() const = 0;

  // The server client. Without a configured one the rest of these answer false or none.
  virtual bool ServerConfigured() const = 0;
  virtual bool ServerBusy() const = 0;
  virtual bool ServerHasPendingAttack() const = 0;
  virtual bool PendingProgressCommand() const = 0;
  virtual bool PendingAllianceCommand() const = 0;
  virtual bool HasServerView() const = 0;
  virtual int64_t ServerViewWorldRevision() const = 0;
  virtual int64_t AppliedWorldRevision() const = 0;
  // The view's items; null without a view or when it carried none.
  virtual const ServerItemCounts* ServerItems() const = 0;
  // Starts the colony command "speedup" with these values; the reply arrives later.
  virtual void StartSpeedupCommand(Engine::Json::Value values) = 0;
  // None unless a fresh view carried the player's alliance rights.
  virtual std::optional<SpeedupAllianceRights> FreshAllianceRights() const = 0;

  // The busy jobs now (production settled first).
  virtual std::vector<ArenaSpeedupJob> SpeedupTargets() = 0;

  // The quest journal's stock: General is its Speedups, another kind its TypedSpeedups entry;
  // null when there is none. SetJournalStock creates or replaces a kind's entry.
  virtual SpeedupStock* JournalStock(SpeedupKind kind) = 0;
  virtual void SetJournalStock(SpeedupKind kind, SpeedupStock stock) = 0;

  // The arena reward inventory's items.
  virtual int64_t ArenaItemCount(std::string_view itemId) const = 0;
  // Uses one item under the request id through apply; false when refused.
  virtual bool UseArenaItem(const std::string& requestId, const std::string& itemId, const std::string& jobId,
                            const std::function<bool(int64_t)>& apply) = 0;
  // Adds delta to the item's count; false, changing nothing, when that would go below 0.
  virtual bool AdjustArenaItem(const std::string& itemId, int64_t delta) = 0;

  // Null when the session has no wallet.
  virtual DiamondWallet* Wallet() = 0;
  virtual bool LocalPlaytestAvailable() const = 0;
  // Saves now; the refusal reason when the save was refused.
  virtual std::optional<std::string> Save() = 0;
};

}  // namespace QuarnHalvane::Economy
