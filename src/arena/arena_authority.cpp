/*
 * Holds the arena's state in memory: it publishes profiles, hands out offers, ranks each server,
 * settles weeks and queues rewards, and gives callers copies. Calls that depend on the time go
 * through Advance first, which settles an ended week, rolls the daily counters and trims old data,
 * so the rest of the call works on a state that is up to date. Capture, Activity and Profile read
 * the state as it stands. `pool` follows the profiles by position and must stay in step with them.
 * A match is held in full in Matches and in slim form in Receipts, and the slim form outlasts the
 * full one.
 */
#include "arena/arena_authority.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

#include "arena/arena_combat.h"
#include "arena/arena_offers.h"
#include "arena/arena_refusal_error.h"
#include "arena/arena_rules.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Arena {

using Core::ArenaAccount;
using Core::ArenaDelivery;
using Core::ArenaMatch;
using Core::ArenaProfile;
using Core::ArenaStanding;
using Core::ArenaState;

namespace {

constexpr int64_t Min64 = std::numeric_limits<int64_t>::min();
constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();

// The moment `seconds` before now, held to the 64-bit range: nothing lies before the minimum.
int64_t Ago(int64_t now, int64_t seconds) { return now < Min64 + seconds ? Min64 : now - seconds; }

// A sum overflows only when both operands have the same sign, so the sign of `b` alone tells which
// end was passed: Max64 + 5 gives Max64, Min64 + -5 gives Min64.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? Max64 : Min64;
  return sum;
}

// Gives two teams a form in which they can be compared as text; Publish uses it to see whether a
// team has changed.
std::string TeamText(const std::optional<Core::ArenaTeam>& team) {
  return Engine::Json::ToJsonText(team, Engine::Json::Profile::Server);
}

}  // namespace

ArenaAuthority::ArenaAuthority(Clock utc, const ArenaState* saved, Resolver solve, std::chrono::milliseconds bound)
    : utc(std::move(utc)), solve(std::move(solve)), bound(bound) {
  // The parameters of the same names have been moved from by now, so the checks must go through
  // `this->`.
  if (!this->utc) throw Engine::ArgumentNullError("utc");
  if (saved != nullptr) state = Copy(*saved);
  if (!this->solve) this->solve = &ArenaCombat::Resolve;
  // Metadata is filled in before Remember runs, so a receipt made here carries the day and the
  // event code. A receipt that is already saved is kept, not rewritten from its match.
  for (auto& [key, match] : state.Matches) {
    RestoreMatchMetadata(match);
    if (!state.Receipts.contains(key)) Remember(key, match);
  }
  for (auto& [key, receipt] : state.Receipts) RestoreMatchMetadata(receipt);
  // The flag follows from the week: a profile with a published week has entered the pool, whatever
  // the save says.
  for (auto& [player, profile] : state.Profiles) {
    if (profile.PublishedWeek != ArenaRules::NoWeek) profile.HasEnteredPool = true;
  }
  pool = ArenaOffers::PoolOf(state);
}

// During the cooldown the refusal and the list are both set: the player gets RefreshCooldown along
// with the offers that still hold. A refusal by the gate returns an empty list. Otherwise the
// player's offers are replaced and the cooldown starts again.
std::vector<Core::ArenaOffer> ArenaAuthority::Refresh(std::string_view actor, Core::ArenaRefusal& refusal) {
  const Hold hold(*this);
  const int64_t now = Advance();
  refusal = ArenaOffers::Gate(state, actor);
  if (refusal != Core::ArenaRefusal::None) return {};
  const std::string player(actor);
  ArenaAccount& account = state.Accounts.at(player);
  const std::vector<ArenaOffers::Candidate> candidates = ArenaOffers::Candidates(state, pool, actor, now);

  std::vector<Core::ArenaOffer> offers;
  if (now < account.RefreshAt) {
    refusal = Core::ArenaRefusal::RefreshCooldown;
    for (const auto& [id, offer] : state.Offers) {
      if (ArenaOffers::StillValid(state, offer, actor, now, candidates)) offers.push_back(Copy(offer));
    }
    // In the last refresh's order; a synthetic offer has no place in it and comes first.
    const auto place = [&](const Core::ArenaOffer& offer) {
      const auto& list = account.PreviousList;
      // A defender missing from the list yields the list's length and sorts last. With A and B in
      // the list, the places are -1 for no defender, 0 for A, 1 for B and 2 for anyone else.
      return offer.DefenderId ? std::find(list.begin(), list.end(), *offer.DefenderId) - list.begin() : -1;
    };
    std::stable_sort(offers.begin(), offers.end(), [&](const auto& a, const auto& b) { return place(a) < place(b); });
    return offers;
  }

  // The choice is made while the state still holds the last list and the old offers; both are
  // replaced only afterwards.
  const std::vector<const ArenaProfile*> selection = ArenaOffers::Select(state, actor, candidates);
  account.PreviousList.clear();
  for (const ArenaProfile* p : selection) account.PreviousList.push_back(*p->PlayerId);
  // Near the end of the range a wrapped sum would lie in the past and lift the cooldown at once;
  // the saturated one keeps it.
  account.RefreshAt = SaturatingAdd(now, ArenaOffers::RefreshSeconds);
  std::erase_if(state.Offers, [&](const auto& entry) { return entry.second.AttackerId == actor; });

  const ArenaProfile& own = state.Profiles.at(player);
  // With nobody to choose from, the player still gets one offer, made without a defender's
  // profile.
  if (selection.empty()) {
    offers.push_back(Copy(ArenaOffers::MakeOffer(state, own, nullptr, now)));
  } else {
    for (const ArenaProfile* p : selection) offers.push_back(Copy(ArenaOffers::MakeOffer(state, own, p, now)));
  }
  return offers;
}

ArenaState ArenaAuthority::Capture() const {
  const Hold hold(*this);
  return Copy(state);
}

// With `earlierCapture` set, `into` must hold a capture taken from this authority: its matches are
// then brought up to date one by one instead of all being copied again. Without it, everything in
// `into` is overwritten.
void ArenaAuthority::CaptureInto(ArenaState& into, bool earlierCapture) {
  const Hold hold(*this);
  if (!earlierCapture) {
    into = state;
    return;
  }
  // Taken out first, because the assignment below copies the state while its own two maps are
  // empty and would wipe these.
  std::map<std::string, ArenaMatch> matches = std::move(into.Matches);
  std::map<std::string, ArenaMatch> receipts = std::move(into.Receipts);
  {
    // The two lists step aside while every other member is assigned, and come back whatever
    // happens.
    struct Aside {
      // Members are initialised in the order they are declared, so this reference has to come
      // before the two maps that move out of it.
      ArenaState& state;
      std::map<std::string, ArenaMatch> matches = std::move(state.Matches);
      std::map<std::string, ArenaMatch> receipts = std::move(state.Receipts);
      explicit Aside(ArenaState& state) : state(state) {
        state.Matches.clear();
        state.Receipts.clear();
      }
      ~Aside() {
        state.Matches = std::move(matches);
        state.Receipts = std::move(receipts);
      }
    } aside(state);
    into = state;
    // Reads from `aside`, since the state's own maps stay empty until this block ends.
    SyncMatches(matches, aside.matches);
    SyncMatches(receipts, aside.receipts);
  }
  into.Matches = std::move(matches);
  into.Receipts = std::move(receipts);
}

// Walks both maps once in key order and makes `target` equal to `source`. With a, b, d in the
// target and b, c, d in the source, a is erased, b is kept, c is inserted before d, and d is kept.
void ArenaAuthority::SyncMatches(std::map<std::string, ArenaMatch>& target,
                                 const std::map<std::string, ArenaMatch>& source) {
  auto at = target.begin();
  for (const auto& [key, match] : source) {
    while (at != target.end() && at->first < key) at = target.erase(at);
    if (at != target.end() && at->first == key) {
      // Relies on a change to a match showing in one of these two values. Frames emptied by
      // Advance show as a different count; a match that agrees in both is left alone, which saves
      // the copy.
      if (at->second.Sequence != match.Sequence || at->second.Frames.size() != match.Frames.size()) at->second = match;
      ++at;
    } else {
      at = std::next(target.emplace_hint(at, key, match));
    }
  }
  // What remains sorts after the last source key, so it has no counterpart there.
  target.erase(at, target.end());
}

// Does not move the clock, so Today is the day of the last call that did. LastSequence covers the
// receipts of all attackers, while the list holds only the actor's own. The bound is exclusive: 7
// returns receipts from 8 on.
ArenaActivity ArenaAuthority::Activity(std::string_view actor, int64_t afterSequence) const {
  const Hold hold(*this);
  ArenaActivity activity;
  activity.Today = ArenaRules::Day(state.LastClock);
  for (const auto& [key, receipt] : state.Receipts) {
    activity.LastSequence = std::max(activity.LastSequence, receipt.Sequence);
    if (receipt.Sequence > afterSequence && receipt.AttackerId == actor) activity.Receipts.push_back(Copy(receipt));
  }
  // The map is ordered by key, not by sequence, so the order has to be made here.
  std::sort(activity.Receipts.begin(), activity.Receipts.end(),
            [](const ArenaMatch& a, const ArenaMatch& b) { return a.Sequence < b.Sequence; });
  for (const auto& [week, standings] : state.History) {
    const auto own = std::find_if(standings.begin(), standings.end(),
                                  [&](const ArenaStanding& standing) { return standing.PlayerId == actor; });
    if (own != standings.end()) activity.Standings.emplace_back(week, *own);
  }
  return activity;
}

std::vector<ArenaStanding> ArenaAuthority::Standings(std::string_view server) {
  const Hold hold(*this);
  Advance();
  return Rank(server);
}

// Offers each open delivery to the sink in queue order. One that the sink does not take stays open
// and is offered again under the same id at the next flush; it does not hold up those behind it.
void ArenaAuthority::FlushDeliveries(IArenaRewardSink* sink) {
  if (sink == nullptr) throw Engine::ArgumentNullError("sink");
  const Hold hold(*this);
  Advance();
  static const std::string none;
  for (std::size_t i = 0; i < state.Deliveries.size(); ++i) {
    const ArenaDelivery& delivery = state.Deliveries[i];
    if (delivery.Delivered) continue;
    const bool taken =
        sink->TryGrantOnce(delivery.Id ? *delivery.Id : none, delivery.PlayerId ? *delivery.PlayerId : none,
                           delivery.Item ? *delivery.Item : none, delivery.Count, delivery.ExpiresAt);
    // Marked only after the sink has accepted, so a delivery whose grant throws stays open.
    if (taken) state.Deliveries[i].Delivered = true;
  }
}

// Stores a copy of the profile, but takes the version, the last participation and the pool entry
// from what is already stored, not from the caller.
void ArenaAuthority::Publish(const ArenaProfile* profile) {
  const Hold hold(*this);
  const int64_t now = Advance();
  if (profile == nullptr || profile->PlayerId.value_or("").empty() || profile->ServerId.value_or("").empty()) {
    throw ArenaRefusalError(IdentityRequired);
  }

  ArenaProfile published = Copy(*profile);
  const std::string& player = *published.PlayerId;
  published.RuleVersion = ArenaRules::Version;

  const auto stored = state.Profiles.find(player);
  const ArenaProfile* old = stored == state.Profiles.end() ? nullptr : &stored->second;
  bool entered = false;
  if (old != nullptr) {
    const bool changed = TeamText(published.Attack) != TeamText(old->Attack) ||
                         TeamText(published.Defense) != TeamText(old->Defense) ||
                         published.AllianceId != old->AllianceId || published.CommandCentre != old->CommandCentre ||
                         published.SourceRevision != old->SourceRevision || old->RuleVersion != ArenaRules::Version;
    // The version counts changes, not calls: publishing the same data again leaves version 4 at 4,
    // and a new alliance makes it 5. At Max64 it stays put instead of wrapping.
    published.Version = changed && old->Version < Max64 ? old->Version + 1 : old->Version;
    published.LastParticipation = old->LastParticipation;
    entered = old->HasEnteredPool;
  } else {
    published.LastParticipation = 0;
    published.Version = 1;
  }
  // A saved account outlives a lost profile with its tokens and store; only a player with no
  // account at all gets a new one.
  if (!state.Accounts.contains(player)) {
    ArenaAccount account;
    account.PointsReachedAt = now;
    // Opening at today keeps the rule that Advance relies on when it skips a day already rolled.
    account.Day = ArenaRules::Day(now);
    state.Accounts.emplace(player, std::move(account));
  }

  // Entry into the pool is permanent: a player who has entered keeps the flag and the original
  // week even if the new defence would not qualify. Before that, the defence decides, and the
  // first one that qualifies stamps the current week.
  if (entered) {
    published.HasEnteredPool = true;
    published.PublishedWeek = old->PublishedWeek;
  } else {
    published.HasEnteredPool = ArenaCombat::Ranked(published.Defense);
    if (published.HasEnteredPool) {
      published.PublishedWeek = state.Week;
    } else {
      published.PublishedWeek = old != nullptr ? old->PublishedWeek : ArenaRules::NoWeek;
    }
  }

  ArenaAccount& account = state.Accounts.at(player);
  // An infinite power could not be written to the save.
  if (std::isfinite(published.StrongestPower)) {
    account.WeeklyStrongestPower = std::max(account.WeeklyStrongestPower, published.StrongestPower);
  }
  // `player` lives in the profile being moved.
  const std::string id = player;
  // Overwrites the profile that `old` points to, so `old` must not be read from here on.
  ArenaProfile& kept = state.Profiles[id] = std::move(published);
  const auto at = static_cast<std::size_t>(state.Profiles.find(id) - state.Profiles.begin());
  const ArenaOffers::PoolEntry entry = ArenaOffers::EntryOf(state, kept);
  // A profile's index is also its index in `pool`. With three profiles, republishing the second
  // replaces entry 1, while a new player lands at index 3, which equals the pool's size, and is
  // appended.
  if (at < pool.size()) {
    pool[at] = entry;
  } else {
    pool.push_back(entry);
  }
}

// Advances first, unlike Profile, because a new day or week rewrites the counters of an account,
// while the passing of time changes no profile.
std::optional<ArenaAccount> ArenaAuthority::Account(std::string_view id) {
  const Hold hold(*this);
  Advance();
  const auto found = state.Accounts.find(std::string(id));
  if (found == state.Accounts.end()) return std::nullopt;
  return Copy(found->second);
}

std::optional<ArenaProfile> ArenaAuthority::Profile(std::string_view id) const {
  const Hold hold(*this);
  const auto found = state.Profiles.find(std::string(id));
  if (found == state.Profiles.end()) return std::nullopt;
  return Copy(found->second);
}

std::vector<ArenaMatch> ArenaAuthority::Records(std::string_view actor) {
  const Hold hold(*this);
  Advance();
  std::vector<const ArenaMatch*> mine;
  for (const auto& [key, match] : state.Matches) {
    if (match.AttackerId == actor || match.DefenderId == actor) mine.push_back(&match);
  }
  std::stable_sort(mine.begin(), mine.end(),
                   [](const ArenaMatch* a, const ArenaMatch* b) { return a->Sequence > b->Sequence; });
  // Cut before copying, so only the newest matches that will be returned are copied, not the
  // player's whole list.
  if (mine.size() > RecordsListed) mine.resize(RecordsListed);
  std::vector<ArenaMatch> records;
  records.reserve(mine.size());
  for (const ArenaMatch* match : mine) records.push_back(Copy(*match));
  return records;
}

void ArenaAuthority::PruneMatchDetails() {
  const Hold hold(*this);
  const int64_t now = Advance();
  const int64_t matchesBefore = Ago(now, MatchesKept);
  for (auto it = state.Matches.begin(); it != state.Matches.end();) {
    if (it->second.AcceptedAt < matchesBefore) {
      // The receipt is written from the match while it still exists; `it->first` and the match are
      // gone after the erase.
      Remember(it->first, it->second);
      // The quest service has long read the match's event; the receipt still answers a repeat.
      if (it->second.Id) {
        state.QuestEvents.erase(*it->second.Id);
        state.QuestEventKinds.erase(*it->second.Id);
      }
      it = state.Matches.erase(it);
    } else {
      ++it;
    }
  }
}

Core::ArenaStoreReceipt ArenaAuthority::BuyStore(std::string_view actor, std::string_view product, std::string_view id,
                                                 int32_t catalog, int64_t week, int64_t price, int32_t set,
                                                 int32_t slot, const ArenaStore::Delivery& deliver,
                                                 const ArenaStore::Draw& random) {
  const Hold hold(*this);
  const int64_t now = Advance();
  const std::string player(actor);
  const auto account = state.Accounts.find(player);
  const auto profile = state.Profiles.find(player);
  // Both are needed: the purchase works on the account and takes the command centre from the
  // profile. An account whose profile was lost is refused just like a player with none.
  if (account == state.Accounts.end() || profile == state.Profiles.end()) throw ArenaRefusalError(NoAccount);
  return ArenaStore::Purchase(&account->second, profile->second.CommandCentre, now, product, id, catalog, week, price,
                              set, slot, deliver, random);
}

// The order matters: the week is settled on the counters as they stood, before the new week is
// recorded, and the trimming runs last.
int64_t ArenaAuthority::Advance() {
  // A clock that steps back is ignored: with 500 stored and 480 read, now stays 500, so no closed
  // day or week opens again.
  const int64_t now = std::max(state.LastClock, utc());
  state.LastClock = now;

  const int64_t week = ArenaRules::Week(now);
  if (week != state.Week) {
    // Only the stored week is settled, however many have passed: going from week 10 to week 13
    // settles 10 and then stands at 13. A fresh state has no week to settle.
    if (state.Week != ArenaRules::NoWeek) SettleWeek(state.Week, now);
    state.Week = week;
    state.Offers.clear();
  }

  const int64_t today = ArenaRules::Day(now);
  // Every account is at today once the day has rolled: a new one opens there.
  if (today != rolledDay) {
    RollDay(today);
    rolledDay = today;
  }

  const int64_t framesBefore = Ago(now, FramesKept);
  for (auto& [key, match] : state.Matches) {
    if (match.AcceptedAt < framesBefore) match.Frames = {};
  }

  Bound(now);
  return now;
}

void ArenaAuthority::RollDay(int64_t today) {
  for (auto& [player, account] : state.Accounts) {
    if (account.Day == today) continue;
    // The ledger is built from the counters, so it must be written before they are cleared. The
    // week's points and wins are not touched here.
    ArchiveDay(player, account);
    account.Used = 0;
    account.PracticeUsed = 0;
    account.DefenseLost = 0;
    account.CompletedToday = 0;
    account.Milestones = 0;
    account.Opponents.clear();
    account.Day = today;
  }
}

// Ranks and pays each server, records the standings, and only then resets the accounts, because
// Rank reads the very counters that the reset clears.
void ArenaAuthority::SettleWeek(int64_t week, int64_t now) {
  std::vector<std::string> servers;
  for (const auto& [player, profile] : state.Profiles) {
    const std::string server = profile.ServerId.value_or("");
    if (std::find(servers.begin(), servers.end(), server) == servers.end()) servers.push_back(server);
  }

  const std::string reward = "weekly:" + std::to_string(week);
  // The end of the week after the settled one.
  const int64_t frameExpiry = ArenaRules::WeekEnd(week == Max64 ? week : week + 1);
  // A server's settlement queues two or three rewards a ranked player: look ids up in a set.
  std::unordered_set<std::string> queued;
  for (const ArenaDelivery& delivery : state.Deliveries) {
    if (delivery.Id) queued.insert(*delivery.Id);
  }
  std::vector<ArenaStanding> settled;
  for (const std::string& server : servers) {
    std::vector<ArenaStanding> list = Rank(server);
    const auto count = static_cast<int32_t>(list.size());
    for (ArenaStanding& standing : list) {
      const std::string& player = *standing.PlayerId;
      standing.Tokens = ArenaRules::WeeklyTokens(standing.Rank, count);
      // Rank lists only players who have an account, so this lookup finds one.
      ArenaAccount& account = state.Accounts.at(player);
      account.Tokens = SaturatingAdd(account.Tokens, standing.Tokens);
      Deliver(player, reward, "GeneralSpeedup10Minutes", 6, 0, &queued);
      Deliver(player, reward, "FluxTube10", 2, 0, &queued);
      // The frame needs at least 100 ranked players on the server: with 99 nobody gets it, with
      // 100 the first three do.
      if (count >= 100 && standing.Rank <= 3) Deliver(player, reward, "CosmeticFrame", 1, frameExpiry, &queued);
    }
    settled.insert(settled.end(), list.begin(), list.end());
  }
  // Standings of all servers share one list, so ranks repeat in it: two servers with ranked
  // players give two entries of rank 1.
  state.History[week] = std::move(settled);

  // Applies to every account, ranked or not. Tokens are left alone and carry over into the new
  // week.
  for (auto& [player, account] : state.Accounts) {
    account.Points = 1000;
    account.Wins = 0;
    account.RealMatches = 0;
    account.PointsReachedAt = now;
    account.WeeklyStrongestPower = 0;
  }
}

std::vector<ArenaStanding> ArenaAuthority::Rank(std::string_view server) const {
  std::vector<std::pair<const std::string*, const ArenaAccount*>> ranked;
  for (const auto& [player, account] : state.Accounts) {
    // Fewer than five real matches in the week leave a player out of the ranking, and so out of
    // the weekly rewards.
    if (account.RealMatches < 5) continue;
    const auto profile = state.Profiles.find(player);
    if (profile == state.Profiles.end() || profile->second.ServerId != server) continue;
    ranked.emplace_back(&player, &account);
  }
  // More points come first, then more wins, then the earlier time of reaching the points. The
  // player id settles what is left, so no two entries tie and the order is the same on each run.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    const ArenaAccount& x = *a.second;
    const ArenaAccount& y = *b.second;
    if (x.Points != y.Points) return x.Points > y.Points;
    if (x.Wins != y.Wins) return x.Wins > y.Wins;
    if (x.PointsReachedAt != y.PointsReachedAt) return x.PointsReachedAt < y.PointsReachedAt;
    return *a.first < *b.first;
  });
  std::vector<ArenaStanding> standings;
  standings.reserve(ranked.size());
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const ArenaAccount& account = *ranked[i].second;
    // Ranks run from 1 without sharing, even at equal points. The zero is the token count, which
    // SettleWeek fills in.
    standings.push_back({*ranked[i].first, static_cast<int32_t>(i + 1), account.Points, account.Wins, 0});
  }
  return standings;
}

// Queues a reward once per player, reason and item: p1 with weekly:12 and FluxTube10 becomes
// p1:weekly:12:FluxTube10. Delivered entries stay in the list and still block a repeat. A `queued`
// set must already hold the ids of all listed deliveries, since the list itself is then not
// searched.
void ArenaAuthority::Deliver(const std::string& actor, const std::string& id, const std::string& item, int32_t count,
                             int64_t expires, std::unordered_set<std::string>* queued) {
  std::string deliveryId = actor + ":" + id + ":" + item;
  if (queued != nullptr) {
    if (!queued->insert(deliveryId).second) return;
  } else {
    for (const ArenaDelivery& delivery : state.Deliveries) {
      if (delivery.Id == deliveryId) return;
    }
  }
  state.Deliveries.push_back({std::move(deliveryId), actor, item, count, false, expires});
}

void ArenaAuthority::ArchiveDay(const std::string& player, const ArenaAccount& account) {
  Core::ArenaDayLedger ledger;
  ledger.Day = account.Day;
  ledger.Used = account.Used;
  ledger.PracticeUsed = account.PracticeUsed;
  ledger.DefenseLost = account.DefenseLost;
  ledger.Completed = account.CompletedToday;
  ledger.Milestones = account.Milestones;
  ledger.Opponents = account.Opponents;
  // The key joins player and day, as in p1:19800, so archiving the same day again replaces its
  // ledger.
  state.Days[player + ":" + std::to_string(account.Day)] = std::move(ledger);
}

// Writes or replaces the slim receipt of a match. The frames and both teams are put back into the
// match afterwards but are absent from the receipt, so they are gone once the match is pruned.
void ArenaAuthority::Remember(const std::string& key, ArenaMatch& match) {
  // The heavy members step aside so that only the slim rest is copied.
  std::vector<Core::ArenaFrame> frames = std::exchange(match.Frames, {});
  std::optional<Core::ArenaTeam> attack = std::exchange(match.Attack, std::nullopt);
  std::optional<Core::ArenaTeam> defense = std::exchange(match.Defense, std::nullopt);
  state.Receipts[key] = Copy(match);
  match.Frames = std::move(frames);
  match.Attack = std::move(attack);
  match.Defense = std::move(defense);
}

// The day is always computed again from the acceptance time, while an event code that is present
// is kept. Practice is tested first, so a match that is both practice and synthetic counts as
// practice.
void ArenaAuthority::RestoreMatchMetadata(ArenaMatch& match) {
  match.AcceptedDay = ArenaRules::Day(match.AcceptedAt);
  if (match.EventCode.value_or("").empty()) {
    match.EventCode = match.Practice    ? "ArenaPracticeCompleted"
                      : match.Synthetic ? "ArenaFallbackCompleted"
                                        : "ArenaRankedCompleted";
  }
}

void ArenaAuthority::Bound(int64_t now) {
  // Only the day archive reads the ledgers; today is at least INT64_MIN / 86400. Receipts,
  // delivered rewards and store receipts are never dropped: each is what answers a repeated
  // request once, and without it the request would be refused or paid out again.
  const int64_t oldestDay = ArenaRules::Day(now) - DaysKept;
  // The oldest day kept is itself included: if today is 100 and 30 days are kept, the ledger of
  // day 70 stays and that of day 69 goes.
  std::erase_if(state.Days, [&](const auto& entry) { return entry.second.Day < oldestDay; });
}

}  // namespace QuarnHalvane::Arena
