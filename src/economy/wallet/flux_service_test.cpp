/*
 * Checks FluxService through its public calls, on a fake clock. The tests of regeneration,
 * payments, refunds and packets first load a chosen state with the fixture's Hold, then compare
 * the balance, the regeneration time and the number of change notices. Their numbers rest on one
 * point per 240 s up to 500, a holding maximum of 2,000 and two packets of 200 a day. The
 * remaining tests load records directly, damaged ones included, or look at a service that has
 * loaded nothing yet.
 */
#include "economy/wallet/flux_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/game_clock.h"
#include "economy/wallet/flux_rules.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::FluxSaveData;
using Engine::LogLevel;

// A Monday noon, far from midnight.
constexpr int64_t Noon = 1'767'096'000;

class FluxServiceTest : public ::testing::Test {
 protected:
  // Loading damaged records logs warnings, so the echo is off to keep them out of the test output.
  FluxServiceTest() {
    Engine::Log::SetEchoToStderr(false);
    flux.Changed().Subscribe([this] { ++changes; });
  }

  // A state loaded as saved, at now.
  void Hold(int32_t current, int64_t lastRegenAt, int32_t packets = 0, int64_t dayKey = FluxRules::DayKeyOf(Noon)) {
    // The record is a local that ends with this call, so the service has to copy it. The count is
    // cleared after the load, so that it holds only the notices of the call under test.
    const FluxSaveData saved{current, lastRegenAt, packets, dayKey};
    flux.LoadFrom(&saved, clock.Clock().Now());
    changes = 0;
  }

  // Declared before flux, which takes the clock's address: members are built in this order and
  // destroyed in reverse.
  Testing::FakeClock clock{Noon};
  FluxService flux{&clock.Clock()};
  int changes = 0;
};

TEST_F(FluxServiceTest, RegenerationCarriesThePartOfAnIntervalOver) {
  struct Case {
    const char* name;
    int32_t current;
    int64_t lastRegenAt;
    int64_t settleTo;
    int32_t expected;
    int64_t expectedRegenAt;
    int expectedChanges;
  };
  // From 1,000 to 1,250 is one interval of 240 s and 10 s more: one point is added and the time
  // moves to 1,240, so the 10 s count towards the next point. A balance that fills up carries
  // nothing: 480 needs 4,800 of the 4,900 s, and the time still goes to 5,900.
  const Case cases[] = {
      {"20 intervals fill up to 500", 480, 1'000, 5'900, 500, 5'900, 1},
      {"one point, 10 s carried", 100, 1'000, 1'250, 101, 1'240, 1},
      {"less than an interval", 100, 1'000, 1'239, 100, 1'000, 0},
      {"not before the last point", 100, 1'000, 900, 100, 1'000, 0},
      {"full: the clock follows time", 500, 1'000, 1'100, 500, 1'100, 0},
      {"above the natural maximum", 1'500, 1'000, 9'000, 1'500, 9'000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(c.current, c.lastRegenAt);
    flux.SettleUpTo(c.settleTo);
    EXPECT_EQ(flux.Balance(), c.expected);
    EXPECT_EQ(flux.LastRegenAt(), c.expectedRegenAt);
    EXPECT_EQ(changes, c.expectedChanges);
  }
  Hold(100, Noon - 250);
  // At Noon 250 s have passed, so a point is already due and the wait is 0. At Noon - 100 it is
  // 150 s, which leaves 240 - 150 = 90. A full balance has no next point to wait for.
  EXPECT_EQ(flux.SecondsToNextPoint(Noon), 0);
  EXPECT_EQ(flux.SecondsToNextPoint(Noon - 100), 90);
  Hold(500, Noon - 250);
  EXPECT_EQ(flux.SecondsToNextPoint(Noon - 100), 0);
}

// Paying across the natural maximum restarts regeneration at the payment; below it the clock
// stays where it was.
TEST_F(FluxServiceTest, PayingAcrossFiveHundredRestartsTheRegenerationClock) {
  struct Case {
    int32_t current;
    int32_t cost;
    bool paid;
    int32_t expected;
    int64_t expectedRegenAt;
    int expectedChanges;
  };
  // 100 s is less than an interval, so settling adds no point and the balance changes by the
  // payment alone.
  const int64_t earlier = Noon - 100;
  // A cost of 0 or less counts as paid but moves nothing and sends no notice.
  const Case cases[] = {
      {505, 10, true, 495, Noon, 1}, {300, 10, true, 290, earlier, 1}, {500, 10, true, 490, Noon, 1},
      {9, 10, false, 9, earlier, 0}, {0, 0, true, 0, earlier, 0},      {7, -5, true, 7, earlier, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " pays " << c.cost);
    Hold(c.current, earlier);
    EXPECT_EQ(flux.CanAfford(c.cost), c.paid);
    EXPECT_EQ(flux.TrySpend(c.cost), c.paid);
    EXPECT_EQ(flux.Balance(), c.expected);
    // Settling to now made a full balance's clock follow time before the payment.
    EXPECT_EQ(flux.LastRegenAt(), c.current >= 500 ? Noon : c.expectedRegenAt);
    EXPECT_EQ(changes, c.expectedChanges);
  }
}

TEST_F(FluxServiceTest, RefundsFillUpToTwoThousand) {
  struct Case {
    int32_t current;
    int32_t amount;
    int32_t expected;
    int expectedChanges;
  };
  // A refund over the maximum is cut, not refused: 1,990 + 50 gives 2,000. With no room left, or
  // an amount of 0 or less, no notice is sent.
  for (const Case& c : {Case{1'990, 50, 2'000, 1}, Case{2'000, 50, 2'000, 0}, Case{600, 0, 600, 0},
                        Case{600, -4, 600, 0}, Case{100, 25, 125, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.current << " + " << c.amount);
    Hold(c.current, Noon);
    flux.Refund(c.amount);
    EXPECT_EQ(flux.Balance(), c.expected);
    EXPECT_EQ(changes, c.expectedChanges);
  }
  // Above 500 a refund leaves the regeneration clock to the next settle.
  Hold(495, Noon - 100);
  flux.Refund(10);
  EXPECT_EQ(flux.LastRegenAt(), Noon - 100);
  flux.Settle();
  EXPECT_EQ(flux.LastRegenAt(), Noon);
}

TEST_F(FluxServiceTest, TwoPacketsADayUpToTheHoldingMaximumAndANewCountAtMidnight) {
  Hold(1'000, Noon);
  EXPECT_EQ(flux.PacketsLeftToday(Noon), 2);
  EXPECT_EQ(flux.TryGrantPacket(), FluxGrantResult::Success);
  EXPECT_EQ(flux.TryGrantPacket(), FluxGrantResult::Success);
  EXPECT_EQ(flux.Balance(), 1'400);
  EXPECT_EQ(flux.TryGrantPacket(), FluxGrantResult::DailyLimitReached);
  EXPECT_EQ(flux.PacketsToday(), 2);
  EXPECT_EQ(changes, 2);

  const int64_t midnight = Noon + 12 * 3600;
  // Hold below loads at the fake clock's time, so the clock has to move along with the times
  // passed in.
  clock.SetNow(midnight - 1);
  EXPECT_EQ(flux.PacketsLeftToday(midnight - 1), 0);
  clock.SetNow(midnight);
  EXPECT_EQ(flux.PacketsLeftToday(midnight), 2);

  // Hold's default day key is still that of Noon, so this record comes from the day before. 1,900
  // + 200 would be 2,100: the packet is refused whole, and the day's count is not used up.
  Hold(1'900, midnight);
  EXPECT_EQ(flux.TryGrantPacket(), FluxGrantResult::WouldExceedHoldingCap);
  EXPECT_EQ(flux.Balance(), 1'900);
  EXPECT_EQ(flux.PacketsLeftToday(midnight), 2);
}

TEST_F(FluxServiceTest, LoadingKeepsWhatNoGameWritesToItsRanges) {
  struct Case {
    const char* name;
    FluxSaveData saved;
    FluxSaveData expected;
    int warnings;
  };
  const int64_t today = FluxRules::DayKeyOf(Noon);
  const int64_t ceiling = Core::GameClock::MaxPlausibleJumpSeconds;
  // Each corrected field gives one warning, so 2,500 flux with 7 packets gives two. Packets of
  // another day are reset without one, since a new day is no damage.
  const Case cases[] = {
      {"as saved", {812, Noon - 30, 1, today}, {812, Noon - 30, 1, today}, 0},
      {"too much flux, too many packets", {2'500, Noon - 30, 7, today}, {2'000, Noon - 30, 2, today}, 2},
      {"negative flux and packets", {-3, Noon - 30, -1, today}, {0, Noon - 30, 0, today}, 2},
      {"no regeneration time", {40, 0, 0, today}, {40, Noon, 0, today}, 1},
      // A rewound device clock keeps its time; past the clock's ceiling the row is damaged.
      {"rewound clock", {40, Noon + 3'600, 0, today}, {40, Noon + 3'600, 0, today}, 0},
      {"damaged future", {40, Noon + ceiling + 1, 0, today}, {40, Noon, 0, today}, 1},
      {"yesterday's packets", {40, Noon - 30, 2, today - 1}, {40, Noon - 30, 0, today}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::LogCapture log;
    flux.LoadFrom(&c.saved, Noon);
    const FluxSaveData loaded = flux.Capture();
    EXPECT_EQ(loaded.Current, c.expected.Current);
    EXPECT_EQ(loaded.LastRegenAt, c.expected.LastRegenAt);
    EXPECT_EQ(loaded.PaidPacketsToday, c.expected.PaidPacketsToday);
    EXPECT_EQ(loaded.PaidPacketDayKey, c.expected.PaidPacketDayKey);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[FluxService]"), c.warnings);
  }
  flux.LoadFrom(nullptr, Noon);
  EXPECT_EQ(flux.Balance(), 500);
  EXPECT_EQ(flux.LastRegenAt(), Noon);
}

// The saved record and the captured one are copies: neither follows the live state.
TEST_F(FluxServiceTest, ALoadedOrCapturedRecordNeverFollowsTheLiveState) {
  FluxSaveData saved{300, Noon - 10, 0, FluxRules::DayKeyOf(Noon)};
  // Only 10 s have passed at Noon, so the payment below settles no extra point and leaves exactly
  // 200.
  flux.LoadFrom(&saved, Noon);
  const FluxSaveData captured = flux.Capture();
  ASSERT_TRUE(flux.TrySpend(100));
  EXPECT_EQ(saved.Current, 300);
  EXPECT_EQ(captured.Current, 300);
  saved.Current = 7;
  EXPECT_EQ(flux.Balance(), 200);
}

TEST_F(FluxServiceTest, ANewStateAndANewService) {
  // Until StartNew or a load, the regeneration time is 0, the value that a load replaces by the
  // current time.
  FluxService fresh(&clock.Clock());
  EXPECT_EQ(fresh.Balance(), 500);
  EXPECT_EQ(fresh.LastRegenAt(), 0);
  fresh.StartNew(Noon);
  EXPECT_EQ(fresh.LastRegenAt(), Noon);
  EXPECT_EQ(fresh.PacketsLeftToday(Noon), 2);
  EXPECT_THROW(FluxService(nullptr), Engine::ArgumentNullError);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
