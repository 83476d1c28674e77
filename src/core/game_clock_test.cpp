#include "core/game_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;

constexpr int64_t Ceiling = GameClock::MaxPlausibleJumpSeconds;
constexpr int64_t Start = 1'700'000'000;

class GameClockTest : public ::testing::Test {
 protected:
  GameClockTest() { Engine::Log::SetEchoToStderr(false); }

  GameClock MakeClock(int64_t mark) { return GameClock(time, mark); }

  std::shared_ptr<FakeTimeProvider> time = std::make_shared<FakeTimeProvider>(Start);
  Engine::LogCapture log;
};

TEST_F(GameClockTest, NullProviderIsAWiringFault) {
  try {
    GameClock clock(nullptr, 0);
    FAIL() << "expected invalid_argument";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("provider"), std::string::npos);
  }
}

TEST_F(GameClockTest, NowFollowsTheProviderOnEveryRead) {
  GameClock clock = MakeClock(0);
  EXPECT_EQ(clock.Now(), Start);
  time->Advance(-7);
  EXPECT_EQ(clock.Now(), Start - 7);
  time->SetNowUnixSeconds(42);
  EXPECT_EQ(clock.Now(), 42);
}

TEST_F(GameClockTest, ElapsedIsCappedAtTheCeilingWithOneWarningPerEpisode) {
  GameClock clock = MakeClock(0);
  EXPECT_EQ(clock.ElapsedSince(Start - Ceiling), Ceiling);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);

  EXPECT_EQ(clock.ElapsedSince(Start - Ceiling - 1), Ceiling);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Entries(LogLevel::Warning)[0].message,
            "[GameClock] 2592001s elapsed since timestamp 1697407999, past the 2592000s plausibility ceiling. "
            "Clamping to the ceiling. Expected after a very long absence, otherwise the device clock is wrong.");

  EXPECT_EQ(clock.ElapsedSince(Start - Ceiling - 1), Ceiling);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  // Only a successful MarkSeen ends the episode.
  clock.MarkSeen();
  EXPECT_EQ(clock.ElapsedSince(Start - Ceiling - 5), Ceiling);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(GameClockTest, RewoundClockCountsNothingAndWarnsOnceUntilItCatchesUp) {
  GameClock clock = MakeClock(Start + 10);
  EXPECT_TRUE(clock.IsClockRewound());
  EXPECT_EQ(clock.ElapsedSince(Start - 500), 0);
  EXPECT_EQ(clock.ElapsedSince(0), 0);
  clock.MarkSeen();
  EXPECT_EQ(clock.LastSeenTimestamp(), Start + 10);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Entries(LogLevel::Warning)[0].message,
            "[GameClock] Device clock reads 1700000000, 10s behind the last seen timestamp 1700000010. "
            "Elapsed time counts as 0 until the clock catches up.");

  time->Advance(10);
  EXPECT_FALSE(clock.IsClockRewound());
  EXPECT_EQ(clock.ElapsedSince(Start), 10);

  // The catch-up ended the episode, so a second rewind warns again.
  time->Advance(-1);
  EXPECT_EQ(clock.ElapsedSince(Start), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "behind the last seen"), 2);
}

TEST_F(GameClockTest, FutureTimestampWarnsEveryTime) {
  GameClock clock = MakeClock(0);
  EXPECT_EQ(clock.ElapsedSince(Start + 30), 0);
  EXPECT_EQ(clock.ElapsedSince(Start + 30), 0);
  ASSERT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_EQ(log.Entries(LogLevel::Warning)[0].message,
            "[GameClock] Timestamp 1700000030 is 30s in the future (now 1700000000). "
            "Treating elapsed time as 0 \u2014 this usually means a corrupted save.");
}

TEST_F(GameClockTest, ExtremeTimestampsFromACorruptSaveDoNotOverflow) {
  GameClock clock = MakeClock(0);
  EXPECT_EQ(clock.ElapsedSince(std::numeric_limits<int64_t>::min()), Ceiling);
  EXPECT_EQ(clock.ElapsedSince(std::numeric_limits<int64_t>::max()), 0);
  // A clock before the epoch and the largest timestamp differ by exactly INT64_MIN.
  time->SetNowUnixSeconds(-1);
  GameClock early = MakeClock(-10);
  EXPECT_EQ(early.ElapsedSince(std::numeric_limits<int64_t>::max()), 0);
  EXPECT_TRUE(log.Contains("is 9223372036854775807s in the future (now -1)"));
}

TEST_F(GameClockTest, MarkSeenFromNeverSeenMovesAnyDistance) {
  GameClock clock = MakeClock(0);
  clock.MarkSeen();
  EXPECT_EQ(clock.LastSeenTimestamp(), Start);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// A jump past the ceiling moves the mark on by the ceiling, with one warning, and no further in
// that run however often it is marked: a clock far ahead carries each run's save at most the
// ceiling past the last. Later runs catch up, a ceiling each.
TEST_F(GameClockTest, MarkSeenMovesAnImplausibleJumpOnByTheCeilingOnceARun) {
  time->SetNowUnixSeconds(1 + 2 * Ceiling + 7);
  GameClock clock = MakeClock(1);
  clock.MarkSeen();
  EXPECT_EQ(clock.LastSeenTimestamp(), 1 + Ceiling);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Entries(LogLevel::Warning)[0].message,
            "[GameClock] Device clock reads 5184008, 5184007s past the last seen timestamp 1 \u2014 beyond the "
            "2592000s plausibility ceiling. The mark moves on by at most the ceiling in one run, as elapsed time "
            "is capped there; expected after a very long absence, otherwise the device clock is wrong.");
  clock.MarkSeen();
  time->Advance(3600);
  clock.MarkSeen();
  EXPECT_EQ(clock.LastSeenTimestamp(), 1 + Ceiling);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  GameClock second = MakeClock(clock.LastSeenTimestamp());
  second.MarkSeen();
  EXPECT_EQ(second.LastSeenTimestamp(), 1 + 2 * Ceiling);
  GameClock third = MakeClock(second.LastSeenTimestamp());
  third.MarkSeen();
  EXPECT_EQ(third.LastSeenTimestamp(), 1 + 2 * Ceiling + 7 + 3600);

  // Within the run, time up to the ceiling past its start is plausible, in one step or many.
  GameClock fourth = MakeClock(third.LastSeenTimestamp());
  time->Advance(Ceiling / 2);
  fourth.MarkSeen();
  time->Advance(Ceiling / 2);
  fourth.MarkSeen();
  EXPECT_EQ(fourth.LastSeenTimestamp(), third.LastSeenTimestamp() + Ceiling);
  time->Advance(1);
  fourth.MarkSeen();
  EXPECT_EQ(fourth.LastSeenTimestamp(), third.LastSeenTimestamp() + Ceiling);
}

// A clock made without a mark starts its run at its first one.
TEST_F(GameClockTest, ARunWithoutAMarkIsBoundFromItsFirstMark) {
  GameClock clock = MakeClock(0);
  clock.MarkSeen();
  time->Advance(Ceiling + 10);
  clock.MarkSeen();
  EXPECT_EQ(clock.LastSeenTimestamp(), Start + Ceiling);
  EXPECT_TRUE(log.Contains("past the last seen timestamp 1700000000"));
}

TEST_F(GameClockTest, JumpWarningIsSharedBetweenElapsedAndMarkSeen) {
  GameClock clock = MakeClock(Start - Ceiling - 1);
  clock.MarkSeen();
  EXPECT_EQ(clock.ElapsedSince(0), Ceiling);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(DeviceTimeProviderTest, ReadsWholeUnixSecondsOfTheSystemClock) {
  const auto wholeSeconds = [] {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  const int64_t before = wholeSeconds();
  const int64_t now = DeviceTimeProvider().NowUnixSeconds();
  const int64_t after = wholeSeconds();
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  // time() reads the coarse clock, which may lag a tick behind, so it only pins the epoch and
  // the unit, not the exact second.
  EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 1.0);
}

}  // namespace
}  // namespace QuarnHalvane::Core
