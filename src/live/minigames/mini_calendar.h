#pragma once

#include <cstdint>

namespace QuarnHalvane::Live {

// The mini-games' week, in UTC Unix seconds: weeks change on Monday 00:00 and Sunday is the
// results day, when no run starts.
class MiniCalendar {
 public:
  static std::int64_t Week(std::int64_t t);
  // Sunday 00:00 of the week.
  static std::int64_t Sunday(std::int64_t week);
  static bool Open(std::int64_t t);
};

}  // namespace QuarnHalvane::Live
