/*
 * Checks that handlers run in subscription order, one removed mid-raise is skipped, and one added
 * mid-raise waits for the next raise.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

TEST(EventTest, RunsHandlersInOrderAndHonoursRemovalDuringRaise) {
  Event<int> event;
  std::string calls;
  Event<int>::Token second = 0;
  event.Subscribe([&](int v) {
    calls += "a" + std::to_string(v);
    event.Unsubscribe(second);  // removed before it runs: skipped this time too
    event.Subscribe([&](int) { calls += "late"; });
  });
  second = event.Subscribe([&](int) { calls += "b"; });
  event.Subscribe([&](int) { calls += "c"; });

  event.Raise(1);
  EXPECT_EQ(calls, "a1c");
  calls.clear();
  event.Raise(2);
  // The first handler adds another "late" here too, but only the one from the first raise runs.
  EXPECT_EQ(calls, "a2clate");
  event.Clear();
  EXPECT_FALSE(event.HasHandlers());
}

}  // namespace
}  // namespace Engine
