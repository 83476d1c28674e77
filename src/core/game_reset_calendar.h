#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

// UTC day arithmetic for daily resets: day n runs from n × 86,400 to the next midnight.
class GameResetCalendar {
 public:
  static constexpr int64_t DaySeconds = 86'400;

  // The day a timestamp falls on, rounded down (so negative timestamps fall on the earlier day).
  static int64_t Day(int64_t timestamp);
  // The first second of a day.
  static int64_t Start(int64_t day);
  // The next 00:00 UTC strictly after the timestamp; a timestamp at midnight yields the following one.
  static int64_t NextReset(int64_t timestamp);
};

}  // namespace QuarnHalvane::Core
