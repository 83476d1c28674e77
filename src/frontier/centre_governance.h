#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "core/save/first_occurrence_map.h"
#include "core/save/frontier_centre_state.h"
#include "core/save/frontier_strategic_state.h"

namespace QuarnHalvane::Frontier {

// Asked for an index below n (n > 0); an answer outside 0..n - 1 is brought into range.
using CentreRandom = std::function<int32_t(int32_t)>;

// The governance of the frontier's centre: the winner of Saturday's centre war opens a term,
// its R5 leader has 24 hours to choose one general decision, which gives the members +15 %
// for 14 days; a decision may be chosen again 14 days after its last choice, and an overdue
// term is decided by lot among the decisions available at its deadline.
//
// The world server runs Choose, Settle, AutoSelect and Effects; the client reads the state
// through Current, Title, Benefit, AvailableAt and Deadline. Refusals are the Turkish texts
// players see and change nothing; none means done. Sums of times saturate.
class CentreGovernance {
 public:
  static constexpr std::array<std::string_view, 4> Decisions = {"harvest", "science", "construction", "industry"};
  static constexpr int64_t SelectionSeconds = 86'400;
  static constexpr int64_t EffectSeconds = 1'209'600;
  static constexpr float Multiplier = 1.15f;
  static constexpr std::string_view SourcePrefix = "alliance:frontier:centre:";

  // The term with the greatest start, the earliest listed among equals; nullptr for none.
  static const Core::CentreTerm* Current(const Core::FrontierCentreState& state);
  // "Karar bekleniyor" for none or an unknown decision.
  static std::string Title(std::optional<std::string_view> decision);
  // The industry text for anything but harvest, science and construction.
  static std::string Benefit(std::optional<std::string_view> decision);
  // When the decision may be chosen again; 0 when no term chose it.
  static int64_t AvailableAt(const Core::FrontierCentreState& state, std::string_view decision);
  // The end of the term's decision window.
  static int64_t Deadline(const Core::CentreTerm& term);
  // When the term's decision stops working; 0 while undecided.
  static int64_t EndsAt(const Core::CentreTerm& term);

  static std::optional<std::string> Choose(Core::FrontierCentreState& state, std::string_view termId,
                                           std::string_view alliance, int32_t rank, std::string_view player,
                                           std::string_view decision, int64_t now);
  // Opens one term for every centre round of the site that closed with a winner by now, each
  // once, and makes the decisions that are overdue.
  static void Settle(Core::FrontierCentreState& state, const Core::FirstOccurrenceMap<Core::FrontierWarRound>& rounds,
                     std::string_view siteId, int64_t now, const CentreRandom& random);
  static void AutoSelect(Core::FrontierCentreState& state, int64_t now, const CentreRandom& random);
  // One row per decided term, from its choice for 14 days; none for a choice before its term.
  static std::vector<Core::ProductionModifier> Effects(const Core::FrontierCentreState& state);
};

// The centre's officers: the governing alliance's R5 appoints members of at least 30 days to
// the science, construction and industry posts, each a personal +15 % for seven days. A post
// blocks its office for the seven days even when cut short, ends when the centre changes
// hands or the holder leaves the alliance, and a commander holds one post at a time.
//
// The world server runs Assign, Revoke, Settle and Effects; the client reads Latest and
// EffectiveEnd.
class CentreOfficers {
 public:
  static constexpr std::array<std::string_view, 3> Offices = {"science", "construction", "industry"};
  static constexpr int64_t MembershipSeconds = 2'592'000;
  static constexpr int64_t TermSeconds = 604'800;
  static constexpr std::string_view SourcePrefix = "alliance:frontier:officer:";

  // A player's current alliance id, empty for none.
  using Membership = std::function<std::string(std::string_view player)>;

  // The appointment to the office with the greatest start, the earliest listed among equals.
  static const Core::CentreOfficer* Latest(const Core::FrontierCentreState& state, std::string_view office);
  // The end of the post, its revocation when that came first.
  static int64_t EffectiveEnd(const Core::CentreOfficer& officer);

  // `memberAlliance` and `joinedAt` are the candidate's alliance and when the candidate joined it.
  static std::optional<std::string> Assign(Core::FrontierCentreState& state, std::string_view id,
                                           std::string_view alliance, int32_t rank, std::string_view actor,
                                           std::string_view office, std::string_view player, std::string_view name,
                                           std::string_view memberAlliance, int64_t joinedAt, int64_t now);
  // Cuts the player's running posts short at `at` (never before their start).
  static void Revoke(Core::FrontierCentreState& state, std::string_view player, int64_t at);
  // Ends the posts whose alliance lost the centre or whose holder left it (asked only with a
  // membership function).
  static void Settle(Core::FrontierCentreState& state, const Membership& membership, int64_t now);
  // The player's rows, one per post that ran for a while.
  static std::vector<Core::ProductionModifier> Effects(const Core::FrontierCentreState& state, std::string_view player);
};

}  // namespace QuarnHalvane::Frontier
