#include "engine/log/log.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(outer->Entries().size(), 4u);
  outer->Clear();
  EXPECT_FALSE(outer->Contains("[Test]"));
}

}  // namespace
}  // namespace Engine
