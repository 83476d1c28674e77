#include "core/game_reset_calendar.h"

#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {

int64_t GameResetCalendar::Day(int64_t timestamp) {
  // Floor division in integers: exact for every timestamp, where a double loses whole seconds
  // beyond 2^53.
  int64_t day = timestamp / DaySeconds;
  if (timestamp % DaySeconds < 0) --day;
  return day;
}

int64_t GameResetCalendar::Start(int64_t day) { return Engine::SaturatingMul(day, DaySeconds); }

int64_t GameResetCalendar::NextReset(int64_t timestamp) {
  return Engine::SaturatingAdd(Start(Day(timestamp)), DaySeconds);
}

}  // namespace QuarnHalvane::Core
