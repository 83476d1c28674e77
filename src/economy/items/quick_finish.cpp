/*
 * Finishes a speedup job in one step, paid for with held items or from the diamond wallet. With a
 * server configured, Items and Velix only send it a command and change nothing locally. Otherwise
 * both check Allowed, look the job up, take the payment and then pass the seconds to ApplyOrUndo
 * with a callback that returns the payment; Save runs only once the job has accepted the time.
 * TakenItems remembers what to return, and the shared applying flag keeps a second local finish
 * from starting meanwhile.
 */
#include "economy/items/quick_finish.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "economy/items/arena_speedup_job.h"
#include "economy/items/speedup_inventory.h"
#include "economy/items/speedup_session.h"
#include "economy/wallet/diamond_wallet.h"

namespace QuarnHalvane::Economy {

namespace {

constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();
constexpr int64_t MaxPlannedCount = std::numeric_limits<int32_t>::max();

// Both helpers need operands of 0 or more: with a negative b, Max64 - b would itself overflow.
int64_t SaturatingSum(int64_t a, int64_t b) { return a > Max64 - b ? Max64 : a + b; }
int64_t SaturatingProduct(int64_t a, int64_t b) { return a != 0 && b > Max64 / a ? Max64 : a * b; }

void StartCommand(ISpeedupSession& session, const std::string& jobId, const char* mode) {
  Engine::Json::Object values;
  values.Set("job", jobId);
  values.Set("mode", mode);
  session.StartSpeedupCommand(Engine::Json::Value(std::move(values)));
}

// Items taken for a finish, by where they came from, so that a refusal puts each back.
class TakenItems {
 public:
  explicit TakenItems(ISpeedupSession& session) : session(session) {}

  // Up to count items of the minutes from the journal's stock of the kind; how many.
  int64_t FromJournal(SpeedupKind kind, int32_t minutes, int64_t count) {
    SpeedupStock* stock = session.JournalStock(kind);
    if (stock == nullptr || count < 1) return 0;
    const auto held = stock->find(minutes);
    if (held == stock->end()) return 0;
    // A negative stored count is read as 0, so the subtraction below can never add items.
    const int64_t taken = std::min(count, std::max<int64_t>(0, held->second));
    if (taken < 1) return 0;
    // The entry stays in the stock even at 0, so GiveBack's += restores the map exactly as it was.
    held->second -= taken;
    journal.push_back({kind, minutes, taken});
    return taken;
  }

  int64_t FromArena(int32_t minutes, int64_t count) {
    const std::optional<std::string> item = SpeedupInventory::ArenaItem(minutes);
    if (!item || count < 1 || session.HasServerView()) return 0;
    const int64_t taken = std::min(count, std::max<int64_t>(0, session.ArenaItemCount(*item)));
    // Recorded only once the session has accepted the adjustment; otherwise GiveBack would hand
    // out items that were never taken.
    if (taken < 1 || !session.AdjustArenaItem(*item, -taken)) return 0;
    arena.push_back({*item, taken});
    return taken;
  }

  void GiveBack() {
    for (const Journal& entry : journal)
      if (SpeedupStock* stock = session.JournalStock(entry.kind)) (*stock)[entry.minutes] += entry.count;
    for (const Arena& entry : arena) session.AdjustArenaItem(entry.item, entry.count);
    // Emptying both lists makes a second GiveBack do nothing instead of returning the items twice.
    journal.clear();
    arena.clear();
  }

 private:
  struct Journal {
    SpeedupKind kind;
    int32_t minutes;
    int64_t count;
  };
  struct Arena {
    std::string item;
    int64_t count;
  };
  ISpeedupSession& session;
  std::vector<Journal> journal;
  std::vector<Arena> arena;
};

}  // namespace

// Sets the flag for one local finish and clears it on every way out.
class ApplyingScope {
 public:
  // The class sits outside the unnamed namespace because QuickFinish befriends
  // Economy::ApplyingScope; inside it, this would be another class without access to the flag.
  ApplyingScope() { QuickFinish::applying = true; }
  ~ApplyingScope() { QuickFinish::applying = false; }
  ApplyingScope(const ApplyingScope&) = delete;
  ApplyingScope& operator=(const ApplyingScope&) = delete;
};

std::optional<SpeedupStock> QuickFinish::Plan(int64_t seconds, const SpeedupStock& stock) {
  return SpeedupPlanner::Plan(seconds, stock);
}

std::optional<SpeedupStock> QuickFinish::Plan(ISpeedupSession& session, const ArenaSpeedupJob* job) {
  if (job == nullptr || !job->RemainingSeconds) return std::nullopt;
  std::set<int32_t> minutes;
  for (const int32_t held : SpeedupInventory::Durations(session, job->Kind)) minutes.insert(held);
  for (const int32_t held : SpeedupInventory::Durations(session, SpeedupKind::General)) minutes.insert(held);
  SpeedupStock stock;
  for (const int32_t held : minutes) {
    int64_t count = SpeedupInventory::Count(session, job->Kind, held);
    // For a General job the first count already holds the General items; adding them again would
    // plan twice what is held.
    if (job->Kind != SpeedupKind::General)
      count = SaturatingSum(count, SpeedupInventory::Count(session, SpeedupKind::General, held));
    stock[held] = std::min(MaxPlannedCount, count);
  }
  return SpeedupPlanner::Plan(job->RemainingSeconds(), stock);
}

// Taking 1 off first rounds up without overflowing near the 64-bit limit: 300 s gives 299 / 300 +
// 1 = 1, 301 s gives 2.
int64_t QuickFinish::VelixCost(int64_t seconds) { return seconds < 1 ? 0 : (seconds - 1) / 300 + 1; }

bool QuickFinish::Allowed(ISpeedupSession& session) {
  return !session.ServerOwnsColonyEconomy() && !applying && session.LocalPlaytestAvailable() &&
         !session.SaveBlockedReason();
}

bool QuickFinish::Items(ISpeedupSession& session, const std::string& jobId) {
  if (session.ServerConfigured()) {
    if (session.ServerBusy()) return false;
    StartCommand(session, jobId, "quick");
    return true;
  }
  if (!Allowed(session)) return false;
  const std::vector<ArenaSpeedupJob> targets = session.SpeedupTargets();
  const ArenaSpeedupJob* target = FindSpeedupJob(targets, jobId);
  if (target == nullptr) return false;
  const std::optional<SpeedupStock> plan = Plan(session, target);
  if (!plan) return false;
  // Every planned item must still be held: the time is applied only for items taken.
  TakenItems taken(session);
  int64_t seconds = 0;
  for (const auto& [minutes, count] : *plan) {
    int64_t left = count;
    // Typed items go first because they fit only this kind of job. With 3 five-minute items
    // planned and 1 typed, 1 General and 2 arena ones held, left runs 3, 2, 1, 0 and one arena
    // item remains.
    if (target->Kind != SpeedupKind::General) left -= taken.FromJournal(target->Kind, minutes, left);
    left -= taken.FromJournal(SpeedupKind::General, minutes, left);
    left -= taken.FromArena(minutes, left);
    if (left > 0) {
      // Earlier durations in this loop may already be taken, so a shortage in one returns them
      // all.
      taken.GiveBack();
      return false;
    }
    // The items' full time is counted, even beyond what the job still needs: one of 60 and three
    // of 5 minutes make 3600 + 900 = 4500 s.
    seconds = SaturatingSum(seconds, SaturatingProduct(SaturatingProduct(minutes, count), 60));
  }
  ApplyingScope scope;
  if (!ApplyOrUndo(*target, seconds, [&taken] { taken.GiveBack(); })) return false;
  session.Save();
  return true;
}

bool QuickFinish::Velix(ISpeedupSession& session, const std::string& jobId) {
  if (session.ServerConfigured()) {
    if (session.ServerBusy()) return false;
    StartCommand(session, jobId, "velix");
    return true;
  }
  if (!Allowed(session)) return false;
  const std::vector<ArenaSpeedupJob> targets = session.SpeedupTargets();
  const ArenaSpeedupJob* target = FindSpeedupJob(targets, jobId);
  if (target == nullptr || !target->RemainingSeconds) return false;
  // Read once, so that the price and the time applied come from the same number of seconds.
  const int64_t remaining = target->RemainingSeconds();
  if (remaining <= 0) return false;
  const int64_t price = VelixCost(remaining);
  DiamondWallet* wallet = session.Wallet();
  if (wallet == nullptr || !wallet->CanAfford(price)) return false;
  // Raised before the spend, so the flag also covers anything that runs while the wallet changes.
  ApplyingScope scope;
  if (!wallet->TrySpend(price)) return false;
  if (!ApplyOrUndo(*target, remaining, [wallet, price] { wallet->Refund(price); })) return false;
  session.Save();
  return true;
}

}  // namespace QuarnHalvane::Economy
