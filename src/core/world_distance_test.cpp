/*
 * Checks the travel-time model against tables of worked times, then the outbound legs of gathering
 * fleets and hunts that build on it. The tables mix ordinary marches with zero, negative, NaN and
 * infinite inputs, because the model answers those with the base minutes or Unreachable instead of
 * failing. Expected seconds are whole numbers rounded up, so a small change in a formula can shift
 * a row by one.
 */
#include "core/world_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/creature_hunt_travel_208.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// Written out as a number instead of read from WorldDistance, so the tables also pin the value of
// Unreachable.
constexpr int64_t Never = 9'223'372'036'854'775'807;

TEST(WorldDistanceTest, MarchSecondsTable) {
  struct Case {
    double distance, speed, bonus;
    int64_t seconds;
  };
  // The row {10, 10, 0.5} shows the rounding: 10 / (12 × 1.5) + 3 minutes is 213.33 s, which
  // becomes 214.
  const Case cases[] = {
      {0, 10, 0, 180},     {-5, 10, 0, 180},      {12, 10, 0, 240},    {24, 10, 0, 300},    {100, 10, 0, 680},
      {120, 10, 0, 780},   {600, 10, 0, 3180},    {10, 10, 0.5, 214},  {12, 20, 0, 210},    {12, 0, 0, Never},
      {12, -3, 0, Never},  {12, NaN, 0, Never},   {12, 10, -1, Never}, {12, 10, -2, Never}, {NaN, 10, 0, Never},
      {Inf, 10, 0, Never}, {1e300, 10, 0, Never},  // finite minutes beyond the 64-bit range
      {0, 0, -1, 180},                             // zero distance takes the base minutes whatever the fleet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d=" << c.distance << " speed=" << c.speed << " bonus=" << c.bonus);
    EXPECT_EQ(WorldDistance::MarchSecondsAt(c.distance, c.speed, c.bonus), c.seconds);
    // MarchSeconds fixes the speed at the reference, so it can be compared only on rows with that
    // speed; a NaN speed fails this test too.
    if (c.speed == WorldDistance::ReferenceTravelSpeed) {
      EXPECT_EQ(WorldDistance::MarchSeconds(c.distance, c.bonus), c.seconds);
    }
  }
  EXPECT_EQ(WorldDistance::MarchSecondsAt(12, 10, 0), WorldDistance::MarchSeconds(12, 0));
  EXPECT_EQ(WorldDistance::MarchMinutesAt(12, 0, 0), Inf);
  EXPECT_EQ(WorldDistance::MarchMinutesAt(12, 10, -1), Inf);
  EXPECT_DOUBLE_EQ(WorldDistance::MarchMinutesAt(12, 10, 0), 4.0);
}

TEST(WorldDistanceTest, PenaltyAndNavigationSaving) {
  struct Case {
    double distance, saving;
    int64_t seconds;
  };
  // For {120, 0} the penalty is 20 / 150 × 0.05 = 0.00667, the speed falls to 11.92 squares a
  // minute and 784.03 s round up to 785. At 100 squares there is no penalty, so the saving changes
  // nothing.
  const Case cases[] = {
      {100, 0, 680},    {100, 1, 680},     {120, 0, 785},    {120, 0.5, 783},   {600, 0, 3590},
      {600, 0.5, 3372}, {600, 1, 3180},    {1000, 0, 6063},  {600, NaN, 3590},  // NaN saves nothing
      {600, 1.7, 3180}, {600, -0.3, 3590}, {600, Inf, 3180}, {600, -Inf, 3590},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d=" << c.distance << " saving=" << c.saving);
    EXPECT_EQ(WorldDistance::MarchSecondsWithNavigation(c.distance, 10, 0, c.saving), c.seconds);
  }

  const std::pair<double, double> penalties[] = {{0, 0},      {100, 0},    {175, 0.025}, {250, 0.05}, {500, 0.10},
                                                 {600, 0.12}, {750, 0.15}, {1e9, 0.15},  {NaN, 0}};
  for (const auto& [distance, penalty] : penalties) {
    EXPECT_NEAR(WorldDistance::DistancePenalty(distance), penalty, 1e-12) << distance;
  }
  EXPECT_NEAR(WorldDistance::NavigationSpeedFactor(600, 0), 0.88, 1e-12);
  // The saving is rounded to 6 decimals before use: 0.9999996 is a full saving.
  EXPECT_EQ(WorldDistance::NavigationSpeedFactor(1000, 0.9999996), 1.0);
}

TEST(WorldDistanceTest, DistancesAndReferenceMinutes) {
  const WorldCoordinate a = WorldCoordinate::At(0, 0);
  const WorldCoordinate b = WorldCoordinate::At(3, 4);
  EXPECT_DOUBLE_EQ(WorldDistance::Between(a, b), 5.0);
  EXPECT_TRUE(std::isnan(WorldDistance::Between(a, WorldCoordinate::Invalid())));
  EXPECT_TRUE(std::isnan(WorldDistance::Between(WorldCoordinate::Invalid(), a)));
  // The NaN distance of an invalid cell passes the comparisons in the minute formula and is caught
  // by the finite check on its result.
  EXPECT_EQ(WorldDistance::MarchSeconds(WorldDistance::Between(a, WorldCoordinate::Invalid()), 0), Never);

  EXPECT_DOUBLE_EQ(WorldDistance::MarchMinutes(a, b, 0), 5.0 / 12 + 3);
  // These points are the centres of the cells (0, 0) and (3, 4), so both overloads must agree.
  EXPECT_DOUBLE_EQ(WorldDistance::MarchMinutes(0.5, 0.5, 3.5, 4.5, 0), 5.0 / 12 + 3);
  EXPECT_DOUBLE_EQ(WorldDistance::MarchMinutes(0, 0), 3.0);
  EXPECT_EQ(WorldDistance::MarchMinutes(24, -1), Inf);
  // A bonus of 1 doubles the speed: 24 / 24 + 3 = 4 minutes.
  EXPECT_DOUBLE_EQ(WorldDistance::MarchMinutes(24, 1), 4.0);

  EXPECT_DOUBLE_EQ(WorldDistance::MapSpeedFor(10), 12.0);
  EXPECT_DOUBLE_EQ(WorldDistance::MapSpeedFor(25), 30.0);
  EXPECT_EQ(WorldDistance::MapSpeedFor(0), 0.0);
  EXPECT_EQ(WorldDistance::MapSpeedFor(NaN), 0.0);
}

TEST(WorldDistanceTest, OutboundLegsOfGatheringAndHunts) {
  struct Case {
    double distance, speed, navigation;
    int64_t gather, hunt;
  };
  // The finite hunt times equal the travel time without base minutes plus the preparation expected
  // further down: 18 squares take 90 + 120 = 210 s. At distance 0 the gathering's minimum of 1 s
  // does not show in the hunt's 60.
  const Case cases[] = {
      {0, 10, 0, 1, 60},
      {12, 10, 0, 60, 120},
      {18, 10, 0, 90, 210},
      {24, 10, 0, 120, 300},
      {30, 10, 0, 150, 330},
      {600, 10, 0, 3410, 3590},
      {-1, 10, 0, Never, Never},
      {NaN, 10, 0, Never, Never},
      {Inf, 10, 0, Never, Never},
      {12, 0, 0, Never, Never},
      {12, -1, 0, Never, Never},
      {12, NaN, 0, Never, Never},
      {12, Inf, 0, Never, Never},
      {12, 10, NaN, Never, Never},
      {12, 10, Inf, Never, Never},
      // A speed so small that it vanishes in the arithmetic never arrives.
      {12, std::numeric_limits<double>::denorm_min(), 0, Never, Never},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d=" << c.distance << " speed=" << c.speed << " nav=" << c.navigation);
    EXPECT_EQ(WorldDistance::GatherOutboundSeconds208(c.distance, c.speed, c.navigation), c.gather);
    EXPECT_EQ(CreatureHuntTravel208::OutboundSeconds(c.distance, c.speed, c.navigation), c.hunt);
  }
  // Continuous at the near-hunt limit: the near formula meets the ordinary march.
  EXPECT_EQ(CreatureHuntTravel208::OutboundSeconds(24, 10, 0), WorldDistance::MarchSecondsWithNavigation(24, 10, 0, 0));
  // Just under the limit the unrounded sum is 119.995 + 179.99 = 299.985 s, so rounding up still
  // gives 300.
  EXPECT_EQ(CreatureHuntTravel208::OutboundSeconds(23.999, 10, 0), 300);

  // Preparation is expected to stay at 60 s up to 12 squares, climb 10 s a square to 180 at 24 and
  // hold there.
  const std::pair<double, double> preparations[] = {{0, 60}, {12, 60}, {18, 120}, {24, 180}, {100, 180}};
  for (const auto& [distance, seconds] : preparations) {
    EXPECT_DOUBLE_EQ(CreatureHuntTravel208::PreparationSeconds(distance), seconds) << distance;
  }
  EXPECT_TRUE(std::isnan(CreatureHuntTravel208::PreparationSeconds(-0.5)));
  EXPECT_TRUE(std::isnan(CreatureHuntTravel208::PreparationSeconds(NaN)));
  EXPECT_TRUE(std::isnan(CreatureHuntTravel208::PreparationSeconds(Inf)));
}

TEST(WorldDistanceTest, AnUnreachableArrivalStaysUnreachable) {
  const int64_t departure = 1'700'000'000;
  const int64_t seconds = WorldDistance::MarchSecondsAt(50, 0, 0);
  ASSERT_EQ(seconds, WorldDistance::Unreachable);
  // Unreachable is already the largest int64, so a plain + with a positive departure would be
  // signed overflow.
  EXPECT_EQ(Engine::SaturatingAdd(departure, seconds), WorldDistance::Unreachable);
}

}  // namespace
}  // namespace QuarnHalvane::Core
