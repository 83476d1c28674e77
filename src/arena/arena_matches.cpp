/*
 * Runs accepted matches and practice matches for the arena's authority. Both entry points move the
 * clock on, reject unusable request ids, answer a repeated request with its stored match, and
 * refuse unmet conditions before they change rights, points or matches. They solve the match
 * within a bound, keep it under the request key and reply with a copy. An accepted match reserves
 * the right first and undoes that on failure; practice charges only after success. Points, wins
 * and daily milestones move on the accepted path only.
 */
#include "arena/arena_matches.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_offers.h"
#include "arena/arena_resolution.h"
#include "arena/arena_rules.h"
#include "arena/arena_store.h"
#include "core/blank_text.h"
#include "engine/crypto/guid.h"

namespace QuarnHalvane::Arena {

using Core::ArenaAccount;
using Core::ArenaMatch;
using Core::ArenaProfile;
using Core::ArenaRefusal;
using Core::ArenaReply;

namespace {

template <typename T>
T SaturatingAdd(T a, T b) {
  T sum = 0;
  // Overflow needs both values to have the same sign, so the sign of b tells which limit was
  // passed. For int32_t, 2147483640 + 10 gives 2147483647.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  return sum;
}

ArenaReply Refused(ArenaRefusal refusal) { return ArenaReply{refusal, std::nullopt}; }

bool Holds(const std::vector<std::string>& list, const std::string& player) {
  return std::find(list.begin(), list.end(), player) != list.end();
}

}  // namespace

bool ArenaMatches::UsableRequestId(std::string_view requestId) {
  return !Core::IsBlank(requestId) && requestId.size() <= ArenaStore::MaxRequestId;
}

// Lets a client send a request again: the same key gives back the stored match and costs nothing
// more. Matches are searched before receipts, and a match that failed to resolve is returned in
// the same way.
std::optional<ArenaReply> ArenaAuthority::Repeated(const std::string& key) const {
  const auto match = state.Matches.find(key);
  if (match != state.Matches.end()) return ArenaReply{ArenaRefusal::None, Copy(match->second)};
  const auto receipt = state.Receipts.find(key);
  if (receipt != state.Receipts.end()) return ArenaReply{ArenaRefusal::None, Copy(receipt->second)};
  return std::nullopt;
}

// Reads the clock again without storing it; a clock that has gone back is held at LastClock.
int64_t ArenaAuthority::WeekNow() const { return ArenaRules::Week(std::max(state.LastClock, utc())); }

ArenaReply ArenaAuthority::Accept(std::string_view actor, std::string_view offerId, std::string_view requestId) {
  const Hold hold(*this);
  const int64_t now = Advance();
  if (!ArenaMatches::UsableRequestId(requestId)) return Refused(ArenaRefusal::StaleOffer);
  const std::string player(actor);
  const std::string key = Core::ArenaRequestKey(actor, requestId);
  // Must come before the checks below. A retry of the match that used the last right would
  // otherwise be answered with NoRights.
  if (auto repeated = Repeated(key)) return *repeated;

  const ArenaRefusal gate = ArenaOffers::Gate(state, actor);
  if (gate != ArenaRefusal::None) return Refused(gate);
  if (now >= ArenaRules::WeekEnd(state.Week) - ArenaMatches::ClosingSeconds)
    return Refused(ArenaRefusal::SeasonClosing);
  // at() throws for a missing entry, so Gate has to let through only actors that have both.
  ArenaAccount& account = state.Accounts.at(player);
  ArenaProfile& own = state.Profiles.at(player);
  if (account.Used >= ArenaRules::DailyRights) return Refused(ArenaRefusal::NoRights);

  const auto stored = state.Offers.find(std::string(offerId));
  if (stored == state.Offers.end() || stored->second.AttackerId != actor) return Refused(ArenaRefusal::StaleOffer);
  const Core::ArenaOffer& offer = stored->second;
  // An offer holds only for the state it was made in: a new profile version or a change of points
  // makes it stale, and so does reaching ExpiresAt itself.
  if (offer.RuleVersion != ArenaRules::Version || now >= offer.ExpiresAt || offer.Week != state.Week ||
      offer.AttackerVersion != own.Version || offer.AttackerPoints != account.Points) {
    return Refused(ArenaRefusal::StaleOffer);
  }
  const std::vector<ArenaOffers::Candidate> candidates = ArenaOffers::Candidates(state, pool, actor, now);
  ArenaProfile* target = nullptr;
  if (offer.Synthetic) {
    // A hologram match is allowed only while no real opponent is available.
    if (!candidates.empty()) return Refused(ArenaRefusal::StaleOffer);
  } else {
    const std::string defender = offer.DefenderId.value_or("");
    if (Holds(account.Opponents, defender)) return Refused(ArenaRefusal::DuplicateOpponent);
    const auto profile = state.Profiles.find(defender);
    const bool candidate = std::any_of(candidates.begin(), candidates.end(), [&](const ArenaOffers::Candidate& c) {
      return *c.Profile->PlayerId == defender;
    });
    // The order matters: at() runs only once the defender is known to be a current candidate.
    if (profile == state.Profiles.end() || !candidate || profile->second.Version != offer.DefenderVersion ||
        state.Accounts.at(defender).Points != offer.DefenderPoints) {
      return Refused(ArenaRefusal::StaleOffer);
    }
    target = &profile->second;
  }

  ArenaMatch created;
  created.Id = Engine::Guid::NewGuid().ToString();
  created.RequestId = std::string(requestId);
  created.AttackerId = player;
  created.DefenderId = target != nullptr ? target->PlayerId : std::nullopt;
  created.Attack = own.Attack;
  created.Defense = target != nullptr && target->Defense ? *target->Defense : ArenaCombat::Holograms();
  created.Week = state.Week;
  created.AcceptedAt = now;
  created.AcceptedDay = account.Day;
  created.AttackerVersion = own.Version;
  created.AttackerSourceRevision = own.SourceRevision;
  if (target != nullptr) {
    created.DefenderVersion = target->Version;
    created.DefenderSourceRevision = target->SourceRevision;
  }
  state.Sequence = SaturatingAdd<int64_t>(state.Sequence, 1);
  created.Sequence = state.Sequence;
  created.Synthetic = offer.Synthetic;
  created.EventCode = offer.Synthetic ? ArenaMatches::FallbackEvent : ArenaMatches::RankedEvent;

  ++account.Used;
  // Stored before solving, so the solver works on the stored match itself. created is moved from
  // and must not be read again.
  ArenaMatch& match = state.Matches[key] = std::move(created);
  if (target != nullptr) account.Opponents.push_back(*target->PlayerId);

  // A failed match stays stored as Invalid and the reply carries no refusal; a retry gets the same
  // match.
  if (!ArenaResolution::ResolveBounded(match, solve, bound)) {
    match.Invalid = true;
    match.Reason = ArenaMatches::RankedFailed;
    // Asks for the week again, as time passes during solving. Once the week has changed, the right
    // is not given back.
    if (WeekNow() == match.Week) --account.Used;
    if (target != nullptr) std::erase(account.Opponents, *target->PlayerId);
    Remember(key, match);
    return ArenaReply{ArenaRefusal::None, Copy(match)};
  }

  // Paid for a resolved match whatever its outcome; a win over a real opponent adds VictoryTokens
  // below.
  match.TokensGranted = ArenaMatches::MatchTokens;
  account.CompletedToday = SaturatingAdd(account.CompletedToday, 1);
  state.QuestEvents[*match.Id] = player;
  state.QuestEventKinds[*match.Id] = *match.EventCode;

  if (target != nullptr) {
    ArenaAccount& defender = state.Accounts.at(*target->PlayerId);
    account.RealMatches = SaturatingAdd(account.RealMatches, 1);
    own.LastParticipation = now;
    target->LastParticipation = now;
    if (match.Outcome == Combat::Squads::SquadBattleOutcome::Victory) {
      // Both scores must be read before either is changed.
      const int32_t gain = ArenaRules::WinPoints(account.Points, defender.Points);
      match.PointsGained = gain;
      account.Points = SaturatingAdd(account.Points, gain);
      account.Wins = SaturatingAdd(account.Wins, 1);
      account.PointsReachedAt = now;
      // A saved day's loss above the cap, or negative points, must not turn the loss into a gain.
      const int64_t room = int64_t{ArenaMatches::DailyDefenceLoss} - defender.DefenseLost;
      // The smallest of the defender's points, the room left and half the gain rounded up, never
      // below 0. With 200 points, room 5 and gain 15 that is min(200, 5, 8) = 5.
      const auto loss =
          static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>({defender.Points, room, (gain + 1) / 2})));
      match.PointsLost = loss;
      defender.Points -= loss;
      defender.DefenseLost += loss;
      if (loss > 0) defender.PointsReachedAt = now;
      match.TokensGranted += ArenaMatches::VictoryTokens;
    }
  }
  account.Tokens = SaturatingAdd<int64_t>(account.Tokens, match.TokensGranted);
  // Needs the raised CompletedToday. Milestone tokens go to the account and are not counted in
  // TokensGranted.
  Milestones(player, account);
  Remember(key, match);
  return ArenaReply{ArenaRefusal::None, Copy(match)};
}

void ArenaAuthority::Milestones(const std::string& actor, ArenaAccount& account) {
  for (const ArenaMatches::Milestone& row : ArenaMatches::Milestones) {
    // The bit marks a row as paid, so it is not paid again while the bit stays set. A count that
    // has passed several unpaid rows pays each of them in one call.
    if (account.CompletedToday < row.Completed || (account.Milestones & row.Bit) != 0) continue;
    account.Milestones |= row.Bit;
    account.Tokens = SaturatingAdd(account.Tokens, row.Tokens);
    Deliver(actor, "daily:" + std::to_string(account.Day) + ":" + std::to_string(row.Completed), row.Item, row.Count,
            0);
  }
}

ArenaReply ArenaAuthority::Practice(std::string_view actor, std::string_view requestId, bool tutorial,
                                    std::string_view friendId) {
  const Hold hold(*this);
  const int64_t now = Advance();
  if (!ArenaMatches::UsableRequestId(requestId)) return Refused(ArenaRefusal::StaleOffer);
  const std::string player(actor);
  const std::string key = Core::ArenaRequestKey(actor, requestId);
  if (auto repeated = Repeated(key)) return *repeated;

  const auto found = state.Profiles.find(player);
  const auto accountFound = state.Accounts.find(player);
  if (found == state.Profiles.end() || accountFound == state.Accounts.end())
    return Refused(ArenaRefusal::UnknownPlayer);
  const ArenaProfile& own = found->second;
  ArenaAccount& account = accountFound->second;
  if (own.RuleVersion != ArenaRules::Version) return Refused(ArenaRefusal::StaleOffer);
  if (own.CommandCentre < ArenaRules::UnlockCc) return Refused(ArenaRefusal::Locked);

  std::optional<Core::ArenaTeam> defense;
  bool usesRight = true;
  if (tutorial) {
    // Until the first tutorial reward is paid, the tutorial costs no practice use; after that it
    // counts like other practice.
    if (account.TutorialRewarded && account.PracticeUsed >= ArenaRules::DailyPractice) {
      return Refused(ArenaRefusal::NoRights);
    }
    defense = ArenaCombat::Holograms();
    usesRight = account.TutorialRewarded;
  } else {
    if (account.PracticeUsed >= ArenaRules::DailyPractice) return Refused(ArenaRefusal::NoRights);
    defense = own.Defense;
  }

  // Naming oneself counts as no friend.
  const bool withFriend = !friendId.empty() && friendId != actor;
  if (withFriend) {
    const auto mate = state.Profiles.find(std::string(friendId));
    // Two players without an alliance would compare equal, so the player's own alliance must not
    // be empty. The end() test guards the reads after it.
    const bool allowed = mate != state.Profiles.end() && mate->second.AllowAlliancePractice &&
                         mate->second.ServerId == own.ServerId && mate->second.RuleVersion == ArenaRules::Version &&
                         !own.AllianceId.value_or("").empty() && mate->second.AllianceId == own.AllianceId;
    if (!allowed) return Refused(ArenaRefusal::InvalidPracticeTarget);
    defense = mate->second.Defense;
  }

  Core::ArenaTeam attack = own.Attack ? *own.Attack : ArenaCombat::Holograms();
  // Only the tutorial fills gaps. Squads in slots 0 and 3 get holograms in 1, 2 and 4; outside it
  // a short team is refused as invalid below.
  if (tutorial && attack.Groups.size() <= 4) {
    for (const Combat::Squads::SquadSnapshot& hologram : ArenaCombat::Holograms().Groups) {
      const bool taken = std::any_of(attack.Groups.begin(), attack.Groups.end(),
                                     [&](const auto& squad) { return squad.Slot == hologram.Slot; });
      if (!taken) attack.Groups.push_back(hologram);
    }
  }
  // Also catches a missing defence, since the optional overload is false for an empty one.
  if (!ArenaCombat::Valid(attack) || !ArenaCombat::Valid(defense)) return Refused(ArenaRefusal::InvalidTeam);

  ArenaMatch created;
  created.Id = Engine::Guid::NewGuid().ToString();
  created.RequestId = std::string(requestId);
  created.AttackerId = player;
  created.DefenderId = withFriend ? std::string(friendId) : player;
  created.Attack = std::move(attack);
  created.Defense = std::move(defense);
  created.AcceptedAt = now;
  created.Week = state.Week;
  created.AcceptedDay = account.Day;
  created.EventCode = ArenaMatches::PracticeEvent;
  created.Practice = true;
  state.Sequence = SaturatingAdd<int64_t>(state.Sequence, 1);
  created.Sequence = state.Sequence;

  // Solved before it is stored or charged, so that nothing has to be undone: a failure uses up
  // neither a practice use nor the tutorial reward.
  if (!ArenaResolution::ResolveBounded(created, solve, bound)) {
    created.Invalid = true;
    created.Reason = ArenaMatches::PracticeFailed;
  } else if (usesRight) {
    ++account.PracticeUsed;
  } else {
    account.TutorialRewarded = true;
    account.Tokens = SaturatingAdd<int64_t>(account.Tokens, ArenaMatches::TutorialTokens);
    created.TokensGranted = ArenaMatches::TutorialTokens;
  }
  ArenaMatch& match = state.Matches[key] = std::move(created);
  Remember(key, match);
  return ArenaReply{ArenaRefusal::None, Copy(match)};
}

}  // namespace QuarnHalvane::Arena
