/*
 * Checks the territory figures and costs, the tower limit per level and, at most length, how a
 * siege gathers points over time. The siege tests build an object from a tonnage and a start time,
 * drive it through Advance, Lose or Reinforce, and read the state back through its accessors. They
 * lean on edge input: non-finite tonnages, reversed or partly early time spans, and timestamps at
 * the 64-bit limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "alliance/regional_dominance.h"
#include "alliance/territory_construction.h"
#include "alliance/territory_siege.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Alliance {
namespace {

constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The figures are written out rather than taken from the class constants, so a changed constant
// fails here.
TEST(TerritoryConstructionTest, KindsTakeTheirOwnFigures) {
  EXPECT_EQ(TerritoryConstruction::SupportCapFor(true), 40'000);
  EXPECT_EQ(TerritoryConstruction::SupportCapFor(false), 20'000);
  EXPECT_EQ(TerritoryConstruction::BuildPointsFor(true), 1'200'000);
  EXPECT_EQ(TerritoryConstruction::BuildPointsFor(false), 600'000);
  EXPECT_EQ(TerritoryConstruction::DemolishPointsFor(true), 600'000);
  EXPECT_EQ(TerritoryConstruction::DemolishPointsFor(false), 300'000);
}

TEST(TerritoryConstructionTest, CostIsMetalIonexCrystalFromTheDatabaseOnly) {
  EXPECT_TRUE(TerritoryConstruction::CostFor(nullptr, true).empty());
  EXPECT_TRUE(TerritoryConstruction::CostFor(nullptr, false).empty());

  const auto database = Testing::ShippedDatabase();
  // Ends the test without a database, since the loop below dereferences it.
  ASSERT_NE(database, nullptr);
  struct Case {
    bool isHeadquarters;
    double metal, ionex, crystal;
  };
  for (const Case& c : {Case{true, 6'000'000, 2'400'000, 600'000}, Case{false, 1'500'000, 600'000, 150'000}}) {
    SCOPED_TRACE(c.isHeadquarters ? "headquarters" : "tower");
    const auto cost = TerritoryConstruction::CostFor(database.get(), c.isHeadquarters);
    // Must hold before cost[i] is read for i up to 2.
    ASSERT_EQ(cost.size(), 3u);
    const char* ids[] = {"Metal", "Ionex", "EnergyCrystal"};
    const double amounts[] = {c.metal, c.ionex, c.crystal};
    for (size_t i = 0; i < 3; ++i) {
      // Two failed lookups would compare equal on the next line, so null is ruled out first.
      ASSERT_NE(cost[i].resource, nullptr) << ids[i];
      EXPECT_EQ(cost[i].resource, database->GetResource(ids[i]));
      EXPECT_EQ(cost[i].amount, amounts[i]);
    }
  }
}

// The expected limits follow 2 + 2 × level with the level held to 0 through 4: level 3 gives 8,
// and level 5 gives 10 just as level 4 does. At the int32_t extremes, doubling before clamping
// would overflow.
TEST(RegionalDominanceTest, TowerLimitGrowsTwoPerLevelWithinZeroToFour) {
  struct Case {
    int32_t level, limit;
  };
  for (const Case& c : {Case{std::numeric_limits<int32_t>::min(), 2}, Case{-1, 2}, Case{0, 2}, Case{1, 4}, Case{3, 8},
                        Case{4, 10}, Case{5, 10}, Case{std::numeric_limits<int32_t>::max(), 10}}) {
    EXPECT_EQ(RegionalDominance::TowerLimitFor(c.level), c.limit) << c.level;
  }
}

TEST(TerritorySiegeTest, ANegativeOrNonFiniteTonnageStartsOverAndNeverAdvances) {
  for (double tonnage : {-5.0, 0.0, NaN, Inf, -Inf}) {
    TerritorySiege siege(tonnage, 100);
    EXPECT_TRUE(siege.IsOver()) << tonnage;
    EXPECT_EQ(siege.AttackerTonnage(), 0) << tonnage;
    // The span is long and a single point is asked for, so only the missing tonnage holds Advance
    // back. It returns before it touches the time, which leaves LastWorkedAt at 100.
    EXPECT_FALSE(siege.Advance(100, 10'000, 1));
    EXPECT_EQ(siege.PointsAccrued(), 0);
    EXPECT_EQ(siege.LastWorkedAt(), 100);
    // -1 says the structure will not fall; 0 would say the points are already there.
    EXPECT_EQ(siege.SecondsToFall(1), -1);
  }
}

TEST(TerritorySiegeTest, AdvanceCountsAPointPerTonnePerMinuteAndHoldsAtTheRequirement) {
  TerritorySiege siege(10'000, 1'000);
  EXPECT_EQ(siege.BeganAt(), 1'000);
  EXPECT_FALSE(siege.Advance(1'000, 1'000, 300'000));  // equal timestamps
  EXPECT_FALSE(siege.Advance(2'000, 1'000, 300'000));
  EXPECT_EQ(siege.LastWorkedAt(), 1'000);
  // 300,000 points at 10,000 a minute take 30 minutes. The refused calls above have not shortened
  // that.
  EXPECT_EQ(siege.SecondsToFall(300'000), 1'800);

  // 900 seconds are 15 minutes, so 15 × 10,000 points, half of the requirement.
  EXPECT_FALSE(siege.Advance(1'000, 1'900, 300'000));
  EXPECT_EQ(siege.PointsAccrued(), 150'000);
  EXPECT_EQ(siege.LastWorkedAt(), 1'900);
  EXPECT_TRUE(siege.Advance(1'900, 2'800, 300'000));  // lands exactly on the points
  EXPECT_EQ(siege.PointsAccrued(), 300'000);
  EXPECT_EQ(siege.SecondsToFall(300'000), 0);

  // An hour is worth 600,000 points at this tonnage; the surplus above 300,000 is dropped.
  TerritorySiege overshoot(10'000, 0);
  EXPECT_TRUE(overshoot.Advance(0, 3'600, 300'000));
  EXPECT_EQ(overshoot.PointsAccrued(), 300'000);
}

// A siege laid inside a settlement window works from its own start: the window's earlier part
// was spent on the march.
TEST(TerritorySiegeTest, AdvanceCreditsNothingBeforeTheSiegeBegan) {
  struct Case {
    int64_t from, to;
    double points;
  };
  // At 600,000 t each minute is worth 600,000 points. From 400 to 1,600 only the 600 seconds after
  // 1,000 count, which gives 6,000,000; from 0 to 1,000 no time is left at all.
  for (const Case& c : std::vector<Case>{{0, 1'000, 0}, {400, 1'600, 6'000'000}, {1'000, 1'060, 600'000}}) {
    TerritorySiege siege(600'000, 1'000);
    // A requirement of 1e12 is out of reach, so the clamp cannot alter the points compared below.
    EXPECT_FALSE(siege.Advance(c.from, c.to, 1e12)) << c.from;
    EXPECT_EQ(siege.PointsAccrued(), c.points) << c.from;
  }
}

TEST(TerritorySiegeTest, ReinforceAndLoseKeepTheTonnageFiniteAndNonNegative) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer; NaN and Inf are constants
    // and need no capture.
    void (*act)(TerritorySiege&);
    double tonnage;
  };
  const Case cases[] = {
      {"reinforce 0", [](TerritorySiege& s) { s.Reinforce(0); }, 100},
      {"reinforce negative", [](TerritorySiege& s) { s.Reinforce(-50); }, 100},
      {"reinforce NaN", [](TerritorySiege& s) { s.Reinforce(NaN); }, 100},
      {"reinforce infinity", [](TerritorySiege& s) { s.Reinforce(Inf); }, 100},
      {"reinforce 25", [](TerritorySiege& s) { s.Reinforce(25); }, 125},
      {"lose 0", [](TerritorySiege& s) { s.Lose(0); }, 100},
      {"lose 40", [](TerritorySiege& s) { s.Lose(40); }, 60},
      {"lose past 0", [](TerritorySiege& s) { s.Lose(500); }, 0},
      {"lose NaN", [](TerritorySiege& s) { s.Lose(NaN); }, 100},
      {"lose infinity", [](TerritorySiege& s) { s.Lose(Inf); }, 100},
  };
  for (const Case& c : cases) {
    // A fresh siege for each case, so that the changes do not add up.
    TerritorySiege siege(100, 0);
    c.act(siege);
    EXPECT_EQ(siege.AttackerTonnage(), c.tonnage) << c.name;
  }
  TerritorySiege beaten(100, 0);
  beaten.Lose(100);
  // A further loss after the fleet is gone must not take the tonnage below 0.
  beaten.Lose(1);
  EXPECT_EQ(beaten.AttackerTonnage(), 0);
  EXPECT_TRUE(beaten.IsOver());
}

TEST(TerritorySiegeTest, SecondsToFallRoundsUpAndSaturates) {
  struct Case {
    double tonnage, required;
    int64_t seconds;
  };
  // The time is required × 60 / tonnage, rounded up: 1 point at 7 t takes 8.57 seconds, so 9. At
  // 1e-300 t the quotient is about 1.8e307, still finite but far beyond int64_t, hence Max.
  for (const Case& c :
       {Case{60, 1, 1}, Case{90, 1, 1}, Case{7, 1, 9}, Case{10'000, 600'000, 3'600}, Case{1e-300, 300'000, Max}}) {
    TerritorySiege siege(c.tonnage, 0);
    EXPECT_EQ(siege.SecondsToFall(c.required), c.seconds) << c.tonnage << " t against " << c.required;
  }
}

TEST(TerritorySiegeTest, SpansNearTheTimeLimitsSaturate) {
  // Min to Max spans 2^64 - 1 seconds, more than int64_t holds. The span is cut to Max, which at 1
  // t is still about 1.5e17 points, and the requirement then clamps that to 300,000.
  TerritorySiege siege(1, Min);
  EXPECT_TRUE(siege.Advance(Min, Max, 300'000));
  EXPECT_EQ(siege.PointsAccrued(), 300'000);
  EXPECT_EQ(siege.LastWorkedAt(), Max);
}

}  // namespace
}  // namespace QuarnHalvane::Alliance
