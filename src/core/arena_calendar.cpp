#include "core/arena_calendar.h"

#include "core/game_reset_calendar.h"

namespace QuarnHalvane::Core {

int64_t ArenaCalendar::Week(int64_t utc) {
  // Day() is at least INT64_MIN / 86400, so the shift cannot overflow.
  const int64_t shifted = GameResetCalendar::Day(utc) - FirstMonday;
  int64_t week = shifted / 7;
  if (shifted % 7 < 0) --week;
  return week;
}

int64_t ArenaCalendar::WeekEnd(int64_t week) {
  // Exact in 128 bits, then held to the 64-bit range: a week whose start lies below the range
  // may still end inside it.
  constexpr int64_t firstEnd = (FirstMonday + 7) * GameResetCalendar::DaySeconds;
  const __int128 end = static_cast<__int128>(week) * WeekSeconds + firstEnd;
  if (end > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (end < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(end);
}

}  // namespace QuarnHalvane::Core
