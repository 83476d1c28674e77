#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "arena/arena_offers.h"
#include "arena/arena_resolution.h"
#include "arena/arena_rules.h"
#include "arena/arena_store.h"
#include "core/save/arena_state.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Arena {

// Where rewards leave the engine: the player's reward inventory.
class IArenaRewardSink {
 public:
  virtual ~IArenaRewardSink() = default;
  // True when the delivery is now, or already was, in the player's inventory; false when the
  // sink does not take it (another player's, an unknown item, no room): it is offered again.
  virtual bool TryGrantOnce(const std::string& deliveryId, const std::string& playerId, const std::string& itemId,
                            int32_t count, int64_t expiresAt) = 0;
};

// What the reward inventory and the quests read of one player's activity, taken in one go under
// the engine's lock rather than from two copies of the whole state.
struct ArenaActivity {
  // The arena day of the engine's clock.
  int64_t Today = 0;
  // The highest sequence of any match the engine remembers, 0 with none.
  int64_t LastSequence = 0;
  // The slim receipts of the player's own matches (as attacker) after the sequence asked for,
  // in sequence order.
  std::vector<Core::ArenaMatch> Receipts;
  // Week → the player's first standing of that settled week, weeks ascending.
  std::vector<std::pair<int64_t, Core::ArenaStanding>> Standings;
};

// The arena's rules engine. Its state sits behind one lock; every public operation takes it for
// its whole run, first brings the state up to the clock (all but Capture and Profile) and hands
// out copies, never its own records. Days and weeks turn lazily, at the first operation after.
// The clock and the reward sink run under the lock: one that calls back into the engine raises
// Engine::InvalidOperationError rather than deadlocking. Publish's and the store's refusals
// raise ArenaRefusalError; offers and matches return theirs, and nothing throws from data.
class ArenaAuthority {
 public:
  using Clock = std::function<int64_t()>;
  using Resolver = std::function<void(Core::ArenaMatch&)>;

  // What the state keeps of each list: seconds of the engine's clock, days, or a count.
  static constexpr int64_t FramesKept = 7 * 86'400;
  static constexpr int64_t MatchesKept = 30 * 86'400;
  static constexpr int64_t DaysKept = 35;

  static constexpr const char* IdentityRequired = "Trusted player identity required";
  static constexpr const char* NoAccount = "Arena hesabı bulunamadı.";
  static constexpr const char* LocalPlayer = "player:local";

  // utc (required) gives the current UTC Unix seconds; saved (copied) is the state to continue
  // from, null for a new one; solve resolves matches, ArenaCombat::Resolve when empty, within
  // bound. The clock is not read here.
  ArenaAuthority(Clock utc, const Core::ArenaState* saved = nullptr, Resolver solve = {},
                 std::chrono::milliseconds bound = ArenaResolution::ResolveTimeout);
  ArenaAuthority(const ArenaAuthority&) = delete;
  ArenaAuthority& operator=(const ArenaAuthority&) = delete;

  // Up to five opponents for a ranked match, or one synthetic offer when nobody is eligible;
  // refusal says why the list is empty (the gate) or not new (RefreshCooldown: the offers of
  // the last refresh that still hold, in its order).
  std::vector<Core::ArenaOffer> Refresh(std::string_view actor, Core::ArenaRefusal& refusal);

  // Accepts one of the actor's offers and resolves the ranked match. A repeated request id
  // answers with the first match (or its slim receipt); a resolution that fails or outruns the
  // bound gives an invalid match that costs nothing. Refusals come back in the reply.
  Core::ArenaReply Accept(std::string_view actor, std::string_view offerId, std::string_view requestId);
  // A practice match against the own defence, the tutorial's holograms or, when friend names
  // one, an alliance mate's defence. Uses no ranked right and books no points.
  Core::ArenaReply Practice(std::string_view actor, std::string_view requestId, bool tutorial,
                            std::string_view friendId = {});

  // The whole state, as it stands: the clock is not advanced.
  Core::ArenaState Capture() const;
  // The same, assigned over `into`, whose lists and texts are reused where they fit. When `into`
  // holds an earlier capture of this engine, its matches and receipts that still stand are
  // kept as they are: once stored, a match only ever loses its frames. So a save's capture of
  // a year of play copies what changed since the last.
  void CaptureInto(Core::ArenaState& into, bool earlierCapture);
  // The actor's activity since a sequence (0 for all of it); does not advance the clock.
  ArenaActivity Activity(std::string_view actor, int64_t afterSequence) const;
  // The server's current ranking, with no tokens yet.
  std::vector<Core::ArenaStanding> Standings(std::string_view server);
  // Offers every pending delivery, in order; what the sink takes is never offered again.
  void FlushDeliveries(IArenaRewardSink* sink);

  // Stores a copy as the player's profile; the first one opens the player's account.
  void Publish(const Core::ArenaProfile* profile);
  std::optional<Core::ArenaAccount> Account(std::string_view id);
  // Does not advance the clock.
  std::optional<Core::ArenaProfile> Profile(std::string_view id) const;
  // The latest full matches the actor attacked or defended in, newest first.
  std::vector<Core::ArenaMatch> Records(std::string_view actor);
  static constexpr std::size_t RecordsListed = 50;
  // Full matches older than MatchesKept give way to their slim receipts; only this does it.
  void PruneMatchDetails();
  // One purchase from the weekly token store for the actor, with the Command Centre level of
  // the actor's profile; the arguments are ArenaStore::Purchase's.
  Core::ArenaStoreReceipt BuyStore(std::string_view actor, std::string_view product, std::string_view id,
                                   int32_t catalog, int64_t week, int64_t price, int32_t set, int32_t slot,
                                   const ArenaStore::Delivery& deliver, const ArenaStore::Draw& random);

  // A deep copy of an arena record (or of a list or map of them): the records hold their
  // members by value, so a value copy duplicates every nested record and collection and
  // shares nothing, and it keeps what the JSON form cannot carry (a NaN stays a NaN, which a
  // team check must still see). An offer's Notice follows its Synthetic on the copy too.
  template <typename T>
  static T Copy(const T& value) {
    return value;
  }
  // Null gives null.
  template <typename T>
  static std::optional<T> Copy(const std::optional<T>& value) {
    return value;
  }

 private:
  class Hold;

  int64_t Advance();
  // Starts today's counters on every account still on an earlier day.
  void RollDay(int64_t today);
  void SettleWeek(int64_t week, int64_t now);
  std::vector<Core::ArenaStanding> Rank(std::string_view server) const;
  // Nothing when a delivery of that id exists; `queued`, when given, holds every id queued.
  void Deliver(const std::string& actor, const std::string& id, const std::string& item, int32_t count, int64_t expires,
               std::unordered_set<std::string>* queued = nullptr);
  void ArchiveDay(const std::string& player, const Core::ArenaAccount& account);
  void Remember(const std::string& key, Core::ArenaMatch& match);
  // The daily milestones the account's completed matches reach, paid once each.
  void Milestones(const std::string& actor, Core::ArenaAccount& account);
  // The stored match or receipt that answers a repeated request.
  std::optional<Core::ArenaReply> Repeated(const std::string& key) const;
  // The week a fresh reading of the clock falls in.
  int64_t WeekNow() const;
  static void RestoreMatchMetadata(Core::ArenaMatch& match);
  // Makes `target` hold `source`, keeping the entries of the same key, sequence and frames.
  static void SyncMatches(std::map<std::string, Core::ArenaMatch>& target,
                          const std::map<std::string, Core::ArenaMatch>& source);
  void Bound(int64_t now);

  mutable std::mutex gate;
  // The thread inside an operation, so that a call back from the clock or the sink is caught.
  mutable std::atomic<std::thread::id> holder{};
  Clock utc;
  Resolver solve;
  std::chrono::milliseconds bound;
  Core::ArenaState state;
  // ArenaOffers' entry of every profile, in the profiles' order; renewed by Publish.
  std::vector<ArenaOffers::PoolEntry> pool;
  // The day every account was last brought to; a walk over them all is needed only after it.
  int64_t rolledDay = ArenaRules::NoDay;
};

// The lock of one operation. A thread that already holds it is inside an operation and came
// back through the clock or the sink: locking again would never return.
class ArenaAuthority::Hold {
 public:
  explicit Hold(const ArenaAuthority& engine) : engine(engine) {
    if (engine.holder.load() == std::this_thread::get_id()) {
      throw Engine::InvalidOperationError(
          "The arena engine was called from inside one of its own operations (by its clock or reward sink)");
    }
    engine.gate.lock();
    engine.holder.store(std::this_thread::get_id());
  }
  ~Hold() {
    engine.holder.store(std::thread::id{});
    engine.gate.unlock();
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  const ArenaAuthority& engine;
};

}  // namespace QuarnHalvane::Arena
