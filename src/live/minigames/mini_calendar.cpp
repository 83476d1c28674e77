#include "live/minigames/mini_calendar.h"

#include <limits>

namespace QuarnHalvane::Live {
namespace {

constexpr std::int64_t kWeek = 604800;
constexpr std::int64_t kShift = 259200;  // the epoch was a Thursday

}  // namespace

// Division truncates as the server's does. A sum or product beyond 64 bits saturates, which
// keeps the calendar monotonic at the extremes instead of wrapping.
std::int64_t MiniCalendar::Week(std::int64_t t) {
  std::int64_t shifted = 0;
  if (__builtin_add_overflow(t, kShift, &shifted)) return std::numeric_limits<std::int64_t>::max() / kWeek;
  return shifted / kWeek;
}

std::int64_t MiniCalendar::Sunday(std::int64_t week) {
  std::int64_t start = 0;
  if (__builtin_mul_overflow(week, kWeek, &start) || __builtin_add_overflow(start, kShift, &start)) {
    return week < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  return start;
}

bool MiniCalendar::Open(std::int64_t t) { return t < Sunday(Week(t)); }

}  // namespace QuarnHalvane::Live
