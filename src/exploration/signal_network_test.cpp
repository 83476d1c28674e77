/*
 * Exercises the signal network's rules from the draws of its random generator up to a month of
 * simulated play. The tests build a SignalNetworkSave by hand or through Generate, put a
 * SignalNetwork over it, and then read the record as well as the return values. A network holds
 * only a reference, so tests often make a temporary one for a single call while the record carries
 * all state between calls. Time is passed in as whole seconds, and no clock is read. The usual
 * path is Generate, CanAccept, Accept, then Succeed or Fail, with Bound at the end of a day; some
 * tests set phases directly to start midway along it.
 */
#include "exploration/signal_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/i_arena_cosmetics.h"
#include "engine/text/subtractive_random.h"
#include "exploration/signal_archive.h"
#include "exploration/signal_combat_budget.h"

namespace QuarnHalvane::Exploration {
namespace {

using Core::SignalKind;
using Core::SignalMission;
using Core::SignalNetworkSave;
using Core::SignalPhase;
using Core::SignalRoute;

// Seconds in a day. Inside these tests the plain name is this constant, while
// SignalNetwork::Day(time) is the function that turns a time into a day number.
constexpr int64_t Day = 86'400;
// The first second of day 20,000, that is 1,728,000,000. Adding less than 86,400 stays within the
// day, which is how the tests move time without changing the date.
constexpr int64_t Day20000 = 20'000 * Day;

// A Prepare that leaves the new signal as generated. It is a callable that does nothing, unlike an
// empty std::function, which throws std::bad_function_call when invoked.
const SignalNetwork::Prepare Nothing = [](SignalMission&) {};

// Fields not set here keep their defaults, and the tests rely on those: a mission built this way
// is on offer, unreserved and without attempts, so CanAccept passes it when its day is today or
// yesterday.
SignalMission MissionOf(std::string id, int64_t day, SignalKind kind = SignalKind::Solar) {
  SignalMission mission;
  mission.Id = std::move(id);
  mission.Owner = "local";
  mission.Day = day;
  mission.Kind = kind;
  return mission;
}

// Takes a callable that adjusts the mission before it is returned, so that table rows can hold
// finished missions. Given a SignalKind as third argument, overload resolution prefers the plain
// function above; given two arguments, Change cannot be deduced, so the inner call does not
// recurse.
template <typename Change>
SignalMission MissionOf(std::string id, int64_t day, Change change) {
  SignalMission mission = MissionOf(std::move(id), day);
  change(mission);
  return mission;
}

// Keeps list order and ignores the phase. The order lets a test compare a batch with its draws,
// and expired signals are still counted.
std::vector<SignalKind> KindsOfDay(const SignalNetworkSave& network, int64_t day) {
  std::vector<SignalKind> kinds;
  for (const SignalMission& mission : network.Missions)
    if (mission.Day == day) kinds.push_back(mission.Kind);
  return kinds;
}

// A network opened the day before `day`, so that generating on `day` makes its ordinary batch.
SignalNetworkSave OpenedBefore(int64_t day, int32_t seed) {
  // Both days have to be set. A record with OpenedDay still at its default of -1 would get the
  // guided opening instead, and with LastGeneratedDay at the day before, exactly one batch is due.
  SignalNetworkSave network;
  network.Seed = seed;
  network.OpenedDay = day - 1;
  network.LastGeneratedDay = day - 1;
  return network;
}

// Pins the generator to literal values, because saved seeds must keep giving the same signals. A
// change to the sequence would show here before it shows as a different batch in the next test.
TEST(SignalNetworkTest, TheGeneratorDrawsTheSubtractiveSequence) {
  const struct {
    int32_t seed;
    std::vector<int32_t> draws;
  } cases[] = {
      {0, {1'559'595'546, 1'755'192'844, 1'649'316'166}},
      {1, {534'011'718, 237'820'880, 1'002'897'798}},
  };
  for (const auto& c : cases) {
    Engine::SubtractiveRandom random(c.seed);
    for (int32_t expected : c.draws) EXPECT_EQ(random.Next(), expected) << c.seed;
  }
  // The lowest int32_t has no positive counterpart: negating -2,147,483,648 would need
  // 2,147,483,648, one more than the type holds. The generator has to treat that seed as the
  // highest value, so both sequences must agree.
  Engine::SubtractiveRandom lowest(std::numeric_limits<int32_t>::min());
  Engine::SubtractiveRandom highest(std::numeric_limits<int32_t>::max());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lowest.Next(), highest.Next());
}

TEST(SignalNetworkTest, ADaysBatchFollowsTheSeedDrawForDraw) {
  SignalNetworkSave state = OpenedBefore(20'000, 1);
  SignalNetwork network(state);
  // Command Centre 6 is the lowest level that adds the deep signal, so this one batch covers all
  // parts of an ordinary day without a rally.
  network.Generate(Day20000 + 3'600, 6, "local", false, {}, Nothing);
  // The first four entries are the fixed kinds in drawn order, the next four are the extras, and
  // the deep signal closes the batch. Solar and Creature both reach their limit of three here: one
  // fixed and two extra.
  EXPECT_EQ(KindsOfDay(state, 20'000),
            (std::vector<SignalKind>{SignalKind::Mine, SignalKind::Rescue, SignalKind::Creature, SignalKind::Solar,
                                     SignalKind::Solar, SignalKind::Creature, SignalKind::Solar, SignalKind::Creature,
                                     SignalKind::Deep}));
  // Stops the test on a wrong size, since front() and back() below are undefined on an empty list.
  ASSERT_EQ(state.Missions.size(), 9u);
  EXPECT_EQ(state.Missions.front().Id, "local:signal:1");
  EXPECT_EQ(state.Missions.back().Id, "local:signal:9");
  EXPECT_EQ(state.LastGeneratedDay, 20'000);
  EXPECT_FALSE(state.Missions.front().Guided);

  // The same seed gives the same signals; the seed's day term wraps in 32 bits without harm.
  for (int32_t seed : {1, -77, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    // Two separate records with equal seeds are generated at different seconds of the same day, 0
    // and 80,000. Equal kinds show that the batch depends on seed and day and not on the time of
    // the call. Level 20 with a rally brings the colossal choice into the draws too.
    SignalNetworkSave a = OpenedBefore(20'000, seed);
    SignalNetworkSave b = OpenedBefore(20'000, seed);
    SignalNetwork(a).Generate(Day20000, 20, "local", true, {}, Nothing);
    SignalNetwork(b).Generate(Day20000 + 80'000, 20, "local", true, {}, Nothing);
    EXPECT_EQ(KindsOfDay(a, 20'000), KindsOfDay(b, 20'000)) << seed;
  }
}

// What a day's batch may hold: the four fixed kinds, at most two more of each ordinary kind, at
// most one colossal (only with rallies from Command Centre 15), and the deep signal from 6.
TEST(SignalNetworkTest, EveryBatchKeepsItsShapeOverAYearOfSeeds) {
  // The size is four fixed kinds plus four extras, and one more for the deep signal from level 6.
  // A colossal takes the place of an extra, so the row with level 15 and a rally still expects 9
  // and not 10. The row at 14 with a rally checks the level just below the limit.
  const struct {
    int32_t commandCentre;
    bool rally;
    std::size_t size;
    bool colossalAllowed;
  } cases[] = {{4, false, 8, false},  {5, false, 8, false}, {6, false, 9, false},
               {15, false, 9, false}, {15, true, 9, true},  {14, true, 9, false}};
  for (const auto& c : cases) {
    int colossals = 0;
    // The seed stays the same and only the day changes, so the year also checks that the day
    // enters the draw. A new record for every day keeps earlier batches from affecting the result.
    for (int64_t day = 20'000; day < 20'365; ++day) {
      SignalNetworkSave state = OpenedBefore(day, 4242);
      SignalNetwork(state).Generate(day * Day, c.commandCentre, "local", c.rally, {}, Nothing);
      const std::vector<SignalKind> kinds = KindsOfDay(state, day);
      ASSERT_EQ(kinds.size(), c.size) << day;
      const auto count = [&kinds](SignalKind kind) { return std::count(kinds.begin(), kinds.end(), kind); };
      for (SignalKind kind : {SignalKind::Solar, SignalKind::Mine, SignalKind::Creature}) {
        // The lower bound comes from the fixed kind, the upper one from that signal plus at most
        // two extras.
        EXPECT_GE(count(kind), 1);
        EXPECT_LE(count(kind), 3);
      }
      EXPECT_EQ(count(SignalKind::Rescue), 1);
      EXPECT_EQ(count(SignalKind::Deep), c.commandCentre > 5 ? 1 : 0);
      EXPECT_LE(count(SignalKind::Colossal), c.colossalAllowed ? 1 : 0);
      colossals += static_cast<int>(count(SignalKind::Colossal));
    }
    if (c.colossalAllowed) {
      // Without this, the limit of one above would also pass if no colossal were ever generated.
      // One in 365 days is enough.
      EXPECT_GT(colossals, 0);
    }
  }
}

// Follows one record through a call below the required level, the opening, the next day and a long
// absence. The steps build on each other, so their order matters.
TEST(SignalNetworkTest, TheFirstOpeningIsGuidedAndAnAbsenceCatchesUpOnlyYesterdayAndToday) {
  SignalNetworkSave state;
  SignalNetwork network(state);
  // Below Command Centre 4 nothing moves, not even an old offer.
  state.Missions.push_back(MissionOf("local:signal:0", 100));
  network.Generate(Day20000, 3, "local", false, {}, Nothing);
  EXPECT_EQ(state.Missions.size(), 1u);
  EXPECT_EQ(state.Missions[0].Phase, SignalPhase::Offered);
  // The value -1 marks a network not yet opened. The call at level 3 must leave it so, or the
  // later call at level 4 would skip the guided signals.
  EXPECT_EQ(state.OpenedDay, -1);
  // Removes only the hand-made mission. The opening state and the id counter are untouched, so the
  // guided signals below start at id 1.
  state.Missions.clear();

  // The first call opens the network with the three guided signals. The second, later the same day
  // and at level 9, must add nothing: a day is generated once, even if the level has since risen
  // enough for a deep signal.
  network.Generate(Day20000, 4, "local", false, {}, Nothing);
  network.Generate(Day20000 + 50'000, 9, "local", false, {}, Nothing);
  ASSERT_EQ(state.Missions.size(), 3u);
  const SignalKind guided[] = {SignalKind::Solar, SignalKind::Mine, SignalKind::Rescue};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(state.Missions[i].Kind, guided[i]);
    EXPECT_TRUE(state.Missions[i].Guided);
    EXPECT_EQ(state.Missions[i].Id, "local:signal:" + std::to_string(i + 1));
  }
  network.Generate(Day20000 + Day, 4, "local", false, {}, Nothing);
  EXPECT_EQ(KindsOfDay(state, 20'001).size(), 8u);

  // Ten days away: yesterday's and today's batches, none between; the old offers expire.
  network.Generate(Day20000 + 11 * Day, 6, "local", false, {}, Nothing);
  // The last batch was for day 20,001 and today is 20,011. Only 20,010 and 20,011 are filled in,
  // and the loop below finds nothing for 20,002 to 20,009.
  EXPECT_EQ(KindsOfDay(state, 20'010).size(), 9u);
  EXPECT_EQ(KindsOfDay(state, 20'011).size(), 9u);
  for (int64_t day = 20'002; day < 20'010; ++day) EXPECT_TRUE(KindsOfDay(state, day).empty()) << day;
  // Comparing the two conditions for equality checks both directions: signals from before
  // yesterday have expired, and those of yesterday and today have not.
  for (const SignalMission& mission : state.Missions)
    EXPECT_EQ(mission.Phase == SignalPhase::Expired, mission.Day < 20'010) << mission.Id;
}

// A network of one day's unguided signals at Command Centre 10, with `reserved` of the ordinary
// ones reserved and `succeeded` succeeded.
struct DayFixture {
  // The record must be declared before the network, because members are initialised in that order
  // and the network binds a reference to it. A copy of the fixture would have its network still
  // pointing at the record of the original.
  SignalNetworkSave state = OpenedBefore(20'000, 7);
  SignalNetwork network{state};
  int64_t now = Day20000 + 100;

  // Marks missions directly instead of going through Accept and Succeed, so no receipts or coupons
  // arise and no offers are closed. Both parameters serve as countdowns, successes first. With (3,
  // 3) the first three of the eight ordinary signals have succeeded, the next three are reserved,
  // two stay on offer, and the deep one is untouched.
  explicit DayFixture(int reserved = 0, int succeeded = 0) {
    network.Generate(now, 10, "local", false, {}, Nothing);
    for (SignalMission& mission : state.Missions) {
      if (mission.Kind == SignalKind::Deep) continue;
      if (succeeded > 0) {
        --succeeded;
        mission.Success = true;
        mission.Phase = SignalPhase::Resolved;
      } else if (reserved > 0) {
        --reserved;
        mission.Reserved = true;
        mission.Phase = SignalPhase::Outbound;
      }
    }
  }
  // The pointer leads into the mission list and is valid only until a signal is added. A mission
  // waiting for a retry is on offer but reserved, so it is not returned; null means that no free
  // offer of the kind is left.
  SignalMission* Offered(SignalKind kind) {
    for (SignalMission& mission : state.Missions)
      if (mission.Kind == kind && mission.Phase == SignalPhase::Offered && !mission.Reserved) return &mission;
    return nullptr;
  }
  void Accept(SignalMission& mission, int32_t cc = 10, SignalRoute route = SignalRoute::Safe) {
    network.Accept(mission, now, 2, cc, 2, "v1", route, {{"Metal", 600.0}});
  }
};

TEST(SignalNetworkTest, TheDailyQuotaHoldsSixOrdinaryAndOneDeepSuccess) {
  {
    // Three reserved and three succeeded make six, so reservations fill the quota just as
    // successes do.
    DayFixture day(3, 3);
    // Which kinds remain depends on the draw, hence the second choice. If neither were left,
    // CanAccept(nullptr) would answer NotAvailable and the test would fail instead of passing by
    // accident.
    EXPECT_EQ(day.network.CanAccept(
                  day.Offered(SignalKind::Solar) ? day.Offered(SignalKind::Solar) : day.Offered(SignalKind::Creature),
                  day.now),
              std::optional<std::string>(SignalNetwork::QuotaFull));
    // The deep signal has a quota of its own.
    EXPECT_EQ(day.network.CanAccept(day.Offered(SignalKind::Deep), day.now), std::nullopt);
  }
  {
    // The sixth success closes the day's other offers, but not the deep one.
    DayFixture day(1, 5);
    SignalMission* reserved = nullptr;
    for (SignalMission& mission : day.state.Missions)
      if (mission.Reserved) reserved = &mission;
    ASSERT_NE(reserved, nullptr);
    // The fixture set five successes by hand, so this is the sixth and the first to go through
    // Succeed, which is where the remaining offers are closed.
    EXPECT_TRUE(day.network.Succeed(reserved, day.now));
    for (const SignalMission& mission : day.state.Missions) {
      if (mission.Kind == SignalKind::Deep) {
        EXPECT_EQ(mission.Phase, SignalPhase::Offered);
      } else if (!mission.Success) {
        EXPECT_EQ(mission.Phase, SignalPhase::Expired);
        // The quota is full as well, yet the answer is NotAvailable: the phase is judged before
        // the quota.
        EXPECT_EQ(day.network.CanAccept(&mission, day.now), std::optional<std::string>(SignalNetwork::NotAvailable));
      }
    }
    SignalMission* deep = day.Offered(SignalKind::Deep);
    day.Accept(*deep);
    EXPECT_TRUE(day.network.Succeed(deep, day.now));
    // A copy, not a reference, because push_back may move the list and leave `deep` dangling. That
    // is why the check afterwards goes through Missions.back().
    SignalMission second = *deep;
    second.Id = "local:signal:99";
    // These three fields would otherwise refuse the copy as already paid or not on offer. Once
    // they are reset, only the deep quota of one is left to stop it.
    second.Success = false;
    second.Reserved = false;
    second.Phase = SignalPhase::Offered;
    day.state.Missions.push_back(second);
    EXPECT_EQ(day.network.CanAccept(&day.state.Missions.back(), day.now),
              std::optional<std::string>(SignalNetwork::QuotaFull));
  }
  {
    // A reserved mission that failed and came home keeps its place for another attempt, three in all.
    DayFixture day(5, 0);
    SignalMission* mission =
        day.Offered(SignalKind::Creature) ? day.Offered(SignalKind::Creature) : day.Offered(SignalKind::Mine);
    ASSERT_NE(mission, nullptr);
    day.Accept(*mission);
    // Five reservations from the fixture and the one just accepted make six, so another signal is
    // turned away.
    EXPECT_EQ(day.network.CanAccept(day.Offered(SignalKind::Solar), day.now),
              std::optional<std::string>(SignalNetwork::QuotaFull));
    // The accepted mission enters the loop with one attempt. The failures after attempts one and
    // two put it back on offer, and accepting it again raises the count to two and three. The
    // third failure is final and gives up the reservation.
    for (int attempt = 1; attempt <= 3; ++attempt) {
      day.network.Fail(*mission, day.now, "Savaş kaybedildi.", true);
      if (attempt < 3) {
        EXPECT_EQ(mission->Phase, SignalPhase::Offered);
        EXPECT_TRUE(mission->Reserved);
        // All six places are taken, but one of them is the mission's own, so it may set out again.
        EXPECT_EQ(day.network.CanAccept(mission, day.now), std::nullopt);
        day.Accept(*mission);
      }
    }
    EXPECT_EQ(mission->Attempts, 3);
    EXPECT_EQ(mission->Phase, SignalPhase::Failed);
    EXPECT_FALSE(mission->Reserved);
  }
}

TEST(SignalNetworkTest, AFailedAttemptReturnsToTheOfferOnlyWithinYesterdayAndToday) {
  // Today is day 20000; a mission dated tomorrow (a clock that ran back) has no day to be retried on.
  const int64_t now = Day20000 + 4'000;
  // A failed mission returns to the offer only if its day is 19,999 or 20,000, it has fewer than
  // three attempts, and the caller allows a retry. In the other rows at least one condition is
  // broken, and the mission must then end as Failed and free its reservation.
  const struct {
    const char* name;
    int64_t day;
    int32_t attempts;
    bool retry;
    SignalPhase phase;
    bool reserved;
  } cases[] = {
      {"two days ago, retries left", 19'998, 1, true, SignalPhase::Failed, false},
      {"yesterday, retries left", 19'999, 1, true, SignalPhase::Offered, true},
      {"today, retries left", 20'000, 2, true, SignalPhase::Offered, true},
      {"tomorrow, retries left", 20'001, 1, true, SignalPhase::Failed, false},
      {"two days ago, third attempt", 19'998, 3, true, SignalPhase::Failed, false},
      {"yesterday, third attempt", 19'999, 3, true, SignalPhase::Failed, false},
      {"today, third attempt", 20'000, 3, true, SignalPhase::Failed, false},
      {"tomorrow, third attempt", 20'001, 3, true, SignalPhase::Failed, false},
      {"today, no retry", 20'000, 1, false, SignalPhase::Failed, false},
      {"tomorrow, no retry", 20'001, 1, false, SignalPhase::Failed, false},
  };
  for (const auto& c : cases) {
    SignalNetworkSave state;
    state.Missions.push_back(MissionOf("local:signal:1", c.day, [&c](SignalMission& m) {
      m.Phase = SignalPhase::Returning;
      m.Reserved = true;
      m.Attempts = c.attempts;
    }));
    SignalMission& mission = state.Missions[0];
    SignalNetwork(state).Fail(mission, now, "Savaş kaybedildi.", c.retry);
    EXPECT_EQ(mission.Phase, c.phase) << c.name;
    EXPECT_EQ(mission.Reserved, c.reserved) << c.name;
    // The reason is stored in every row, also when the mission goes back on offer; the next Accept
    // clears it.
    EXPECT_EQ(mission.Failure, std::optional<std::string>("Savaş kaybedildi.")) << c.name;
  }
}

TEST(SignalNetworkTest, CanAcceptGivesTheFirstRefusalThatApplies) {
  const int64_t now = Day20000 + 10;
  // The rows change little beyond a plain offer, to tie a refusal to its cause. The succeeded row
  // keeps the phase at Offered, so Success alone must refuse. In the last row the phase is also
  // Offered, a state set by hand, since Fail ends a mission after its third attempt.
  const struct {
    const char* name;
    SignalMission mission;
    std::optional<std::string> refusal;
  } cases[] = {
      {"offered today", MissionOf("a", 20'000), std::nullopt},
      {"offered yesterday", MissionOf("a", 19'999), std::nullopt},
      {"before yesterday", MissionOf("a", 19'998), SignalNetwork::Expired},
      {"under way", MissionOf("a", 20'000, [](SignalMission& m) { m.Phase = SignalPhase::Outbound; }),
       SignalNetwork::NotAvailable},
      {"succeeded", MissionOf("a", 20'000, [](SignalMission& m) { m.Success = true; }), SignalNetwork::NotAvailable},
      {"three attempts",
       MissionOf("a", 20'000,
                 [](SignalMission& m) {
                   m.Reserved = true;
                   m.Attempts = 3;
                 }),
       SignalNetwork::AttemptsUsed},
  };
  for (const auto& c : cases) {
    SignalNetworkSave state;
    state.Missions.push_back(c.mission);
    EXPECT_EQ(SignalNetwork(state).CanAccept(&state.Missions[0], now), c.refusal) << c.name;
  }
  SignalNetworkSave empty;
  EXPECT_EQ(SignalNetwork(empty).CanAccept(nullptr, now), std::optional<std::string>(SignalNetwork::NotAvailable));

  // Guided signals share a quota of three.
  SignalNetworkSave guided;
  // Signals g0 to g2 have succeeded and g3 is still on offer. Three successes would leave room in
  // the ordinary quota of six, so QuotaFull shows that guided signals are counted apart.
  for (int i = 0; i < 4; ++i)
    guided.Missions.push_back(MissionOf("g" + std::to_string(i), 20'000, [i](SignalMission& m) {
      m.Guided = true;
      m.Success = i < 3;
    }));
  EXPECT_EQ(SignalNetwork(guided).CanAccept(&guided.Missions[3], now),
            std::optional<std::string>(SignalNetwork::QuotaFull));
}

TEST(SignalNetworkTest, AcceptFixesTheFirstAttemptAndPricesEveryAttempt) {
  // Levels sit on both sides of a step: 19 and 20 for the rescued people, 14 and 15 or 24 and 25
  // for the deep signal's seals and minutes. The route scales the minutes, by 1.15 for Balanced
  // and 1.35 for Dangerous, and leaves the seals alone.
  const struct {
    SignalKind kind;
    int32_t cc;
    SignalRoute route;
    int32_t seals;
    int32_t rescued;
    double minutes;
  } cases[] = {
      {SignalKind::Solar, 10, SignalRoute::Safe, 0, 0, 3},
      {SignalKind::Mine, 10, SignalRoute::Safe, 0, 0, 2},
      {SignalKind::Creature, 10, SignalRoute::Safe, 0, 0, 3},
      {SignalKind::Rescue, 19, SignalRoute::Safe, 0, 2, 5},
      {SignalKind::Rescue, 20, SignalRoute::Safe, 0, 3, 5},
      {SignalKind::Colossal, 20, SignalRoute::Safe, 0, 0, 6},
      {SignalKind::Deep, 14, SignalRoute::Safe, 1, 0, 4},
      {SignalKind::Deep, 15, SignalRoute::Balanced, 2, 0, 6 * 1.15},
      {SignalKind::Deep, 24, SignalRoute::Dangerous, 3, 0, 8 * 1.35},
      {SignalKind::Deep, 25, SignalRoute::Safe, 4, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " at " << c.cc);
    SignalNetworkSave state;
    state.Missions.push_back(MissionOf("local:signal:1", 20'000, c.kind));
    SignalNetwork network(state);
    SignalMission& mission = state.Missions[0];
    network.Accept(mission, Day20000, 3, c.cc, 2, "v1", c.route,
                   {{"Metal", 1'000.0}, {"Water", std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_EQ(mission.Seals, c.seals);
    EXPECT_EQ(mission.RescuePopulation, c.rescued);
    EXPECT_DOUBLE_EQ(mission.RewardMinutes, c.minutes);
    // Hourly income times minutes over 60, cut to a whole number. For Mine that is 1,000 × 2 / 60
    // = 33.3, stored as 33; for Solar 1,000 × 3 / 60 = 50.
    EXPECT_EQ(mission.Package.at("Metal"), static_cast<int64_t>(1'000.0 * c.minutes / 60.0));
    // An income that is not a number must give 0. Converting NaN to an integer is undefined in
    // C++, so it has to be caught before the cast.
    EXPECT_EQ(mission.Package.at("Water"), 0);
    // Four levels below the Command Centre and never under 1. At level 10 the enemy is 6.
    EXPECT_EQ(mission.EnemyLevel, std::max(1, c.cc - 4));
    EXPECT_EQ(mission.Phase, SignalPhase::Outbound);
    EXPECT_TRUE(mission.Reserved);
    EXPECT_EQ(mission.Slot, 3);
    EXPECT_FALSE(mission.PackagePending);
  }

  // A retry keeps what the first attempt fixed and prices the new route.
  SignalNetworkSave state;
  state.Missions.push_back(MissionOf("local:signal:1", 20'000, SignalKind::Deep));
  SignalNetwork network(state);
  SignalMission& deep = state.Missions[0];
  network.Accept(deep, Day20000, 1, 16, 3, std::nullopt, SignalRoute::Safe, {{"Metal", 600.0}});
  // Without a catalog version the package is marked as pending; the rows above pass "v1" and
  // expect the opposite.
  EXPECT_TRUE(deep.PackagePending);
  network.Fail(deep, Day20000 + 500, "Savaş kaybedildi.", true);
  // Slot, level, region, route, version and income all differ from the first call, so the checks
  // below show which values the mission keeps and which it takes anew.
  network.Accept(deep, Day20000 + 600, 4, 28, 4, "v2", SignalRoute::Dangerous, {{"Metal", 9'000.0}});
  EXPECT_EQ(deep.CommandCentre, 16);
  EXPECT_EQ(deep.Region, 3);
  EXPECT_EQ(deep.Seals, 2);
  // Still the time of the first acceptance, although the second came 600 seconds later.
  EXPECT_EQ(deep.AcceptedAt, Day20000);
  EXPECT_FALSE(deep.Failure.has_value());
  EXPECT_EQ(deep.Attempts, 2);
  EXPECT_EQ(deep.Slot, 4);
  // The income of 600 and the base of 6 minutes come from the first attempt, the factor 1.35 from
  // the new route: 600 × 8.1 / 60 = 81. Using the new income of 9,000 would give 1,215.
  EXPECT_EQ(deep.Package.at("Metal"), static_cast<int64_t>(600.0 * 6 * 1.35 / 60.0));

  // A caller that skipped CanAccept is told why.
  deep.Phase = SignalPhase::Resolved;
  EXPECT_THROW(network.Accept(deep, Day20000, 1, 16, 3, "v1", SignalRoute::Safe, {}), std::logic_error);
}

TEST(SignalNetworkTest, ASuccessIsBookedOnceAndCountsWhereItShould) {
  SignalNetworkSave state;
  state.Missions.push_back(MissionOf("local:signal:1", 20'000, SignalKind::Deep));
  state.Missions.back().EventId = "e-1";
  state.Missions.push_back(MissionOf("local:signal:2", 20'000, SignalKind::Mine));
  state.Missions.back().Guided = true;
  SignalNetwork network(state);
  EXPECT_FALSE(network.Succeed(&state.Missions[0], Day20000));  // not reserved
  EXPECT_FALSE(network.Succeed(nullptr, Day20000));
  network.Accept(state.Missions[0], Day20000, 1, 21, 1, "v1", SignalRoute::Safe, {});
  // Books the success at its own time, which becomes CompletedAt. The repeat one second later must
  // neither pay again nor move that time.
  EXPECT_TRUE(network.Succeed(&state.Missions[0], Day20000 + 300));
  EXPECT_FALSE(network.Succeed(&state.Missions[0], Day20000 + 301));
  EXPECT_EQ(state.Coupons, 5);
  // A deep signal accepted at level 21 carries three seals, and Succeed adds them to the record's
  // total.
  EXPECT_EQ(state.Seals, 3);
  EXPECT_EQ(state.TotalSuccess, 1);
  EXPECT_EQ(state.EventSuccess.at("e-1"), 1);
  EXPECT_EQ(state.Missions[0].CompletedAt, Day20000 + 300);
  // A receipt already held refuses a second booking even of a mission that looks unpaid.
  state.Missions[0].Success = false;
  state.Missions[0].Reserved = true;
  // Success and Reserved now look like a mission awaiting payment, so only the stored receipt can
  // stop the second booking.
  EXPECT_FALSE(network.Succeed(&state.Missions[0], Day20000 + 302));
  EXPECT_EQ(state.Coupons, 5);

  network.Accept(state.Missions[1], Day20000, 1, 21, 1, "v1", SignalRoute::Safe, {});
  EXPECT_TRUE(network.Succeed(&state.Missions[1], Day20000 + 400));
  EXPECT_EQ(state.TotalSuccess, 1);  // guided signals do not count towards mastery
  // The guided success still pays its five coupons, although it leaves TotalSuccess unchanged.
  EXPECT_EQ(state.Coupons, 10);
}

TEST(SignalNetworkTest, MasteryFollowsTheUnguidedSuccesses) {
  // The pairs hold the last total of one mastery level and the first of the next, with steps at
  // 25, 75, 150 and 300. The total of 5,000 checks that mastery stops at 5.
  const std::pair<int32_t, int32_t> cases[] = {{0, 1},   {24, 1},  {25, 2},  {74, 2},  {75, 3},
                                               {149, 3}, {150, 4}, {299, 4}, {300, 5}, {5000, 5}};
  for (const auto& [total, mastery] : cases) {
    SignalNetworkSave state;
    state.TotalSuccess = total;
    EXPECT_EQ(SignalNetwork(state).Mastery(), mastery) << total;
  }
}

// Records what is handed out. The ids arrive as views, so they are copied into strings, and the
// sets hold a repeated id once, which lets a test deliver twice and compare the same result.
class FakeCosmetics final : public Core::IArenaCosmetics {
 public:
  void AddBackgroundPiece(std::string_view id) override { pieces.insert(std::string(id)); }
  void AddTitle(std::string_view id) override { titles.insert(std::string(id)); }
  std::set<std::string> pieces;
  std::set<std::string> titles;
};

// Solar successes of a player whose deepest region is `region`, one after another.
std::vector<int32_t> SolarRecords(SignalNetworkSave& state, int32_t region, int count) {
  // Day and id both follow from the length of the list, so repeated calls on one record continue
  // where the last ended: after 23 missions the next has id 24 and day 20,023.
  SignalNetwork network(state);
  for (int i = 0; i < count; ++i) {
    // One a day, so that no quota stands in the way.
    const int64_t day = 20'000 + static_cast<int64_t>(state.Missions.size());
    state.Missions.push_back(MissionOf("local:signal:" + std::to_string(state.Missions.size() + 1), day));
    // Missions.back() is looked up anew for every use, since push_back may have moved the list.
    // The day is also used as the time, so the mission is always today's.
    network.Accept(state.Missions.back(), day * Day, 1, 10, region, "v1", SignalRoute::Safe, {});
    network.Succeed(&state.Missions.back(), day * Day);
  }
  return state.Archive;
}

TEST(SignalNetworkTest, SolarSuccessesFillTheArchiveFromTheDeepestRegionDown) {
  SignalNetworkSave state;
  // A region has six records. The player's own region 2 comes first with 6 to 11, then 0 to 5 from
  // region 1. That makes twelve, so the thirteenth success finds no new record.
  EXPECT_EQ(SolarRecords(state, 2, 13), (std::vector<int32_t>{6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5}));
  // Thirteen successes, two whole pages.
  EXPECT_EQ(state.Coupons, 13 * 5 + 2 * 25);
  // The bonus for a full page is guarded by a receipt of its own, held once although successes
  // went on after the page was filled.
  EXPECT_EQ(std::count(state.Receipts.begin(), state.Receipts.end(), "archive-page:1"), 1);

  SignalNetworkSave deep;
  SolarRecords(deep, 9, 23);  // regions beyond 4 read as 4
  EXPECT_EQ(deep.Archive.front(), 18);
  // Taken after 23 successes, so that the sums below count only what the later ones pay.
  const int64_t before = deep.Coupons;
  // Region 1 looks only at its own records, all held: nothing new.
  SolarRecords(deep, 1, 1);
  EXPECT_EQ(deep.Archive.size(), 23u);
  EXPECT_EQ(deep.Coupons - before, 5);
  SolarRecords(deep, 3, 1);
  EXPECT_EQ(deep.Archive.size(), 24u);
  // The two successes pay 5 each. The second also finds the last record, which completes a page
  // for 25 and the whole archive for 100, 135 in all.
  EXPECT_EQ(deep.Coupons - before, 5 + 5 + 25 + 100);
  SolarRecords(deep, 3, 1);
  // With all 24 records held, a further success pays the plain 5 and neither bonus again.
  EXPECT_EQ(deep.Coupons - before, 5 + 5 + 25 + 100 + 5);

  FakeCosmetics cosmetics;
  SignalArchive::Deliver(state, cosmetics);
  // Twelve records fill the pages of regions 1 and 2, so two pieces are due. The title needs the
  // whole archive.
  EXPECT_EQ(cosmetics.pieces, (std::set<std::string>{"exploration:region:1", "exploration:region:2"}));
  EXPECT_TRUE(cosmetics.titles.empty());
  SignalArchive::Deliver(deep, cosmetics);
  // A second delivery from the same record must change nothing. The pieces of regions 1 and 2 were
  // already granted from the other record, so the total is four.
  SignalArchive::Deliver(deep, cosmetics);
  EXPECT_EQ(cosmetics.pieces.size(), 4u);
  EXPECT_EQ(cosmetics.titles, (std::set<std::string>{"exploration:cartographer-of-silence"}));
  EXPECT_TRUE(SignalArchive::Records[23].starts_with("Sessizliğin Haritacısı — "));
  EXPECT_TRUE(SignalArchive::Records[6].starts_with("Sessiz Koridor — "));
}

TEST(SignalNetworkTest, ARescanReplacesOneOfferADayFromMasteryThree) {
  // The parameter named mastery is really the number of successes: 75 gives mastery 3, 74 gives 2
  // and 150 gives 4. It is set after Generate, on a record that otherwise holds one fresh batch.
  const auto fixture = [](int32_t mastery, int32_t seed) {
    SignalNetworkSave state = OpenedBefore(20'000, seed);
    SignalNetwork(state).Generate(Day20000, 10, "local", false, {}, Nothing);
    state.TotalSuccess = mastery;
    return state;
  };
  // Points into the record passed in, so the pointer is good only until that record's list grows.
  const auto firstOf = [](SignalNetworkSave& state, SignalKind kind) -> SignalMission* {
    for (SignalMission& mission : state.Missions)
      if (mission.Kind == kind) return &mission;
    return nullptr;
  };
  // Rows start from an untouched offer of today, and `spoil` breaks one condition. The lambdas
  // capture nothing, which is what lets them convert to a plain function pointer.
  const struct {
    const char* name;
    int32_t mastery;
    SignalKind kind;
    void (*spoil)(SignalMission&);
    bool replaced;
  } cases[] = {
      {"mastery 3", 75, SignalKind::Mine, [](SignalMission&) {}, true},
      {"mastery 2", 74, SignalKind::Mine, [](SignalMission&) {}, false},
      {"guided", 75, SignalKind::Mine, [](SignalMission& m) { m.Guided = true; }, false},
      {"attempted", 75, SignalKind::Mine, [](SignalMission& m) { m.Attempts = 1; }, false},
      {"not offered", 75, SignalKind::Mine, [](SignalMission& m) { m.Phase = SignalPhase::Returning; }, false},
      {"yesterday's", 75, SignalKind::Mine, [](SignalMission& m) { m.Day = 19'999; }, false},
      {"deep", 75, SignalKind::Deep, [](SignalMission&) {}, false},
  };
  for (const auto& c : cases) {
    SignalNetworkSave state = fixture(c.mastery, 7);
    SignalMission* mission = firstOf(state, c.kind);
    ASSERT_NE(mission, nullptr) << c.name;
    c.spoil(*mission);
    // Copied before the call: Rescan takes a view and may add to the list, which could move the
    // string that mission->Id refers to.
    const std::string id = mission->Id;
    const std::size_t before = state.Missions.size();
    EXPECT_EQ(SignalNetwork(state).Rescan(id, Day20000 + 5, Nothing), c.replaced) << c.name;
    // A successful rescan adds one mission and leaves the replaced one in the list as expired, so
    // the count rises by one.
    EXPECT_EQ(state.Missions.size(), before + (c.replaced ? 1 : 0)) << c.name;
  }

  // Once a day; the new kind is picked by the size of the seed's remainder.
  for (int32_t seed : {-7, 7, -8}) {
    SignalNetworkSave state = fixture(150, seed);
    SignalNetwork network(state);
    SignalMission* mine = firstOf(state, SignalKind::Mine);
    const std::string id = mine->Id;
    std::vector<SignalKind> candidates;
    // Works out the expected choice independently of Rescan. For a Mine offer the other kinds are
    // Solar and Creature, and a kind qualifies while fewer than three unexpired signals of it are
    // held.
    for (SignalKind kind : {SignalKind::Solar, SignalKind::Creature}) {
      const auto held = std::count_if(state.Missions.begin(), state.Missions.end(), [kind](const SignalMission& m) {
        return m.Kind == kind && m.Phase != SignalPhase::Expired;
      });
      if (held < 3) candidates.push_back(kind);
    }
    const bool replaced = network.Rescan(id, Day20000, Nothing);
    ASSERT_EQ(replaced, !candidates.empty()) << seed;
    if (!replaced) continue;
    // The remainder takes the sign of the seed in C++. With two candidates, -7 % 2 is -1 and its
    // size 1 picks the second, while -8 picks the first. Casting -1 straight to an unsigned index
    // would run far past the list, and the cast of the size to int32_t keeps the division signed.
    const auto pick = static_cast<std::size_t>(std::abs(seed % static_cast<int32_t>(candidates.size())));
    EXPECT_EQ(state.Missions.back().Kind, candidates[pick]) << seed;
    EXPECT_EQ(network.Find(id)->Phase, SignalPhase::Expired);
    // The new signal is itself one of today's unattempted offers; what stops it is that the day's
    // rescan has been used.
    EXPECT_FALSE(network.Rescan(state.Missions.back().Id, Day20000 + 10, Nothing)) << "a second rescan";
  }
}

TEST(SignalNetworkTest, TheEnemyBudgetFollowsKindRouteAndLevel) {
  // Colossal and Solar keep flat budgets even on the Dangerous route at level 30. Only the deep
  // signal multiplies a route factor by a level factor: at 24 on Dangerous, 1.225 × 1.25 =
  // 1.53125. The levels 14 and 15, then 24 and 25, lie on either side of a step.
  const struct {
    SignalKind kind;
    int32_t cc;
    SignalRoute route;
    double budget;
  } cases[] = {
      {SignalKind::Colossal, 30, SignalRoute::Dangerous, 5.0},
      {SignalKind::Solar, 30, SignalRoute::Dangerous, 1.0},
      {SignalKind::Creature, 3, SignalRoute::Safe, 1.0},
      {SignalKind::Deep, 14, SignalRoute::Safe, 0.85 * 0.75},
      {SignalKind::Deep, 15, SignalRoute::Balanced, 1.075},
      {SignalKind::Deep, 24, SignalRoute::Dangerous, 1.225 * 1.25},
      {SignalKind::Deep, 25, SignalRoute::Safe, 0.85 * 1.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SignalCombatBudget::For(c.kind, c.cc, c.route), c.budget) << c.cc;
}

// A month of play at Command Centre 10, bounded at every settle: what a player can still act on
// or read stays, the rest goes, and no id is issued twice.
TEST(SignalNetworkTest, TheBoundKeepsAMonthOfPlaySmallAndItsResultsAndRescuesWhole) {
  SignalNetworkSave state;
  state.Seed = 99;
  SignalNetwork network(state);
  // Remembers ids even after Bound has dropped their missions. Numbering new signals by the length
  // of the shortened list would therefore show up as a failed insert.
  std::set<std::string> issued;
  std::string owedRescue;
  std::string underWay;
  // Completion time and id are kept as copies, since the missions themselves may be dropped before
  // the final checks.
  std::vector<std::pair<int64_t, std::string>> successes;
  int64_t now = Day20000;
  for (int day = 0; day < 30; ++day) {
    now = Day20000 + day * Day + 3'600;
    network.Generate(now, 10, "local", false, {},
                     [&issued](SignalMission& m) { EXPECT_TRUE(issued.insert(m.Id).second) << m.Id; });
    int accepted = 0;
    if (day == 2) {
      // A rescue whose people the colony had no room for.
      for (SignalMission& mission : state.Missions) {
        if (mission.Day != SignalNetwork::Day(now) || mission.Kind != SignalKind::Rescue) continue;
        network.Accept(mission, now, 0, 10, 1, "v1", SignalRoute::Safe, {});
        network.Succeed(&mission, now);
        // No journey home is simulated, so the return is set by hand. Nothing later hands over the
        // rescued people, so the mission stays owed to the end of the month.
        mission.Phase = SignalPhase::Resolved;
        mission.ReturnedAt = now;
        owedRescue = mission.Id;
        ++accepted;
      }
    }
    for (SignalMission& mission : state.Missions) {
      if (mission.Day != SignalNetwork::Day(now) || mission.Phase != SignalPhase::Offered || accepted == 4) continue;
      // CanAccept returns the reason for a refusal, so a value here means no.
      if (network.CanAccept(&mission, now)) continue;
      network.Accept(mission, now, accepted, 10, 1, "v1", SignalRoute::Safe, {{"Metal", 600.0}});
      // Stored before the counter rises, so the text holds the slot just passed to Accept, as in
      // "local:signal:5:2:Safe".
      state.Commands["req-" + mission.Id] = mission.Id + ":" + std::to_string(accepted) + ":Safe";
      ++accepted;
      if (day == 3 && underWay.empty()) {
        // Stays Outbound and reserved for the rest of the month, so Bound has to keep it long
        // after its day has passed.
        underWay = mission.Id;  // a fleet that never comes home in this month
      } else if (accepted % 2 == 0) {
        // Even counts succeed and odd ones fail, so an ordinary day of four gives two of each.
        // Successes are booked at now + 2 and now + 4, which gives them distinct times for the
        // sort below.
        network.Succeed(&mission, now + accepted);
        mission.Phase = SignalPhase::Resolved;
        successes.emplace_back(mission.CompletedAt, mission.Id);
      } else {
        network.Fail(mission, now, "Savaş kaybedildi.", false);
      }
    }
    if (day == 5) state.RescannedDays.push_back(SignalNetwork::Day(now));
    network.Bound(now);
    // A second run on a record already bounded must still leave everything the checks below look
    // for.
    network.Bound(now + 1);
  }

  // Today's and yesterday's signals, the thirty listed results, the owed rescue, the fleet out.
  EXPECT_LE(state.Missions.size(), 2u * 9u + SignalNetwork::ListedResults + 2u);
  ASSERT_NE(network.Find(owedRescue), nullptr);
  EXPECT_NE(network.Find(underWay), nullptr);
  std::vector<int64_t> completions;
  for (const SignalMission& mission : state.Missions)
    if (mission.Success || mission.Failure) completions.push_back(mission.CompletedAt);
  EXPECT_GE(completions.size(), SignalNetwork::ListedResults);
  // The rescan was noted on the sixth day, long before yesterday by the end of the month, so it
  // must be forgotten.
  EXPECT_TRUE(state.RescannedDays.empty());
  // Every kept success keeps its receipt and every dispatch its command; the dropped ones lose
  // theirs, so a replayed dispatch of a dropped signal finds nothing to accept.
  std::set<std::string> kept;
  for (const SignalMission& mission : state.Missions) kept.insert(mission.Id);
  for (const std::string& receipt : state.Receipts)
    if (receipt.starts_with("success:")) {
      // The prefix "success:" has eight characters, and what follows is the mission id. Other
      // receipts, such as those for archive pages, do not name a mission and are passed over.
      EXPECT_TRUE(kept.contains(receipt.substr(8))) << receipt;
    }
  // Ids contain colons themselves, so the text is cut from the right: the inner rfind finds the
  // colon before the route, the outer one the colon before the slot. "local:signal:5:2:Safe" gives
  // "local:signal:5".
  for (const auto& [request, command] : state.Commands)
    EXPECT_TRUE(kept.contains(command.substr(0, command.rfind(':', command.rfind(':') - 1)))) << command;
  for (const SignalMission& mission : state.Missions)
    if (mission.Success) {
      EXPECT_NE(std::find(state.Receipts.begin(), state.Receipts.end(), "success:" + mission.Id), state.Receipts.end());
    }
  // The first signal dates from the opening day and is gone, so Find returns null. CanAccept takes
  // that null and refuses, which lets callers chain the two.
  EXPECT_EQ(network.Find("local:signal:1"), nullptr);
  EXPECT_EQ(network.CanAccept(network.Find("local:signal:1"), now),
            std::optional<std::string>(SignalNetwork::NotAvailable));

  // The newest results are the ones kept.
  std::sort(successes.begin(), successes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Makes sure the month produced more successes than the bound keeps; otherwise the loop would
  // index past the end and the last check would have nothing to drop.
  ASSERT_GT(successes.size(), SignalNetwork::ListedResults);
  for (std::size_t i = 0; i < SignalNetwork::ListedResults; ++i)
    EXPECT_NE(network.Find(successes[i].second), nullptr) << successes[i].second;
  // The oldest success, now last after the sort, falls outside the thirty and must be gone.
  EXPECT_EQ(network.Find(successes.back().second), nullptr);

  // A new signal never takes an old id.
  network.Generate(now + Day, 10, "local", false, {},
                   [&issued](SignalMission& m) { EXPECT_TRUE(issued.insert(m.Id).second) << m.Id; });
}

}  // namespace
}  // namespace QuarnHalvane::Exploration
