#pragma once

#include <cstdint>
#include <limits>

#include "core/arena_calendar.h"

namespace QuarnHalvane::Arena {

// The arena's fixed numbers, its calendar and its two scoring formulas. Arena days are the
// game's reset days, so they turn at 00:00 UTC with every other daily reset; arena weeks run
// from Monday 00:00 UTC to the next Monday.
class ArenaRules {
 public:
  static constexpr const char* Version = "arena-1.1";
  static constexpr int32_t DailyRights = 5;
  static constexpr int32_t DailyPractice = 10;
  static constexpr int32_t Robots = 12;
  static constexpr int32_t UnlockCc = 8;

  // No day or week recorded yet.
  static constexpr int64_t NoDay = std::numeric_limits<int64_t>::min();
  static constexpr int64_t NoWeek = Core::ArenaCalendar::NoWeek;

  static constexpr int64_t WeekSeconds = Core::ArenaCalendar::WeekSeconds;
  static constexpr int64_t FirstMonday = Core::ArenaCalendar::FirstMonday;

  static int64_t Day(int64_t utc);
  // Floored, also before the first Monday.
  static int64_t Week(int64_t utc);
  // The first second after the week. Beyond the 64-bit range (the "no week" value among them)
  // it sticks to the range's end rather than wrapping.
  static int64_t WeekEnd(int64_t week);
  // 20 + round((defender - attacker) / 20), halves away from zero, within 10 to 30.
  static int32_t WinPoints(int32_t attacker, int32_t defender);
  // Throws Engine::ArgumentOutOfRangeError unless 1 <= rank <= count.
  static int32_t WeeklyTokens(int32_t rank, int32_t count);
};

}  // namespace QuarnHalvane::Arena
