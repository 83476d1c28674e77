/*
 * Answers speed-up code from plain public fields that a test sets directly, and logs what that
 * code does in return. Commands and saves are only recorded: neither changes the flags, revisions
 * or stocks. Arena items are the exception, as using or adjusting them really moves their counts.
 * The job helper at the end builds listed jobs whose callbacks work on its own fields, so a test
 * can put them in the session's job list and then read the effect from the helper.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/arena_speedup_job.h"
#include "economy/items/speedup_session.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Testing {

// The session as the speed-up items see it, with every source in the test's hands: flags, the
// server's items, a journal, arena items, the busy jobs and a wallet. It records the commands
// started and the saves.
class FakeSpeedupSession final : public Economy::ISpeedupSession {
 public:
  bool serverOwns = false;
  std::optional<std::string> saveBlocked;
  bool configured = false;
  bool busy = false;
  bool pendingAttack = false;
  bool pendingProgress = false;
  bool pendingAlliance = false;
  bool hasView = false;
  int64_t viewRevision = 0;
  int64_t appliedRevision = 0;
  std::optional<Economy::ServerItemCounts> items;
  std::optional<Economy::SpeedupAllianceRights> rights;
  std::vector<Economy::ArenaSpeedupJob> jobs;
  std::map<Economy::SpeedupKind, Economy::SpeedupStock> journal;
  std::map<std::string, int64_t> arenaItems;
  Economy::DiamondWallet wallet{100};
  bool playtest = false;
  std::optional<std::string> saveRefusal;

  std::vector<Engine::Json::Value> commands;
  // Request id, item and job of every arena item use.
  struct ArenaUse {
    std::string requestId;
    std::string item;
    std::string job;
  };
  std::vector<ArenaUse> arenaUses;
  int saves = 0;

  bool ServerOwnsColonyEconomy() const override { return serverOwns; }
  std::optional<std::string> SaveBlockedReason() const override { return saveBlocked; }
  bool ServerConfigured() const override { return configured; }
  bool ServerBusy() const override { return busy; }
  bool ServerHasPendingAttack() const override { return pendingAttack; }
  bool PendingProgressCommand() const override { return pendingProgress; }
  bool PendingAllianceCommand() const override { return pendingAlliance; }
  bool HasServerView() const override { return hasView; }
  int64_t ServerViewWorldRevision() const override { return viewRevision; }
  int64_t AppliedWorldRevision() const override { return appliedRevision; }
  // Items set without hasView stay hidden, so a test needs both to show server stock.
  const Economy::ServerItemCounts* ServerItems() const override { return hasView && items ? &*items : nullptr; }
  // Leaves busy and the pending flags as they are; a test that wants a command in flight sets them
  // itself.
  void StartSpeedupCommand(Engine::Json::Value values) override { commands.push_back(std::move(values)); }
  std::optional<Economy::SpeedupAllianceRights> FreshAllianceRights() const override { return rights; }
  std::vector<Economy::ArenaSpeedupJob> SpeedupTargets() override { return jobs; }
  // The pointer leads into the map, so writing through it changes the journal, and a later
  // SetJournalStock for the same kind shows through it. Null when the kind has no entry.
  Economy::SpeedupStock* JournalStock(Economy::SpeedupKind kind) override {
    auto found = journal.find(kind);
    return found != journal.end() ? &found->second : nullptr;
  }
  void SetJournalStock(Economy::SpeedupKind kind, Economy::SpeedupStock stock) override {
    journal[kind] = std::move(stock);
  }
  int64_t ArenaItemCount(std::string_view itemId) const override {
    auto found = arenaItems.find(std::string(itemId));
    return found != arenaItems.end() ? found->second : 0;
  }
  // The arena inventory's rule in short: a held item of 5, 10 or 60 minutes, applied first.
  bool UseArenaItem(const std::string& requestId, const std::string& itemId, const std::string& jobId,
                    const std::function<bool(int64_t)>& apply) override {
    const std::map<std::string, int64_t> worth{
        {"GeneralSpeedup5Minutes", 300}, {"GeneralSpeedup10Minutes", 600}, {"GeneralSpeedup60Minutes", 3'600}};
    auto seconds = worth.find(itemId);
    // The order matters: apply runs only for a known item that is held, and the item is taken only
    // after apply returns true. If apply refuses or throws, the count and arenaUses stay as they
    // were. With one 5-minute item, apply receives 300 and the count drops to 0; a second use
    // stops before apply.
    if (seconds == worth.end() || ArenaItemCount(itemId) < 1 || !apply || !apply(seconds->second)) return false;
    --arenaItems[itemId];
    arenaUses.push_back({requestId, itemId, jobId});
    return true;
  }
  bool AdjustArenaItem(const std::string& itemId, int64_t delta) override {
    // An absent item counts as 0. From 3, a delta of -3 leaves 0 and succeeds, while -4 is refused
    // and changes nothing.
    if (ArenaItemCount(itemId) + delta < 0) return false;
    arenaItems[itemId] += delta;
    return true;
  }
  Economy::DiamondWallet* Wallet() override { return &wallet; }
  bool LocalPlaytestAvailable() const override { return playtest; }
  std::optional<std::string> Save() override {
    // Counted even when saveRefusal makes the save fail, so saves tells attempts, not successes.
    ++saves;
    return saveRefusal;
  }
};

// A job whose remaining time the test sets and whose Apply takes seconds off while it accepts,
// recording every call; `during` runs inside Apply.
struct FakeSpeedupJob {
  explicit FakeSpeedupJob(int64_t remaining) : remaining(remaining) {}

  int64_t remaining = 0;
  bool accepts = true;
  bool throws = false;
  std::vector<int64_t> applied;
  std::function<void()> during;

  // Both callbacks hold this object's address, so it must outlive the returned job and its copies
  // and must not be moved meanwhile. Copies of the job all act on the same remaining time.
  Economy::ArenaSpeedupJob Listed(std::string id, Economy::SpeedupKind kind) {
    Economy::ArenaSpeedupJob job;
    job.Id = std::move(id);
    job.Label = "Test job";
    job.Kind = kind;
    job.RemainingSeconds = [this] { return remaining; };
    job.Apply = [this](int64_t seconds) {
      // Recorded before anything can refuse or throw, so failed attempts are listed too.
      applied.push_back(seconds);
      // Runs before throws, accepts and remaining are read, so the hook can still change the
      // outcome of this very call.
      if (during) during();
      if (throws) throw std::runtime_error("apply failed");
      if (!accepts || seconds < 1) return false;
      // Stops at zero: with 200 left, applying 300 succeeds and leaves 0, while applied keeps the
      // full 300.
      remaining = std::max<int64_t>(0, remaining - seconds);
      return true;
    };
    return job;
  }
};

}  // namespace QuarnHalvane::Testing
