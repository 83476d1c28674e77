/*
 * Checks the centre war's calendar, season, held-time, winner and reward rules with GoogleTest, on
 * structs built in memory and fixed timestamps instead of a clock. The held-time test follows the
 * order a round needs, Begin first and then Accrue with a chosen owner, while the winner test
 * fills the round's totals by hand. Several tests carry one state, fort or round through
 * successive steps, so moving or removing a step changes what the later ones expect. Some expected
 * season bounds are stepped out with ThreeMonthsAfter, whose own results the first test pins.
 */
#include "frontier/frontier_centre_war.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/march_capacity_rules.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::CentreRewardEntry;
using Core::FrontierCentreState;
using Core::FrontierStronghold;
using Core::FrontierWarRound;
using W = FrontierCentreWar;
using R = CentreRewards;

constexpr int64_t Max = std::numeric_limits<int64_t>::max();

// 2023-11-18 18:00 UTC, a Saturday.
constexpr int64_t Saturday = 1'700'330'400;

// A round of two hours. Its end must fit in 64 bits, so `start` can be at most Max - 7,200.
FrontierWarRound Round(int64_t start) {
  FrontierWarRound round;
  round.Site = "centre";
  round.StartsAt = start;
  round.EndsAt = start + 7'200;
  return round;
}

TEST(FrontierCentreWarTest, ThreeCalendarMonthsKeepTheDayAndTimeClampedToTheMonth) {
  struct Case {
    const char* name;
    int64_t from;
    int64_t to;
  };
  // 1999-11-30 needs the 400-year rule, as 2000 has a 29 February although it divides by 100. The
  // negative starts need floor division: -1 is the last second of 1969-12-31 and has to keep day
  // 31.
  const std::vector<Case> cases = {
      {"2023-11-18 18:00 -> 2024-02-18 18:00", Saturday, 1'708'279'200},
      {"2024-01-31 12:34:56 -> 2024-04-30", 1'706'704'496, 1'714'480'496},
      {"2023-11-30 -> 2024-02-29 (leap)", 1'701'302'400, 1'709'164'800},
      {"2022-11-30 -> 2023-02-28", 1'669'766'400, 1'677'542'400},
      {"1900-11-30 -> 1901-02-28 (1900 no leap year)", -2'180'217'600, -2'172'441'600},
      {"2000-11-30 -> 2001-02-28", 975'542'400, 983'318'400},
      {"1999-11-30 -> 2000-02-29 (2000 a leap year)", 943'920'000, 951'782'400},
      {"1969-12-31 23:59:59 -> 1970-03-31 23:59:59", -1, 7'775'999},
      {"1969-10-15 06:00 -> 1970-01-15 06:00", -6'717'600, 1'231'200},
      {"1970-01-01 -> 1970-04-01", 0, 7'776'000},
      {"2024-12-31 -> 2025-03-31", 1'735'603'200, 1'743'379'200},
      {"2024-08-31 -> 2024-11-30", 1'725'062'400, 1'732'924'800},
      {"past the 64-bit end", Max - 86'400, Max},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(W::ThreeMonthsAfter(c.from), c.to) << c.name;
  }
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  // The day that holds the smallest int64 begins below the 64-bit range, so this shows that the
  // result comes back into it. Three calendar months span 89 to 92 days, a difference too small to
  // overflow.
  const int64_t afterMin = W::ThreeMonthsAfter(min);
  EXPECT_GE(afterMin - min, 89 * 86'400);
  EXPECT_LE(afterMin - min, 92 * 86'400);
}

TEST(FrontierCentreWarTest, TheFirstRoundOpensSeasonOneAndLaterRoundsCountSeasonsOnward) {
  FrontierCentreState state;
  FrontierStronghold fort;
  FrontierWarRound first = Round(Saturday);
  state.NpcDefeated = true;
  W::Begin(state, first, fort);
  EXPECT_EQ(state.Season, 1);
  EXPECT_EQ(state.SeasonStartsAt, Saturday);
  EXPECT_EQ(state.SeasonEndsAt, W::ThreeMonthsAfter(Saturday));
  EXPECT_FALSE(state.NpcDefeated);

  // A round inside the season keeps it and its beaten defenders.
  state.NpcDefeated = true;
  FrontierWarRound week = Round(Saturday + 604'800);
  W::Begin(state, week, fort);
  EXPECT_EQ(state.Season, 1);
  EXPECT_TRUE(state.NpcDefeated);

  // A year later (2024-11-23): four seasons on, each from the end of the last.
  FrontierWarRound year = Round(Saturday + 371 * 86'400);
  W::Begin(state, year, fort);
  EXPECT_EQ(state.Season, 5);
  EXPECT_FALSE(state.NpcDefeated);
  int64_t start = Saturday;
  for (int i = 0; i < 4; ++i) start = W::ThreeMonthsAfter(start);
  EXPECT_EQ(state.SeasonStartsAt, start);
  EXPECT_EQ(state.SeasonEndsAt, W::ThreeMonthsAfter(start));

  // A round at the season's end belongs to the next season.
  FrontierWarRound boundary = Round(state.SeasonEndsAt);
  W::Begin(state, boundary, fort);
  EXPECT_EQ(state.Season, 6);
  EXPECT_EQ(state.SeasonStartsAt, boundary.StartsAt);
}

TEST(FrontierCentreWarTest, SeasonsFromTheThirtyFirstDriftAsTheCalendarClampsThem) {
  // 2024-01-31 18:00: seasons end 30 Apr, 30 Jul, 30 Oct, 30 Jan: once clamped, stays so.
  const int64_t jan31 = 1'706'724'000;
  FrontierCentreState state;
  FrontierStronghold fort;
  FrontierWarRound first = Round(jan31);
  W::Begin(state, first, fort);
  FrontierWarRound later = Round(1'738'260'000);  // 2025-01-30 18:00, the fifth season's first instant
  W::Begin(state, later, fort);
  EXPECT_EQ(state.Season, 5);
  EXPECT_EQ(state.SeasonStartsAt, 1'738'260'000);

  // A round far ahead skips whole years yet lands where season by season would, also from a
  // 30 November whose seasons meet leap days.
  FrontierCentreState fromNovember;
  FrontierWarRound november = Round(943'920'000 + 64'800);  // 1999-11-30 18:00
  W::Begin(fromNovember, november, fort);
  for (FrontierCentreState* begun : {&state, &fromNovember}) {
    // Copied before Begin changes the original, then walked season by season as the reference.
    FrontierCentreState stepped = *begun;
    // 400 years of 146,097 days and 412 days more, far beyond the 24 single steps AdvanceSeasons
    // takes before it skips years.
    const int64_t far = november.StartsAt + int64_t{146'509} * 86'400;  // 2401-01-15 18:00
    while (far >= stepped.SeasonEndsAt) {
      stepped.SeasonStartsAt = stepped.SeasonEndsAt;
      stepped.SeasonEndsAt = W::ThreeMonthsAfter(stepped.SeasonEndsAt);
      ++stepped.Season;
    }
    FrontierWarRound distant = Round(far);
    W::Begin(*begun, distant, fort);
    EXPECT_EQ(begun->Season, stepped.Season);
    EXPECT_EQ(begun->SeasonStartsAt, stepped.SeasonStartsAt);
    EXPECT_EQ(begun->SeasonEndsAt, stepped.SeasonEndsAt);
  }

  // And near the end of time the count stops instead of running on.
  FrontierWarRound last = Round(Max - 7'200);
  W::Begin(state, last, fort);
  EXPECT_EQ(state.SeasonEndsAt, Max);
  EXPECT_LE(state.SeasonStartsAt, last.StartsAt);
}

TEST(FrontierCentreWarTest, ARoundBefore1970OpensItsSeasonToo) {
  FrontierCentreState state;
  FrontierStronghold fort;
  // Against a fresh state's SeasonEndsAt of 0, a negative start would not count as past the
  // season, so only the first-season case can open this one.
  FrontierWarRound round = Round(-6'717'600);
  W::Begin(state, round, fort);
  EXPECT_EQ(state.Season, 1);
  EXPECT_EQ(state.SeasonStartsAt, -6'717'600);
  EXPECT_EQ(state.SeasonEndsAt, 1'231'200);
}

TEST(FrontierCentreWarTest, BeginStartsARoundOnceAndResetsTheCentre) {
  FrontierCentreState state;
  // The fields Begin resets start away from their reset values here, so a missed reset shows.
  state.GunHealth = {0.5, 0.0, 1.0, 0.25};
  FrontierStronghold fort;
  fort.Site = "centre";
  fort.Owner = "alpha";
  fort.Npc = Core::FrontierControlGuard{};
  fort.BusyUntil = fort.FirstCaptureDefenseUntil = fort.SiegeUntil = fort.ProtectedUntil = Saturday + 99;
  fort.ControlSettledAt = 5;
  fort.CapturedAt = 7;
  fort.Garrison = {"f1", "f2"};
  FrontierWarRound round = Round(Saturday);
  W::Begin(state, round, fort);
  EXPECT_TRUE(round.Initialized);
  EXPECT_EQ(state.GunHealth, (std::vector<double>{1.0, 1.0, 1.0, 1.0}));
  EXPECT_FALSE(fort.Owner);
  EXPECT_FALSE(fort.Npc);
  EXPECT_EQ(fort.BusyUntil, 0);
  EXPECT_EQ(fort.FirstCaptureDefenseUntil, 0);
  EXPECT_EQ(fort.SiegeUntil, 0);
  EXPECT_EQ(fort.ProtectedUntil, 0);
  EXPECT_EQ(fort.ControlSettledAt, Saturday);
  EXPECT_TRUE(fort.Garrison.empty());
  EXPECT_EQ(fort.CapturedAt, 7);

  // Twice, or on a closed round: nothing changes, the guns included.
  for (const bool closed : {false, true}) {
    // Each pass sets exactly one of the two flags, so Initialized and Closed are each shown to
    // stop Begin alone.
    FrontierWarRound again = round;
    again.Initialized = !closed;
    again.Closed = closed;
    state.GunHealth = {0.5, 0.5, 0.5, 0.5};
    fort.Owner = "beta";
    fort.ControlSettledAt = Saturday + 60;
    W::Begin(state, again, fort);
    EXPECT_EQ(state.GunHealth, (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(fort.Owner, "beta");
    EXPECT_EQ(fort.ControlSettledAt, Saturday + 60);
    EXPECT_EQ(again.Initialized, !closed);
  }
}

TEST(FrontierCentreWarTest, AccrueCountsHeldTimeOnceWithinTheRound) {
  FrontierCentreState state;
  FrontierStronghold fort;
  FrontierWarRound round = Round(Saturday);
  W::Accrue(round, fort, Saturday + 60);
  EXPECT_EQ(fort.ControlSettledAt, 0) << "not begun";
  W::Begin(state, round, fort);

  W::Accrue(round, fort, Saturday - 10);  // before the start
  EXPECT_EQ(fort.ControlSettledAt, Saturday);
  // The empty 600 seconds are settled without credit, so alpha's count starts there and gives
  // 1,000 - 600 = 400.
  W::Accrue(round, fort, Saturday + 600);  // nobody holds it
  EXPECT_EQ(round.ControlSeconds.size(), 0u);
  EXPECT_EQ(fort.ControlSettledAt, Saturday + 600);

  fort.Owner = "alpha";
  W::Accrue(round, fort, Saturday + 1'000);
  W::Accrue(round, fort, Saturday + 1'000);  // the same instant again
  W::Accrue(round, fort, Saturday + 900);    // an earlier one
  EXPECT_EQ(*round.ControlSeconds.Find("alpha"), 400);
  EXPECT_EQ(*round.ControlReachedAt.Find("alpha"), Saturday + 1'000);
  EXPECT_EQ(round.HolderAtEnd, "");

  // The owner changes after alpha's time is settled at 1,000, so beta gets only the remaining
  // 6,200 seconds.
  fort.Owner = "beta";
  W::Accrue(round, fort, Saturday + 50'000);  // past the end: up to the end only
  EXPECT_EQ(*round.ControlSeconds.Find("beta"), 7'200 - 1'000);
  EXPECT_EQ(*round.ControlReachedAt.Find("beta"), Saturday + 7'200);
  EXPECT_EQ(fort.ControlSettledAt, Saturday + 7'200);
  EXPECT_EQ(round.HolderAtEnd, "beta");

  // Held time saturates.
  round.ControlSeconds.insert_or_assign("gamma", Max - 10);
  fort.Owner = "gamma";
  // The round is already settled to its end, where Accrue returns early. Moving the mark back
  // opens 100 seconds, more than the 10 left below Max.
  fort.ControlSettledAt = Saturday;
  W::Accrue(round, fort, Saturday + 100);
  EXPECT_EQ(*round.ControlSeconds.Find("gamma"), Max);

  // After the close nothing counts.
  FrontierWarRound closed = Round(Saturday + 604'800);
  W::Begin(state, closed, fort);
  fort.Owner = "alpha";
  // Closed only after Begin, so the round is initialized and the Closed flag alone stops the
  // count.
  closed.Closed = true;
  W::Accrue(closed, fort, closed.EndsAt);
  EXPECT_EQ(closed.ControlSeconds.size(), 0u);
  EXPECT_EQ(closed.HolderAtEnd, "");

  // A round that ends with the centre empty records no holder.
  FrontierWarRound empty = Round(Saturday + 2 * 604'800);
  W::Begin(state, empty, fort);
  // Filled by hand, so that the empty string below shows Accrue overwriting it and not a default
  // left in place.
  empty.HolderAtEnd = "stale";
  W::Accrue(empty, fort, empty.EndsAt);
  EXPECT_EQ(empty.HolderAtEnd, "");
}

TEST(FrontierCentreWarTest, TheLongestHolderWinsAndTiesGoToTheHolderThenTheFirstToReachIt) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int64_t>> seconds;
    std::vector<std::pair<std::string, int64_t>> reached;
    std::string holder;
    std::optional<std::string> winner;
  };
  // Where a case lists b before a, taking the first entry met would give the wrong winner, so the
  // id comparison must decide. Without reach times both count as Max and tie; "B" (66) sorts
  // before "b" (98).
  const std::vector<Case> cases = {
      {"nobody held it", {}, {}, "", std::nullopt},
      {"only zero counts", {{"a", 0}}, {{"a", 5}}, "a", std::nullopt},
      {"the longest", {{"a", 3'000}, {"b", 3'600}}, {{"a", 9}, {"b", 10}}, "a", "b"},
      {"3,600 each, the holder at the end", {{"a", 3'600}, {"b", 3'600}}, {{"a", 5}, {"b", 9}}, "b", "b"},
      {"3,600 each, no holder: first to reach it", {{"a", 3'600}, {"b", 3'600}}, {{"a", 9}, {"b", 5}}, "", "b"},
      {"a shorter holder does not win", {{"a", 3'600}, {"b", 3'600}, {"c", 10}}, {{"a", 5}, {"b", 9}}, "c", "a"},
      {"a missing reach time counts last", {{"a", 3'600}, {"b", 3'600}}, {{"b", Max - 1}}, "", "b"},
      {"then the first id", {{"b", 3'600}, {"a", 3'600}}, {{"a", 5}, {"b", 5}}, "", "a"},
      {"then the first id, ordinal", {{"b", 3'600}, {"B", 3'600}}, {}, "", "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierWarRound round = Round(Saturday);
    for (const auto& [a, s] : c.seconds) round.ControlSeconds.insert_or_assign(a, s);
    for (const auto& [a, t] : c.reached) round.ControlReachedAt.insert_or_assign(a, t);
    round.HolderAtEnd = c.holder;
    EXPECT_EQ(W::Winner(round), c.winner);
  }
}

TEST(FrontierCentreWarTest, TheTonnageLimitIsFourMarchesAtCommandCentreThirty) {
  // The literal, 5,930 a march, catches a change in the capacity rules that the formula on the
  // next line would simply follow.
  EXPECT_EQ(W::MaximumTonnage(), 23'720);
  EXPECT_EQ(W::MaximumTonnage(), 4 * Core::MarchCapacityRules::ForCommandCenterLevel(30));
  EXPECT_EQ(W::MaximumPlayers, 10);
}

CentreRewardEntry Entry(double damage, double health, std::string alliance = "alpha") {
  CentreRewardEntry entry;
  entry.Damage = damage;
  entry.ReferenceHealth = health;
  entry.Alliance = std::move(alliance);
  return entry;
}

TEST(CentreRewardsTest, CombatPointsFromDamageAgainstTheReferenceHealth) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double damage;
    double health;
    int32_t points;
  };
  // 1,799 damage gives 89.95 and so 89; 5,000 gives 250, cut to 90. In the last case damage * 50
  // is already infinite, and the cap must catch it before the conversion to an integer.
  const std::vector<Case> cases = {
      {1'800, 1'000, 90}, {5'000, 1'000, 90}, {1'799, 1'000, 89}, {199, 1'000, 9},     {200, 1'000, 10},
      {0, 1'000, 0},      {500, 0, 0},        {500, -3, 0},       {-5, 1'000, 0},      {inf, 1'000, 0},
      {nan, 1'000, 0},    {500, inf, 0},      {500, nan, 0},      {1e308, 1e-300, 90},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(R::CombatPoints(Entry(c.damage, c.health)), c.points) << c.damage << " / " << c.health;
  }
}

TEST(CentreRewardsTest, WinnersEarnTenMoreFromTenPointsAndGradesFollowTheTable) {
  EXPECT_EQ(R::FinalPoints(Entry(180, 1'000), "alpha"), 9);
  EXPECT_EQ(R::FinalPoints(Entry(200, 1'000), "alpha"), 20);
  EXPECT_EQ(R::FinalPoints(Entry(200, 1'000), "beta"), 10);
  EXPECT_EQ(R::FinalPoints(Entry(200, 1'000), std::nullopt), 10);
  EXPECT_EQ(R::FinalPoints(Entry(200, 1'000, ""), ""), 10);
  // The raw 450 points are cut to 90 before the bonus, which makes 100 the highest final score.
  EXPECT_EQ(R::FinalPoints(Entry(9'000, 1'000), "alpha"), 100);

  // Takes both sides of each threshold, and two values outside the 0 to 100 that FinalPoints can
  // give.
  const std::vector<std::pair<int32_t, int32_t>> grades = {{-1, 0}, {0, 0},  {9, 0},  {10, 1},  {29, 1}, {30, 2},
                                                           {59, 2}, {60, 3}, {99, 3}, {100, 4}, {500, 4}};
  for (const auto& [points, grade] : grades) EXPECT_EQ(R::Grade(points), grade) << points;
}

TEST(CentreRewardsTest, ResourcesAreQuartersOfTheReferenceCostRoundedDown) {
  CentreRewardEntry entry;
  entry.ReferenceCost.insert_or_assign("Metal", 1'001);
  entry.ReferenceCost.insert_or_assign("Water", 3);
  entry.ReferenceCost.insert_or_assign("Ionex", Max);
  // Reports a missing key as a failure and returns -1 instead of dereferencing null, so the
  // remaining checks still run.
  const auto at = [](const Engine::Json::InsertionOrderedMap<int64_t>& map, const char* key) {
    const int64_t* value = map.Find(key);
    EXPECT_NE(value, nullptr) << key;
    return value ? *value : -1;
  };
  const auto three = R::Resources(entry, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three.begin()->first, "Metal") << "in the reference's order";
  EXPECT_EQ(at(three, "Metal"), 750);
  EXPECT_EQ(at(three, "Water"), 2);
  // This is floor(3 × Max / 4) worked without leaving 64 bits: Max is 4q + 3, so the result is 3q
  // + 9 / 4 = 3q + 2.
  EXPECT_EQ(at(three, "Ionex"), Max / 4 * 3 + Max % 4 * 3 / 4);
  EXPECT_EQ(at(R::Resources(entry, 4), "Ionex"), Max);
  // Grade 0 keeps the key with an amount of 0; the map is empty only when the reference cost is.
  EXPECT_EQ(at(R::Resources(entry, 0), "Metal"), 0);
  EXPECT_EQ(at(R::Resources(entry, 1), "Metal"), 250);
  EXPECT_TRUE(R::Resources(CentreRewardEntry{}, 4).empty());
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
