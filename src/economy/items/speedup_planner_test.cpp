/*
 * Checks the speed-up planner, the quick-finish cost and the item id parser. The planner is tested
 * against fixed cases, then against a plain reference knapsack on random stocks, and finally for
 * the memory its tables take near the largest allowed bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "economy/items/quick_finish.h"
#include "economy/items/speedup_kind.h"
#include "economy/items/speedup_planner.h"

namespace QuarnHalvane::Economy {
namespace {

// The knapsack with a used-count table per duration, step by step as the rules state it: the
// reference the planner's smaller tables must agree with.
std::optional<SpeedupStock> LiteralPlan(int64_t seconds, const SpeedupStock& stock) {
  if (seconds < 1) return std::nullopt;
  std::vector<std::pair<int64_t, int64_t>> entries;
  for (auto it = stock.rbegin(); it != stock.rend(); ++it)
    if (it->first > 0 && it->second > 0) entries.emplace_back(it->first, it->second);
  if (entries.empty()) return std::nullopt;
  int64_t total = 0;
  // Plain arithmetic without saturation, so this reference suits small stocks only; the random
  // test holds at most 6 items of a size.
  for (const auto& [d, c] : entries) total += d * c;
  // The largest whole number of minutes that falls short: 3,600 s gives 59 and 3,601 s gives 60,
  // so the search for a covering total starts at 60 or 61.
  const int64_t need = (seconds - 1) / 60;
  if (need >= total) return std::nullopt;
  // Dropping one item from a plan that overshoots by a whole item still covers the time, so the
  // best total never lies more than the largest item above need.
  const int64_t bound = std::min(total, need + entries.front().first);
  if (bound > SpeedupPlanner::MaxBoundMinutes) return std::nullopt;
  const size_t size = static_cast<size_t>(bound + 1);
  std::vector<bool> reach(size, false);
  reach[0] = true;
  std::vector<std::vector<int64_t>> usedTables;
  for (const auto& [d, c] : entries) {
    // For each total j, left is how many of this entry remain once j is made, or -1 when it cannot
    // be made, and used is how many were spent. After one 10, three 5s give used 0 at 10, 1 at 15,
    // 2 at 20 and 3 at 25, with left falling from 3 to 0.
    std::vector<int64_t> left(size), used(size, 0);
    for (size_t j = 0; j < size; ++j) {
      if (reach[j]) {
        left[j] = c;
        used[j] = 0;
      } else if (j >= static_cast<size_t>(d) && left[j - static_cast<size_t>(d)] >= 1) {
        left[j] = left[j - static_cast<size_t>(d)] - 1;
        used[j] = used[j - static_cast<size_t>(d)] + 1;
      } else {
        left[j] = -1;
      }
    }
    // Updated only after the whole pass, because the pass must still see which totals the larger
    // entries made without this one.
    for (size_t j = 0; j < size; ++j) reach[j] = left[j] >= 0;
    usedTables.push_back(used);
  }
  int64_t t = need + 1;
  while (t <= bound && !reach[static_cast<size_t>(t)]) ++t;
  if (t > bound) return std::nullopt;
  SpeedupStock plan;
  // Walks back from the smallest entry, each table giving the count for what is left of t. For 601
  // s with one 10 and three 5s, t is 15: one 5 is taken, t becomes 10, and the 10 covers it.
  for (size_t i = entries.size(); i-- > 0;) {
    const int64_t u = usedTables[i][static_cast<size_t>(t)];
    if (u > 0) {
      plan[static_cast<int32_t>(entries[i].first)] = u;
      t -= u * entries[i].first;
    }
  }
  return plan;
}

TEST(SpeedupPlannerTest, PlansTheSmallestCoveringSet) {
  struct Case {
    int64_t seconds;
    SpeedupStock stock;
    std::optional<SpeedupStock> plan;
  };
  const Case cases[] = {
      {1, {{5, 1}}, SpeedupStock{{5, 1}}},
      {0, {{5, 1}}, std::nullopt},
      {-60, {{5, 1}}, std::nullopt},
      {3'600, {{60, 1}, {5, 12}}, SpeedupStock{{60, 1}}},
      {3'601, {{60, 1}, {5, 12}}, SpeedupStock{{5, 1}, {60, 1}}},
      {601, {{10, 1}, {5, 3}}, SpeedupStock{{5, 1}, {10, 1}}},
      {601, {{60, 1}}, SpeedupStock{{60, 1}}},
      // Too little: 10 minutes held for 10 minutes and a second.
      {601, {{5, 2}}, std::nullopt},
      // Entries of no minutes or no items are not stock.
      {60, {{0, 5}, {-5, 3}, {1, 0}, {15, -2}}, std::nullopt},
      {60, {{0, 5}, {1, 0}, {15, 1}}, SpeedupStock{{15, 1}}},
      // The bound: 2,000,001 minutes held and needed is no plan, 2,000,000 is one.
      {2'000'000 * 60 + 1, {{1, 2'000'001}}, std::nullopt},
      {1'999'999 * 60 + 1, {{1, 2'000'000}}, SpeedupStock{{1, 2'000'000}}},
      // Counts whose minutes pass the 64-bit range still plan.
      {3'601, {{60, INT64_MAX}}, SpeedupStock{{60, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s, " << c.stock.size() << " entries");
    EXPECT_EQ(SpeedupPlanner::Plan(c.seconds, c.stock), c.plan);
    // Quick finish is held to the same plans as the planner, including the cases without one.
    EXPECT_EQ(QuickFinish::Plan(c.seconds, c.stock), c.plan);
  }
}

TEST(SpeedupPlannerTest, AgreesWithTheFullTablesOnRandomStocks) {
  // The fixed seed repeats the same engine sequence on each run, so a failing round can be reached
  // again.
  std::mt19937 random(24);
  const int32_t sizes[] = {1, 2, 3, 5, 7, 10, 15, 60};
  for (int round = 0; round < 400; ++round) {
    SpeedupStock stock;
    const int entries = std::uniform_int_distribution<int>(1, 4)(random);
    // A size drawn twice keeps the later count, and a count may be 0, so a stock can have fewer
    // usable entries than were drawn, or none.
    for (int i = 0; i < entries; ++i)
      stock[sizes[std::uniform_int_distribution<size_t>(0, std::size(sizes) - 1)(random)]] =
          std::uniform_int_distribution<int64_t>(0, 6)(random);
    const int64_t seconds = std::uniform_int_distribution<int64_t>(1, 40 * 60)(random);
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << seconds << " s");
    ASSERT_EQ(SpeedupPlanner::Plan(seconds, stock), LiteralPlan(seconds, stock));
  }
}

TEST(SpeedupPlannerTest, TablesAtTheBoundStayWellBelowTheFullOnes) {
  // These hold 2,900,000 minutes, so the time sets the bound: 1,999,899 + 60 = 1,999,959, just
  // under MaxBoundMinutes. Six bit tables of 250,000 bytes come to about 1.5 MB, while the
  // reference would keep five tables of 8 bytes per total, about 80 MB.
  const SpeedupStock stock{{1, 1'000'000}, {5, 100'000}, {10, 50'000}, {15, 20'000}, {60, 10'000}};
  int64_t bytes = 0;
  const std::optional<SpeedupStock> plan = SpeedupPlanner::Plan(1'999'900 * 60, stock, &bytes);
  ASSERT_TRUE(plan.has_value());
  int64_t minutes = 0;
  for (const auto& [size, count] : *plan) minutes += size * count;
  EXPECT_GE(minutes * 60, 1'999'900 * 60);
  EXPECT_GT(bytes, 0);
  EXPECT_LE(bytes, 32 * 1024 * 1024);
}

TEST(QuickFinishTest, VelixCostIsOneUnitPerStartedFiveMinutes) {
  // A started block of 300 s counts in full, so 300 costs 1 and 301 costs 2; a day is 86,400 / 300
  // = 288. Zero and negative times cost nothing.
  const std::pair<int64_t, int64_t> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {299, 1}, {300, 1}, {301, 2}, {86'400, 288}};
  for (const auto& [seconds, cost] : cases) EXPECT_EQ(QuickFinish::VelixCost(seconds), cost) << seconds;
}

TEST(SpeedupKindTest, ItemIdsNameAKindAndMinutes) {
  struct Case {
    const char* id;
    std::optional<SpeedupItem> item;
  };
  // The refused ids each break one rule, among them minutes outside the list, a leading zero, a
  // sign, a singular "Minute" after 5, no digits, an unknown kind and a lower-case kind.
  const Case cases[] = {
      {"ResearchSpeedup60Minutes", SpeedupItem{SpeedupKind::Research, 60}},
      {"GeneralSpeedup5Minutes", SpeedupItem{SpeedupKind::General, 5}},
      {"RepairSpeedup1Minute", SpeedupItem{SpeedupKind::Repair, 1}},
      {"ProductionSpeedup1Minutes", SpeedupItem{SpeedupKind::Production, 1}},
      {"ConstructionSpeedup15Minutes", SpeedupItem{SpeedupKind::Construction, 15}},
      {"ConstructionSpeedup30Minutes", std::nullopt},
      {"ConstructionSpeedup05Minutes", std::nullopt},
      {"ConstructionSpeedup-5Minutes", std::nullopt},
      {"ConstructionSpeedup5Minute", std::nullopt},
      {"ConstructionSpeedupMinutes", std::nullopt},
      {"FleetSpeedup5Minutes", std::nullopt},
      {"generalSpeedup5Minutes", std::nullopt},
      {"GeneralSpeedup99999999999Minutes", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSpeedupItem(c.id), c.item) << c.id;
  EXPECT_EQ(SpeedupItemId(SpeedupKind::Research, 60), "ResearchSpeedup60Minutes");
  EXPECT_EQ(SpeedupItemId(static_cast<SpeedupKind>(9), 60), "");
}

}  // namespace
}  // namespace QuarnHalvane::Economy
