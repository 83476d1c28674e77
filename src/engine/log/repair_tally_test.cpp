/*
 * Checks that a repair raises every tally open on its own thread, and that each repair is logged
 * as a warning whether or not a tally is open.
 */
#include "engine/log/repair_tally.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/log/log.h"

namespace Engine {
namespace {

TEST(RepairTallyTest, CountsTheRepairsOfItsThreadInEveryOpenTallyAndLogsEachAsAWarning) {
  Log::SetEchoToStderr(false);
  LogCapture log;
  ReportRepair("[Test] before any tally");
  RepairTally outer;
  ReportRepair("[Test] outer only", "Loader");
  Log::Warning("[Test] a warning is no repair");
  {
    RepairTally inner;
    ReportRepair("[Test] both");
    std::thread other([] { ReportRepair("[Test] another thread"); });
    other.join();
    EXPECT_EQ(inner.Count(), 1);
  }
  ReportRepair("[Test] outer again");
  // Counts "outer only", "both" and "outer again"; the plain warning and the other thread's repair
  // add nothing.
  EXPECT_EQ(outer.Count(), 3);
  // Five repairs plus the plain warning.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Test]"), 6);
  ASSERT_EQ(log.Entries(LogLevel::Warning)[1].message, "[Test] outer only");
  EXPECT_EQ(log.Entries(LogLevel::Warning)[1].context, "Loader");
}

}  // namespace
}  // namespace Engine
