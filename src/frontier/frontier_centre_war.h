#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/frontier_centre_state.h"
#include "core/save/frontier_strategic_state.h"
#include "engine/json/insertion_ordered_map.h"

namespace QuarnHalvane::Frontier {

// The Saturday war over the frontier's centre, counted as held time: the alliance that holds
// the centre longest in the round wins it. Wars run in seasons of three calendar months (UTC,
// same day and time, the day clamped to the month's length, each season from the end of the
// last), so every machine counts the same season for a round.
//
// The world server runs Begin, Accrue and Winner; the client shows MaximumTonnage. Sums of
// times saturate.
class FrontierCentreWar {
 public:
  static constexpr int32_t MaximumPlayers = 10;
  static constexpr int32_t MonthsPerSeason = 3;
  static constexpr int32_t TonnageMarches = 4;
  static constexpr int32_t TonnageCommandCentreLevel = 30;

  // Four marches at Command Centre 30.
  static int32_t MaximumTonnage();
  // Three calendar months after `at`; beyond the 64-bit range it stops at its end.
  static int64_t ThreeMonthsAfter(int64_t at);

  // Starts the round once: advances the season to the round's start, restores the guns and
  // resets the centre stronghold.
  static void Begin(Core::FrontierCentreState& state, Core::FrontierWarRound& round, Core::FrontierStronghold& fort);
  // Counts the held time of the fort's owner from the last count up to `at` (within the round).
  static void Accrue(Core::FrontierWarRound& round, Core::FrontierStronghold& fort, int64_t at);
  // The alliance that held the centre longest; among equals the holder at the end, else the
  // one that reached its total first, else the first id in ordinal order. None when nobody
  // held it.
  static std::optional<std::string> Winner(const Core::FrontierWarRound& round);
};

// What a commander earns from a centre war: combat points from the damage dealt against a
// reference health (90 at most, +10 for the winning side from 10 points on), a grade by the
// final points and that many quarters of a reference fleet cost back as resources.
//
// The world server runs FinalPoints and Resources; the client shows CombatPoints and Grade.
class CentreRewards {
 public:
  static constexpr int32_t MaximumCombatPoints = 90;
  static constexpr int32_t WinnerBonus = 10;

  // 0 for a reference health that is not positive and finite, or a damage that is negative
  // or not finite.
  static int32_t CombatPoints(const Core::CentreRewardEntry& entry);
  // 0..4: 0..9, 10..29, 30..59, 60..99, 100 and more.
  static int32_t Grade(int32_t points);
  static int32_t FinalPoints(const Core::CentreRewardEntry& entry, std::optional<std::string_view> winner);
  // Per reference cost, floor(grade × cost / 4), exact and within 64 bits.
  static Engine::Json::InsertionOrderedMap<int64_t> Resources(const Core::CentreRewardEntry& entry, int32_t grade);
};

}  // namespace QuarnHalvane::Frontier
