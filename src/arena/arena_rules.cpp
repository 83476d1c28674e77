#include "arena/arena_rules.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/game_reset_calendar.h"
#include "core/save/arena_match.h"
#include "engine/core/argument_error.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Arena {

// The records stamp the same version on what they start with.
static_assert(std::string_view(ArenaRules::Version) == Core::ArenaRuleVersion);

int64_t ArenaRules::Day(int64_t utc) { return Core::GameResetCalendar::Day(utc); }

int64_t ArenaRules::Week(int64_t utc) {
  // Day() is at least INT64_MIN / 86400, so the shift cannot overflow.
  const int64_t shifted = Day(utc) - FirstMonday;
  int64_t week = shifted / 7;
  if (shifted % 7 < 0) --week;
  return week;
}

int64_t ArenaRules::WeekEnd(int64_t week) {
  // Exact in 128 bits, then held to the 64-bit range: a week whose start lies below the range
  // may still end inside it.
  constexpr int64_t firstEnd = (FirstMonday + 7) * Core::GameResetCalendar::DaySeconds;
  const __int128 end = static_cast<__int128>(week) * WeekSeconds + firstEnd;
  if (end > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (end < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(end);
}

int32_t ArenaRules::WinPoints(int32_t attacker, int32_t defender) {
  // In double: the difference of two int32 values does not fit an int32.
  const double quotient = (static_cast<double>(defender) - static_cast<double>(attacker)) / 20.0;
  const int64_t points = 20 + Engine::RoundHalfAwayFromZeroToInt64(quotient);
  return static_cast<int32_t>(std::clamp<int64_t>(points, 10, 30));
}

int32_t ArenaRules::WeeklyTokens(int32_t rank, int32_t count) {
  if (rank < 1 || rank > count) {
    throw Engine::ArgumentOutOfRangeError("rank", "The rank must lie between 1 and the number of ranked players.");
  }
  const double share = static_cast<double>(rank) / static_cast<double>(count);
  if (share <= 0.01) return 600;
  if (share <= 0.05) return 500;
  if (share <= 0.10) return 450;
  if (share <= 0.25) return 400;
  if (share <= 0.50) return 350;
  return 300;
}

}  // namespace QuarnHalvane::Arena
