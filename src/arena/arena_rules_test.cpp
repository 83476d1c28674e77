/*
 * Checks the arena's calendar and its two scoring formulas against tables of expected values. The
 * rows crowd around boundaries, rounding ties and the ends of the integer ranges. Each loop opens
 * a scoped trace, so a failure names the row it came from.
 */
#include "arena/arena_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Arena {
namespace {

constexpr int64_t Min = std::numeric_limits<int64_t>::min();
constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Monday = 4 * 86400;  // 1970-01-05 00:00 UTC

// Integer division truncates toward zero, so the Min row subtracts 1 after each division to reach
// the floor; neither division comes out even there. The 4 it takes off is the day number of the
// first Monday, which begins week 0.
TEST(ArenaRulesTest, DaysAndWeeksFloorAtTheirBoundariesAlsoBelowZero) {
  struct Case {
    int64_t utc;
    int64_t day;
    int64_t week;
  } cases[] = {
      {0, 0, -1},
      {86399, 0, -1},
      {86400, 1, -1},
      {-1, -1, -1},
      {-86400, -1, -1},
      {-86401, -2, -1},
      {Monday - 1, 3, -1},
      {Monday, 4, 0},
      {Monday + 7 * 86400 - 1, 10, 0},
      {Monday + 7 * 86400, 11, 1},
      {Monday - 7 * 86400, -3, -1},
      {Monday - 7 * 86400 - 1, -4, -2},
      {Min, Min / 86400 - 1, (Min / 86400 - 1 - 4) / 7 - 1},
      {Max, Max / 86400, (Max / 86400 - 4) / 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    EXPECT_EQ(ArenaRules::Day(c.utc), c.day);
    EXPECT_EQ(ArenaRules::Week(c.utc), c.week);
    const int64_t end = ArenaRules::WeekEnd(ArenaRules::Week(c.utc));
    // The last row's week runs past the 64-bit range, so its end sticks to Max and cannot lie
    // after the time itself.
    if (c.utc != Max) {
      EXPECT_GT(end, c.utc);
    }
    // The week ends where the next begins.
    if (end != Max) {
      EXPECT_EQ(ArenaRules::Week(end), c.week + 1);
      EXPECT_EQ(ArenaRules::Week(end - 1), c.week);
    }
  }
}

// An end in range is the first Monday, 345600, plus (week + 1) * 604800: week 0 gives 950400, and
// week -1 gives that Monday itself.
TEST(ArenaRulesTest, WeekEndsAtTheNextMondayAndSaturatesBeyondTheRange) {
  struct Case {
    int64_t week;
    int64_t end;
  } cases[] = {
      {0, 950400},
      {-1, Monday},
      {1, 950400 + 604800},
      {-2, Monday - 604800},
      {ArenaRules::NoWeek, Min},
      {Min / 2, Min},
      {Min / 604800 - 1, Min + 660608},  // starts below the range, ends inside it
      {Max, Max},
      {Max / 604800, Max},  // the start fits, the end does not
      {Max / 604800 - 2, (Max / 604800 - 2) * 604800 + 950400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.week);
    EXPECT_EQ(ArenaRules::WeekEnd(c.week), c.end);
  }
}

TEST(ArenaRulesTest, WinPointsAndWeeklyTokensFollowTheirTables) {
  struct Points {
    int32_t attacker;
    int32_t defender;
    int32_t points;
  } points[] = {
      {1000, 1000, 20},
      {1000, 1010, 21},  // 0.5 rounds up
      {1010, 1000, 19},  // -0.5 rounds to -1
      {1000, 1050, 23},  // 2.5 rounds to 3, where halves to even would give 2
      {1050, 1000, 17},
      {1000, 1200, 30},
      {1000, 1300, 30},  // clamped from 35
      {1000, 700, 10},   // clamped from 5
      {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 30},
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 10},
  };
  for (const Points& c : points) {
    SCOPED_TRACE(testing::Message() << c.attacker << " vs " << c.defender);
    EXPECT_EQ(ArenaRules::WinPoints(c.attacker, c.defender), c.points);
  }

  // Pairs such as 5 and 6 of 100 straddle a tier's limit. Small fields miss the top tiers even at
  // rank 1: 1 of 99 is just over 0.01 and gets 500, and 1 of 1 is a share of 1.0 and gets 300.
  struct Tokens {
    int32_t rank;
    int32_t count;
    int32_t tokens;
  } tokens[] = {
      {1, 100, 600}, {1, 99, 500},   {5, 100, 500},  {6, 100, 450}, {10, 100, 450}, {11, 100, 400},
      {1, 4, 400},   {25, 100, 400}, {26, 100, 350}, {1, 2, 350},   {51, 100, 300}, {1, 1, 300},
  };
  for (const Tokens& c : tokens) {
    SCOPED_TRACE(testing::Message() << c.rank << " of " << c.count);
    EXPECT_EQ(ArenaRules::WeeklyTokens(c.rank, c.count), c.tokens);
  }

  // A count of 0 leaves no valid rank, so that row too is refused under the name "rank".
  struct Refused {
    int32_t rank;
    int32_t count;
  } refused[] = {{0, 5}, {6, 5}, {-1, 5}, {1, 0}};
  for (const Refused& c : refused) {
    SCOPED_TRACE(testing::Message() << c.rank << " of " << c.count);
    try {
      ArenaRules::WeeklyTokens(c.rank, c.count);
      // Reached only when the call returns. It records a failure without leaving the loop, so the
      // remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "rank");
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::Arena
