#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace QuarnHalvane::Economy {

// Minutes of an item → how many.
using SpeedupStock = std::map<int32_t, int64_t>;

// Picks the held items that cover a remaining time with the fewest minutes wasted; among plans
// of that total, the fewest of the smallest items, then of the next smallest, and so on.
class SpeedupPlanner {
 public:
  // Past this many minutes (the held total, or the time plus the largest item) there is no
  // plan rather than a slow one.
  static constexpr int64_t MaxBoundMinutes = 2'000'000;

  // Minutes → count to use; none for seconds below 1, a stock that cannot cover the time, or a
  // plan past the bound. Entries of 0 minutes or less, or counts of 0 or less, are ignored.
  // tableBytes, when given, receives the bytes the plan's tables took.
  static std::optional<SpeedupStock> Plan(int64_t seconds, const SpeedupStock& stock, int64_t* tableBytes = nullptr);
};

}  // namespace QuarnHalvane::Economy
