#include "economy/items/speedup_planner.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace QuarnHalvane::Economy {

namespace {

constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();

int64_t SaturatingProduct(int64_t a, int64_t b) { return a != 0 && b > Max64 / a ? Max64 : a * b; }
int64_t SaturatingSum(int64_t a, int64_t b) { return a > Max64 - b ? Max64 : a + b; }

// One flag per total of minutes, 64 to a word.
class Reach {
 public:
  explicit Reach(int64_t size) : words(static_cast<size_t>(size / 64 + 1), 0) {}
  bool Test(int64_t at) const { return (words[static_cast<size_t>(at >> 6)] >> (at & 63)) & 1u; }
  void Set(int64_t at) { words[static_cast<size_t>(at >> 6)] |= uint64_t{1} << (at & 63); }
  uint64_t& Word(int64_t index) { return words[static_cast<size_t>(index)]; }
  uint64_t Word(int64_t index) const { return words[static_cast<size_t>(index)]; }
  int64_t Bytes() const { return static_cast<int64_t>(words.size() * sizeof(uint64_t)); }

 private:
  std::vector<uint64_t> words;
};

}  // namespace

// The knapsack's used-count tables are not kept: the fewest items of an entry that reach a total
// is the distance, in steps of its minutes, down to the nearest total the larger entries reach,
// so one reach table per prefix of the entries rebuilds the same plan in a fraction of the room.
std::optional<SpeedupStock> SpeedupPlanner::Plan(int64_t seconds, const SpeedupStock& stock, int64_t* tableBytes) {
  if (tableBytes != nullptr) *tableBytes = 0;
  if (seconds < 1) return std::nullopt;
  std::vector<std::pair<int64_t, int64_t>> entries;
  for (auto held = stock.rbegin(); held != stock.rend(); ++held)
    if (held->first > 0 && held->second > 0) entries.emplace_back(held->first, held->second);
  if (entries.empty()) return std::nullopt;

  int64_t total = 0;
  for (const auto& [minutes, count] : entries) total = SaturatingSum(total, SaturatingProduct(minutes, count));
  // The most minutes that do not yet cover the time.
  const int64_t need = (seconds - 1) / 60;
  if (need >= total) return std::nullopt;
  const int64_t bound = std::min(total, need + entries.front().first);
  if (bound > MaxBoundMinutes) return std::nullopt;

  // reach[i]: the totals the first i entries make.
  std::vector<Reach> reach;
  reach.reserve(entries.size() + 1);
  reach.emplace_back(bound);
  reach.back().Set(0);
  // Steps since the last reached total, per residue of the entry's minutes.
  std::vector<int32_t> run;
  int64_t runBytes = 0;
  for (const auto& [minutes, count] : entries) {
    const Reach& before = reach.back();
    Reach after(bound);
    const int64_t period = std::min(minutes, bound + 1);
    run.assign(static_cast<size_t>(period), -1);
    runBytes = std::max(runBytes, static_cast<int64_t>(run.capacity() * sizeof(int32_t)));
    int64_t residue = 0;
    for (int64_t first = 0; first <= bound; first += 64) {
      const uint64_t in = before.Word(first >> 6);
      const int64_t bits = std::min<int64_t>(64, bound - first + 1);
      uint64_t out = 0;
      for (int64_t bit = 0; bit < bits; ++bit) {
        int32_t& steps = run[static_cast<size_t>(residue)];
        if ((in >> bit) & 1u) {
          steps = 0;
        } else if (steps >= 0 && steps < count) {
          ++steps;
        } else {
          steps = -1;
        }
        out |= static_cast<uint64_t>(steps >= 0) << bit;
        if (++residue == period) residue = 0;
      }
      after.Word(first >> 6) = out;
    }
    reach.push_back(std::move(after));
  }
  if (tableBytes != nullptr) {
    int64_t bytes = runBytes;
    for (const Reach& table : reach) bytes += table.Bytes();
    *tableBytes = bytes;
  }

  const Reach& all = reach.back();
  int64_t target = need + 1;
  while (target <= bound && !all.Test(target)) ++target;
  if (target > bound) return std::nullopt;

  SpeedupStock plan;
  for (size_t i = entries.size(); i-- > 0;) {
    const int64_t minutes = entries[i].first;
    const Reach& before = reach[i];
    int64_t used = 0;
    while (!before.Test(target - used * minutes)) ++used;
    if (used > 0) {
      plan[static_cast<int32_t>(minutes)] = used;
      target -= used * minutes;
    }
  }
  return plan;
}

}  // namespace QuarnHalvane::Economy
