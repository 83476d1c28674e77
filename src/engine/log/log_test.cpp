/*
 * Checks that captures and holds route lines as nested scopes expect. Captures are independent
 * sinks that all see a line, whereas a hold keeps its thread's lines to itself until they are
 * taken and replayed with Log::WriteAll.
 */
#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <thread>

namespace Engine {
namespace {

TEST(LogCaptureTest, CollectsLinesByLevelAndStopsWhenDestroyed) {
  Log::SetEchoToStderr(false);
  auto outer = std::make_unique<LogCapture>();
  {
    LogCapture inner;
    Log::Info("[Test] hello");
    Log::Warning("[Test] careful", "GameSession");
    Log::Error("[Test] broken");
    EXPECT_EQ(inner.Count(LogLevel::Warning), 1);
    EXPECT_EQ(inner.Count(LogLevel::Error, "broken"), 1);
    EXPECT_EQ(inner.Count(LogLevel::Error, "careful"), 0);
    ASSERT_EQ(inner.Entries(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(inner.Entries(LogLevel::Warning)[0].context, "GameSession");
  }
  Log::Info("[Test] after inner");
  // The three lines logged while inner lived reached both captures; with the one after it, outer
  // has 4.
  EXPECT_EQ(outer->Entries().size(), 4u);
  outer->Clear();
  EXPECT_FALSE(outer->Contains("[Test]"));
}

TEST(LogHoldTest, KeepsItsThreadsLinesForAnotherThreadToWriteInOrder) {
  Log::SetEchoToStderr(false);
  LogCapture log;
  std::vector<LogEntry> held;
  std::thread worker([&] {
    LogHold hold;
    Log::Warning("[Test] first", "Loader");
    {
      LogHold inner;
      Log::Info("[Test] inner");
      // The innermost hold alone receives this line, so it is absent from the two lines the outer
      // hold gives up below.
      EXPECT_EQ(inner.Take().size(), 1u);
    }
    Log::Error("[Test] second");
    held = hold.Take();
  });
  worker.join();
  // Lines of threads without a hold are not kept.
  Log::Info("[Test] main");
  ASSERT_EQ(log.Entries().size(), 1u);
  ASSERT_EQ(held.size(), 2u);

  Log::WriteAll(held);
  const std::vector<LogEntry> written = log.Entries();
  // One line from the main thread comes first, then the two replayed ones, with level and context
  // intact.
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[1].level, LogLevel::Warning);
  EXPECT_EQ(written[1].message, "[Test] first");
  EXPECT_EQ(written[1].context, "Loader");
  EXPECT_EQ(written[2].level, LogLevel::Error);
  EXPECT_EQ(written[2].message, "[Test] second");

  // Once the hold is gone its thread's lines reach the sinks again.
  std::thread([] {
    { LogHold hold; }
    Log::Info("[Test] after the hold");
  }).join();
  EXPECT_TRUE(log.Contains("after the hold"));
}

}  // namespace
}  // namespace Engine
