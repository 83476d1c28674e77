/*
 * Drives countdowns with a fake clock that starts at a fixed time and moves only when a test
 * advances it, so exact seconds can be expected. The cases cover odd constructor input, the last
 * second before completion, the clock guards and progress as a fraction.
 */
#include "core/countdown.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/game_clock.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Core {
namespace {

constexpr int64_t Ceiling = GameClock::MaxPlausibleJumpSeconds;
constexpr int64_t Start = 1'700'000'000;

class CountdownTest : public ::testing::Test {
 protected:
  CountdownTest() { Engine::Log::SetEchoToStderr(false); }

  Engine::LogCapture log;
  Testing::FakeClock fake{Start};
  // Declared after fake because members are initialised in declaration order and this reference is
  // taken from it.
  GameClock& clock = fake.Clock();
};

TEST_F(CountdownTest, EndBeforeStartIsRaisedToTheStart) {
  Countdown countdown(100, 50);
  EXPECT_EQ(countdown.StartTimestamp(), 100);
  EXPECT_EQ(countdown.EndTimestamp(), 100);
  EXPECT_EQ(countdown.DurationSeconds(), 0);
  EXPECT_FALSE(countdown.IsRunning());
  EXPECT_EQ(countdown.Progress01(clock), 1.0f);
}

TEST_F(CountdownTest, StartingNowClampsNegativeDurationsAndRejectsNoClock) {
  EXPECT_EQ(Countdown::StartingNow(&clock, -5), Countdown(Start, Start));
  EXPECT_EQ(Countdown::StartingNow(&clock, 90), Countdown(Start, Start + 90));
  try {
    Countdown::StartingNow(nullptr, 10);
    FAIL() << "expected invalid_argument";
  } catch (const std::invalid_argument& error) {
    // The error is caught as its base class, so the message is what shows that the null argument
    // was named.
    EXPECT_NE(std::string(error.what()).find("clock"), std::string::npos);
  }
}

TEST_F(CountdownTest, CompletesWhenNoWholeSecondRemains) {
  Countdown countdown(Start, Start + 100);
  EXPECT_TRUE(countdown.IsRunning());
  EXPECT_EQ(countdown.RemainingSeconds(clock), 100);
  EXPECT_FLOAT_EQ(countdown.Progress01(clock), 0.0f);

  // 99 of 100 seconds leave 1, and IsComplete needs less than 1; the next second tips it over.
  fake.Advance(99);
  EXPECT_EQ(countdown.RemainingSeconds(clock), 1);
  EXPECT_FALSE(countdown.IsComplete(clock));
  fake.Advance(1);
  EXPECT_EQ(countdown.RemainingSeconds(clock), 0);
  EXPECT_TRUE(countdown.IsComplete(clock));
  // 150 seconds into a 100 second countdown: remaining stays at 0 instead of -50, and progress at
  // 1 instead of 1.5.
  fake.Advance(50);
  EXPECT_EQ(countdown.RemainingSeconds(clock), 0);
  EXPECT_FLOAT_EQ(countdown.Progress01(clock), 1.0f);
}

TEST_F(CountdownTest, InheritsTheClockGuards) {
  // Rewound: the countdown neither advances nor completes.
  Testing::FakeClock rewoundFake(Start, Start + 10);
  GameClock& rewound = rewoundFake.Clock();
  // By its timestamps this 500 second countdown ended long ago, yet under the rewound clock no
  // time has elapsed and all 500 remain.
  Countdown countdown(Start - 1000, Start - 500);
  EXPECT_EQ(countdown.RemainingSeconds(rewound), 500);
  EXPECT_FALSE(countdown.IsComplete(rewound));
  EXPECT_FLOAT_EQ(countdown.Progress01(rewound), 0.0f);

  // A start more than 30 days back counts as exactly 30 days.
  Countdown longJob(Start - 40 * 86'400, Start - 40 * 86'400 + Ceiling + 100);
  // 40 days have passed but 30 are counted, so a duration of 30 days plus 100 seconds has 100
  // left.
  EXPECT_EQ(longJob.RemainingSeconds(clock), 100);
  EXPECT_FLOAT_EQ(longJob.Progress01(clock), static_cast<float>(static_cast<double>(Ceiling) / (Ceiling + 100)));
}

TEST_F(CountdownTest, ProgressIsAFractionOfTheDuration) {
  // Started 25 seconds ago and runs for 100, hence 0.25.
  Countdown countdown(Start - 25, Start + 75);
  EXPECT_FLOAT_EQ(countdown.Progress01(clock), 0.25f);
  // With its start 10 seconds ahead, nothing has elapsed: the full 10 second duration remains, not
  // the 20 seconds until its end.
  Countdown notYetStarted(Start + 10, Start + 20);
  EXPECT_FLOAT_EQ(notYetStarted.Progress01(clock), 0.0f);
  EXPECT_EQ(notYetStarted.RemainingSeconds(clock), 10);
}

}  // namespace
}  // namespace QuarnHalvane::Core
