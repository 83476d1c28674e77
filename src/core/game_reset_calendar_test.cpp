/*
 * Pins the day arithmetic on both sides of the epoch, around midnight and at the 64-bit limit.
 */
#include "core/game_reset_calendar.h"

#include <gtest/gtest.h>

#include <limits>

namespace QuarnHalvane::Core {
namespace {

// 80,000 seconds into day 19675, which begins at 1,699,920,000.
constexpr int64_t Start = 1'700'000'000;

TEST(GameResetCalendarTest, DaysAndResets) {
  struct Case {
    int64_t timestamp;
    int64_t day;
    int64_t nextReset;
  };
  const Case cases[] = {
      {0, 0, 86'400},   {86'399, 0, 86'400},    {86'400, 1, 172'800},          {-1, -1, 0},
      {-86'400, -1, 0}, {-86'401, -2, -86'400}, {Start, 19675, 1'700'006'400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameResetCalendar::Day(c.timestamp), c.day) << c.timestamp;
    EXPECT_EQ(GameResetCalendar::NextReset(c.timestamp), c.nextReset) << c.timestamp;
  }
  EXPECT_EQ(GameResetCalendar::Start(3), 259'200);
  EXPECT_EQ(GameResetCalendar::Start(-1), -86'400);
  // The last day begins less than 86,400 seconds before the limit, so the sum saturates instead of
  // wrapping negative.
  EXPECT_EQ(GameResetCalendar::NextReset(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace QuarnHalvane::Core
