#pragma once

#include <cstdint>
#include <limits>

namespace QuarnHalvane::Core {

// Arena weeks, which the arena and the mail that files its weekly rewards share: a week runs
// from Monday 00:00 UTC to the next Monday, over the game's reset days.
class ArenaCalendar {
 public:
  // No week recorded yet.
  static constexpr int64_t NoWeek = std::numeric_limits<int64_t>::min();
  static constexpr int64_t WeekSeconds = 604'800;
  // Day 4 is Monday 1970-01-05, the first day of week 0.
  static constexpr int64_t FirstMonday = 4;

  // Floored, also before the first Monday.
  static int64_t Week(int64_t utc);
  // The first second after the week. Beyond the 64-bit range (the "no week" value among them)
  // it sticks to the range's end rather than wrapping.
  static int64_t WeekEnd(int64_t week);
};

}  // namespace QuarnHalvane::Core
