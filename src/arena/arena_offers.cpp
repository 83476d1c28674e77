/*
 * Decides who may fight, whom they may fight and whether an offer still holds. Gate checks the
 * player, PoolOf rates the defence of each profile, Candidates filters that pool for one actor,
 * Select narrows the result to a short list, and MakeOffer stores an offer for a chosen opponent
 * or for none. StillValid later tests a stored offer against a candidate list. MakeOffer alone
 * changes the state; pool entries, candidates and selections point into it, so they last only as
 * long as those profiles and accounts stay in place.
 */
#include "arena/arena_offers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>

#include "arena/arena_combat.h"
#include "arena/arena_rules.h"
#include "engine/crypto/guid.h"

namespace QuarnHalvane::Arena {

using Core::ArenaAccount;
using Core::ArenaOffer;
using Core::ArenaProfile;
using Core::ArenaRefusal;
using Core::ArenaState;

namespace {

constexpr int64_t Min64 = std::numeric_limits<int64_t>::min();
constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();

// Stops at the lowest value instead of overflowing, which is undefined for signed numbers. The
// comparison itself cannot overflow while seconds is not negative.
int64_t Ago(int64_t now, int64_t seconds) { return now < Min64 + seconds ? Min64 : now - seconds; }
// Stops at the highest value in the same way; a wrapped sum would put an expiry far in the past.
int64_t Later(int64_t now, int64_t seconds) { return now > Max64 - seconds ? Max64 : now + seconds; }

const ArenaAccount* AccountOf(const ArenaState& state, const std::string& player) {
  const auto found = state.Accounts.find(player);
  return found == state.Accounts.end() ? nullptr : &found->second;
}

// A candidate with what orders it. A distance that is not a number (a NaN power or
// reference, or one beyond the double range) sorts after every real one, so that the order
// stays a strict weak order whatever the saved data holds.
struct Ranking {
  const ArenaProfile* profile;
  int64_t gap;
  int window;
  double distance;
  int far;

  // The player id comes last as a tie-break, so equal matches have a fixed order. It is
  // dereferenced unchecked, which holds because Candidates admits only profiles whose PlayerId
  // equals their key.
  auto Usual() const { return std::tie(window, distance, *profile->PlayerId); }
  // With far in front, a player within 400 points goes before a better match in power who is
  // further away.
  auto Filling() const { return std::tie(far, window, distance, *profile->PlayerId); }
};

Ranking RankingOf(const ArenaProfile& p, double power, int32_t points, double reference, int32_t ownPoints) {
  const double ratio = power / reference;
  // A power of 900 against a reference of 1000 gives 0.9 and is near. A reference of 0 or NaN
  // fails the first test and a NaN power the second, so both count as outside the window.
  const bool near = reference > 0 && ratio >= 0.7 && ratio <= 1.4;
  double distance = std::fabs(power - reference);
  if (!std::isfinite(distance)) distance = std::numeric_limits<double>::infinity();
  // Widened before subtracting, since the difference of two int32 values may not fit in one.
  const int64_t gap = static_cast<int64_t>(points) - ownPoints;
  return Ranking{&p, gap, near ? 0 : 1, distance, std::llabs(gap) > 400 ? 1 : 0};
}

// The first `count` rankings that `keep` accepts, in the order `less` gives; one pass, since
// count is a handful and the pool may hold thousands.
template <typename Less, typename Keep>
std::vector<const Ranking*> Best(const std::vector<Ranking>& rankings, std::size_t count, Less less, Keep keep) {
  std::vector<const Ranking*> best;
  // Without this, best.back() in the loop would read from an empty vector.
  if (count == 0) return best;
  best.reserve(count + 1);
  for (const Ranking& r : rankings) {
    if (best.size() == count && !less(&r, best.back())) continue;
    if (!keep(r)) continue;
    // best stays sorted and grows to count + 1 for a moment before its last entry is dropped,
    // hence the size reserved above.
    best.insert(std::upper_bound(best.begin(), best.end(), &r, less), &r);
    if (best.size() > count) best.pop_back();
  }
  return best;
}

bool Holds(const std::vector<std::string>& list, const std::string& player) {
  return std::find(list.begin(), list.end(), player) != list.end();
}

}  // namespace

// The first check that fails names the refusal. Requiring both profile and account here means that
// Select, which uses at() on both, does not throw for a player who passed.
ArenaRefusal ArenaOffers::Gate(const ArenaState& state, std::string_view actor) {
  const std::string player(actor);
  const auto profile = state.Profiles.find(player);
  if (profile == state.Profiles.end() || profile->second.PlayerId != player || AccountOf(state, player) == nullptr) {
    return ArenaRefusal::UnknownPlayer;
  }
  if (profile->second.RuleVersion != ArenaRules::Version) return ArenaRefusal::StaleOffer;
  if (profile->second.CommandCentre < ArenaRules::UnlockCc) return ArenaRefusal::Locked;
  if (!ArenaCombat::Ranked(profile->second.Attack)) return ArenaRefusal::InvalidTeam;
  return ArenaRefusal::None;
}

ArenaOffers::PoolEntry ArenaOffers::EntryOf(const ArenaState& state, const ArenaProfile& profile) {
  PoolEntry entry;
  if (profile.PlayerId) entry.Account = AccountOf(state, *profile.PlayerId);
  entry.RankedDefence = ArenaCombat::Ranked(profile.Defense);
  // Without a ranked defence DefencePower is not computed, and Candidates skips such an entry
  // before reading it.
  if (entry.RankedDefence) entry.DefencePower = ArenaCombat::Power(*profile.Defense);
  return entry;
}

// Entries follow the iteration order of Profiles. Candidates pairs them by position, so no profile
// may be added or removed between the two calls.
std::vector<ArenaOffers::PoolEntry> ArenaOffers::PoolOf(const ArenaState& state) {
  std::vector<PoolEntry> pool;
  pool.reserve(state.Profiles.size());
  for (const auto& [id, profile] : state.Profiles) pool.push_back(EntryOf(state, profile));
  return pool;
}

// Builds the pool for a single query; with several actors and an unchanged state, one pool can
// serve them all through the other overload.
std::vector<ArenaOffers::Candidate> ArenaOffers::Candidates(const ArenaState& state, std::string_view actor,
                                                            int64_t now) {
  return Candidates(state, PoolOf(state), actor, now);
}

std::vector<ArenaOffers::Candidate> ArenaOffers::Candidates(const ArenaState& state, const std::vector<PoolEntry>& pool,
                                                            std::string_view actor, int64_t now) {
  std::vector<Candidate> candidates;
  const std::string player(actor);
  const auto own = state.Profiles.find(player);
  const ArenaAccount* account = AccountOf(state, player);
  if (own == state.Profiles.end() || account == nullptr) return candidates;
  const int64_t activeSince = Ago(now, ActiveSeconds);
  std::size_t index = 0;
  for (const auto& [id, p] : state.Profiles) {
    // Taken before the first continue: a skipped increment would pair later profiles with the
    // wrong entry.
    const PoolEntry& entry = pool[index++];
    if (id == player || p.PlayerId != id || p.ServerId != own->second.ServerId) continue;
    if (p.CommandCentre < ArenaRules::UnlockCc || p.RuleVersion != ArenaRules::Version) continue;
    // The test for more than 0 keeps out a profile that has not taken part, which could otherwise
    // pass when now is smaller than ActiveSeconds.
    const bool active =
        (p.LastParticipation > 0 && p.LastParticipation >= activeSince) || p.PublishedWeek == state.Week;
    if (!active || Holds(account->Opponents, id) || RecentAlliance(own->second, p, now)) continue;
    // Points are booked on the account; a profile without one cannot be fought.
    if (!entry.RankedDefence || entry.Account == nullptr) continue;
    candidates.push_back({&p, entry.Account, entry.DefencePower});
  }
  return candidates;
}

// True for players who share an alliance now, or whose shared time in one ended less than
// AllianceSeconds ago. Missing and blank ids are left out first, because two of them would compare
// equal.
bool ArenaOffers::RecentAlliance(const ArenaProfile& a, const ArenaProfile& b, int64_t now) {
  if (!a.AllianceId.value_or("").empty() && a.AllianceId == b.AllianceId) return true;
  const int64_t endedAfter = Ago(now, AllianceSeconds);
  for (const Core::ArenaMembership& x : a.AllianceHistory) {
    if (x.AllianceId.value_or("").empty()) continue;
    for (const Core::ArenaMembership& y : b.AllianceHistory) {
      if (y.AllianceId != x.AllianceId) continue;
      // The shared time runs from the later joining to the earlier leaving. 100 to 500 and 300 to
      // 900 share 300 to 500; 100 to 500 and 600 to 900 give start 600 and end 500, which the test
      // below rejects, as it does a shared time that has yet to begin.
      const int64_t start = std::max(x.JoinedAt, y.JoinedAt);
      const int64_t end = std::min(x.LeftAt, y.LeftAt);
      if (std::min(now, end) >= start && end > endedAfter) return true;
    }
  }
  return false;
}

std::vector<const ArenaProfile*> ArenaOffers::Select(const ArenaState& state, std::string_view actor,
                                                     const std::vector<Candidate>& candidates) {
  const std::string player(actor);
  const ArenaAccount& account = state.Accounts.at(player);
  const ArenaProfile& own = state.Profiles.at(player);
  // std::max would hand a NaN on from its first argument.
  double reference = account.WeeklyStrongestPower;
  if (own.StrongestPower > reference || std::isnan(reference)) reference = own.StrongestPower;

  // From here on rankings are told apart by address, so the vector must not change once it is
  // filled.
  std::vector<Ranking> rankings;
  rankings.reserve(candidates.size());
  for (const Candidate& c : candidates) {
    rankings.push_back(RankingOf(*c.Profile, c.DefencePower, c.Account->Points, reference, account.Points));
  }
  const auto usual = [](const Ranking* a, const Ranking* b) { return a->Usual() < b->Usual(); };
  const auto filling = [](const Ranking* a, const Ranking* b) { return a->Filling() < b->Filling(); };

  std::vector<const Ranking*> selection;
  const auto selected = [&](const Ranking& r) {
    return std::find(selection.begin(), selection.end(), &r) != selection.end();
  };
  struct Band {
    int64_t from, to;
    std::size_t take;
  };
  // For a player with 1000 points the bands are 800 to 949, 950 to 1050 and 1051 to 1200. They do
  // not overlap, so nobody is taken twice.
  for (const Band band : {Band{-200, -51, 2}, Band{-50, 50, 2}, Band{51, 200, 1}}) {
    const auto taken =
        Best(rankings, band.take, usual, [&](const Ranking& r) { return r.gap >= band.from && r.gap <= band.to; });
    selection.insert(selection.end(), taken.begin(), taken.end());
  }
  // An opponent with 3 points against 1000 has a gap of -997 and fits no band, but can still fill
  // a free place here.
  if (selection.size() < Offered) {
    const auto filled =
        Best(rankings, Offered - selection.size(), filling, [&](const Ranking& r) { return !selected(r); });
    selection.insert(selection.end(), filled.begin(), filled.end());
  }

  const auto offeredBefore = [&](const Ranking* r) { return Holds(account.PreviousList, *r->profile->PlayerId); };
  // No more than Offered replacements can happen, so no more fresh players are needed.
  const std::vector<const Ranking*> fresh =
      Best(rankings, Offered, usual, [&](const Ranking& r) { return !offeredBefore(&r) && !selected(r); });
  std::size_t next = 0;
  while (next < fresh.size()) {
    // Aims at three or more players who were not on the previous list. With one new among five and
    // two fresh ones at hand, the last two old entries are replaced. It ends sooner when fresh
    // players or old entries run out.
    const auto newOnes =
        std::count_if(selection.begin(), selection.end(), [&](const Ranking* r) { return !offeredBefore(r); });
    if (newOnes > 2) break;
    const auto last = std::find_if(selection.rbegin(), selection.rend(), offeredBefore);
    if (last == selection.rend()) break;
    *last = fresh[next++];
  }

  std::vector<const ArenaProfile*> chosen;
  chosen.reserve(selection.size());
  for (const Ranking* r : selection) chosen.push_back(r->profile);
  return chosen;
}

// Records the versions and points of both sides as they are now, so that StillValid can tell when
// either has changed. A null target makes a synthetic offer with holograms; at() throws if a
// player has no account. The result refers to the stored offer, not to a copy.
const ArenaOffer& ArenaOffers::MakeOffer(ArenaState& state, const ArenaProfile& own, const ArenaProfile* target,
                                         int64_t now) {
  ArenaOffer offer;
  offer.RuleVersion = ArenaRules::Version;
  offer.Id = Engine::Guid::NewGuid().ToString();
  offer.AttackerId = own.PlayerId;
  offer.AttackerVersion = own.Version;
  offer.AttackerSourceRevision = own.SourceRevision;
  offer.AttackerPoints = state.Accounts.at(*own.PlayerId).Points;
  if (target != nullptr) {
    offer.DefenderId = target->PlayerId;
    offer.DefenderVersion = target->Version;
    offer.DefenderSourceRevision = target->SourceRevision;
    offer.DefenderPoints = state.Accounts.at(*target->PlayerId).Points;
  } else {
    offer.DefenderPoints = 1000;
  }
  offer.ExpiresAt = Later(now, OfferSeconds);
  offer.Week = state.Week;
  offer.Synthetic = target == nullptr;
  offer.Preview = target != nullptr && target->Defense ? *target->Defense : ArenaCombat::Holograms();
  const std::string id = *offer.Id;
  return state.Offers[id] = std::move(offer);
}

// Expects the actor's current candidates: the defender is looked up there, so one who has since
// been fought or become an ally is turned down without a check of its own.
bool ArenaOffers::StillValid(const ArenaState& state, const ArenaOffer& offer, std::string_view actor, int64_t now,
                             const std::vector<Candidate>& candidates) {
  if (offer.AttackerId != actor || offer.RuleVersion != ArenaRules::Version) return false;
  // An offer is already dead in the second it expires.
  if (now >= offer.ExpiresAt || offer.Week != state.Week) return false;
  const std::string player(actor);
  const auto own = state.Profiles.find(player);
  const ArenaAccount* account = AccountOf(state, player);
  if (own == state.Profiles.end() || account == nullptr) return false;
  if (offer.AttackerVersion != own->second.Version || offer.AttackerPoints != account->Points) return false;
  // A synthetic offer lapses as soon as there is a real opponent to fight.
  if (offer.Synthetic) return candidates.empty();
  const auto defender = std::find_if(candidates.begin(), candidates.end(),
                                     [&](const Candidate& c) { return c.Profile->PlayerId == offer.DefenderId; });
  if (defender == candidates.end()) return false;
  return defender->Profile->Version == offer.DefenderVersion && defender->Account->Points == offer.DefenderPoints;
}

}  // namespace QuarnHalvane::Arena
