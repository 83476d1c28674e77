#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/arena_match.h"
#include "core/save/arena_state.h"

namespace QuarnHalvane::Arena {

// The opponent offers' rules over the engine's state: who may play ranked, who may be
// matched, how five are chosen by points bands, and when an offer still holds. The engine
// calls these under its lock; they read no clock of their own.
class ArenaOffers {
 public:
  static constexpr int64_t OfferSeconds = 120;
  static constexpr int64_t RefreshSeconds = 10;
  // How long a shared alliance keeps two players apart after it ended.
  static constexpr int64_t AllianceSeconds = 259'200;
  // A player who fought within this span before now is active.
  static constexpr int64_t ActiveSeconds = 604'800;
  static constexpr std::size_t Offered = 5;

  // What a refresh reads of each profile beyond its own fields, one entry per profile in the
  // profiles' order: the account its points are booked on (none for a damaged state) and its
  // defence's check and power. The engine keeps these beside its state and renews a profile's
  // entry when the profile is published, so that a refresh over a large pool does not walk
  // every team and look up every account again.
  struct PoolEntry {
    const Core::ArenaAccount* Account = nullptr;
    bool RankedDefence = false;
    double DefencePower = 0;
  };
  static PoolEntry EntryOf(const Core::ArenaState& state, const Core::ArenaProfile& profile);
  static std::vector<PoolEntry> PoolOf(const Core::ArenaState& state);

  // An eligible opponent with the account its points are booked on.
  struct Candidate {
    const Core::ArenaProfile* Profile;
    const Core::ArenaAccount* Account;
    double DefencePower;
  };

  // UnknownPlayer (no profile or account), StaleOffer (another rule version), Locked (Command
  // Centre below 8), InvalidTeam (an attack that is not ranked), else None.
  static Core::ArenaRefusal Gate(const Core::ArenaState& state, std::string_view actor);
  // The players the actor may be matched with now, in the profiles' order.
  static std::vector<Candidate> Candidates(const Core::ArenaState& state, std::string_view actor, int64_t now);
  // The same from the pool's entries, which must be those of state.
  static std::vector<Candidate> Candidates(const Core::ArenaState& state, const std::vector<PoolEntry>& pool,
                                           std::string_view actor, int64_t now);
  // Allied now, or members of one alliance at the same time until less than 72 hours ago.
  static bool RecentAlliance(const Core::ArenaProfile& a, const Core::ArenaProfile& b, int64_t now);
  // At most five of the candidates, in offer order: by points bands, then the nearest by
  // power, then players not offered last time in place of those that were.
  static std::vector<const Core::ArenaProfile*> Select(const Core::ArenaState& state, std::string_view actor,
                                                       const std::vector<Candidate>& candidates);
  // Stores and returns a new offer against target, or a synthetic one when target is null.
  static const Core::ArenaOffer& MakeOffer(Core::ArenaState& state, const Core::ArenaProfile& own,
                                           const Core::ArenaProfile* target, int64_t now);
  // Whether a stored offer still holds for the actor: its own, unexpired, of this week, at
  // both sides' current versions and points, and against a candidate (a synthetic one only
  // while there is none).
  static bool StillValid(const Core::ArenaState& state, const Core::ArenaOffer& offer, std::string_view actor,
                         int64_t now, const std::vector<Candidate>& candidates);
};

}  // namespace QuarnHalvane::Arena
