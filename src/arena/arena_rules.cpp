/*
 * Answers the arena's calendar questions through the core calendars and works out win points and
 * weekly tokens by plain arithmetic. Nothing here keeps state, so the calls may come in any order.
 */
#include "arena/arena_rules.h"

#include <algorithm>
#include <string_view>

#include "core/arena_calendar.h"
#include "core/game_reset_calendar.h"
#include "core/save/arena_match.h"
#include "engine/core/argument_error.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Arena {

// The records stamp the same version on what they start with.
static_assert(std::string_view(ArenaRules::Version) == Core::ArenaRuleVersion);

int64_t ArenaRules::Day(int64_t utc) { return Core::GameResetCalendar::Day(utc); }

int64_t ArenaRules::Week(int64_t utc) { return Core::ArenaCalendar::Week(utc); }

int64_t ArenaRules::WeekEnd(int64_t week) { return Core::ArenaCalendar::WeekEnd(week); }

int32_t ArenaRules::WinPoints(int32_t attacker, int32_t defender) {
  // In double: the difference of two int32 values does not fit an int32.
  const double quotient = (static_cast<double>(defender) - static_cast<double>(attacker)) / 20.0;
  // An attacker at 1000 against a defender at 1050 gives 2.5, which rounds to 3, so the win is
  // worth 23.
  const int64_t points = 20 + Engine::RoundHalfAwayFromZeroToInt64(quotient);
  return static_cast<int32_t>(std::clamp<int64_t>(points, 10, 30));
}

int32_t ArenaRules::WeeklyTokens(int32_t rank, int32_t count) {
  if (rank < 1 || rank > count) {
    throw Engine::ArgumentOutOfRangeError("rank", "The rank must lie between 1 and the number of ranked players.");
  }
  // The check above also keeps count at 1 or more, so this never divides by zero. A share equal to
  // a limit takes the better tier: rank 5 of 100 gets 500, rank 6 gets 450.
  const double share = static_cast<double>(rank) / static_cast<double>(count);
  if (share <= 0.01) return 600;
  if (share <= 0.05) return 500;
  if (share <= 0.10) return 450;
  if (share <= 0.25) return 400;
  if (share <= 0.50) return 350;
  return 300;
}

}  // namespace QuarnHalvane::Arena
