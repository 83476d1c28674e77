#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/ordered_set.h"

namespace QuarnHalvane::Core {
struct FrontierRally;
struct SignalRallyReward;
struct TestWorldState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Frontier {

class FrontierLayout;

// The rules and bilingual lines of the shared world's alliance rallies, as the world screens
// show them: which rally belongs to a target, who may join it, which rewards can still be
// claimed, and what a rally's card says. It reads only the records it is given. Each text comes
// from the caller's `text` (tr, en); numbers and dates follow the current (HUD) culture, dates in
// UTC. A rally's order list always exists (an omitted one reads as empty); an empty participant
// map means its participation is not known.
struct RallyPresentation207 {
  using Text = std::function<std::string(std::string_view tr, std::string_view en)>;
  using AppliedRewards = Core::OrderedSet<std::string>;

  // The last launch time that is still a date: the end of year 9999.
  static constexpr int64_t LastDate = 253'402'300'799;

  // The first open rally of this alliance on this target; none for a blank target or alliance.
  static const Core::FrontierRally* ForTarget(const std::vector<Core::FrontierRally>* rallies, std::string_view target,
                                              std::string_view alliance);
  // Open, not launched, of the player's alliance, led and joined by others, with room left.
  static bool CanJoin(const Core::FrontierRally* rally, std::string_view player, std::string_view alliance);
  // Unclaimed, before its expiry, and not yet applied to the colony.
  static bool RewardReady(const Core::SignalRallyReward* reward, const AppliedRewards* applied, int64_t now);
  static std::optional<int32_t> ReadyRewardCount(const std::vector<Core::SignalRallyReward>* rewards,
                                                 const AppliedRewards* applied, std::optional<int64_t> now);

  static std::string Commander(const Core::TestWorldState* world, const std::optional<std::string>& id,
                               const Text& text);
  static std::string Target(const Core::FrontierRally* rally, const Core::TestWorldState* world,
                            const FrontierLayout* layout, const Text& text);
  static std::string Participation(const Core::FrontierRally* rally, std::string_view player, const Text& text);
  static std::string Status(const Core::FrontierRally* rally, const Text& text);
  static std::string Departure(const Core::FrontierRally* rally, const Text& text);
  static std::string JoinHint(const Core::FrontierRally* rally, std::string_view player, std::string_view alliance,
                              const Text& text);
  // Leader, fleets with participation, status, departure and join hint, one a line.
  static std::string Detail(const Core::FrontierRally* rally, const Core::TestWorldState* world,
                            std::string_view player, std::string_view alliance, const Text& text);
};

}  // namespace QuarnHalvane::Frontier
