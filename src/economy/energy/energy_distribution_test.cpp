/*
 * Pins down the energy solve: a full worked example, the even cutting of mines, the stop order of
 * jobs, a table of edge cases and the rules for coverage and bad requests. Most tests build a
 * small list of consumers, run Solve and read the result by id. Helpers build the critical and
 * mine consumers, which need no start time; jobs are written out with cut, request and start.
 */
#include "economy/energy/energy_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace QuarnHalvane::Economy {
namespace {

using Cut = EnergyCutOrder;

// The start time is left at its default of 0, since it is only compared between jobs.
EnergyConsumer Critical(const std::string& id, double request) { return {id, Cut::CriticalPassive, request}; }
EnergyConsumer Mine(const std::string& id, double request) { return {id, Cut::FlexibleResource, request}; }

TEST(EnergyDistributionTest, TheWorkedExampleStopsTheCivilianJobThenTheNewestWarship) {
  const std::vector<EnergyConsumer> consumers{
      Critical("centre", 40),
      Mine("metal", 10),
      Mine("water", 5),
      {"civilian", Cut::CivilianProduction, 10, 50},
      {"warship-a", Cut::WarshipProduction, 20, 200},
      {"warship-b", Cut::WarshipProduction, 20, 300},
      {"research", Cut::Research, 30, 100},
  };
  // Critical takes 40 of the 100, and the others ask 95 of the remaining 60, so 35 are missing.
  // The mines give 15, the civilian job 10 and warship-b 20, which is 10 more than was needed.
  const EnergyDistributionResult result = EnergyDistribution::Solve(100, consumers, 1.0);
  EXPECT_DOUBLE_EQ(result.Requested(), 135);
  EXPECT_DOUBLE_EQ(result.For("centre"), 40);
  EXPECT_DOUBLE_EQ(result.For("metal"), 0);
  EXPECT_DOUBLE_EQ(result.For("water"), 0);
  EXPECT_DOUBLE_EQ(result.For("civilian"), 0);
  EXPECT_DOUBLE_EQ(result.For("warship-b"), 0);
  // The older warship job survives because the deficit is already met after the newer one.
  EXPECT_DOUBLE_EQ(result.For("warship-a"), 20);
  EXPECT_DOUBLE_EQ(result.For("research"), 30);
  EXPECT_EQ(result.Stopped(), (std::vector<std::string>{"civilian", "warship-b"}));
  EXPECT_DOUBLE_EQ(result.Allocated(), 90);
  // 135 requested less 90 allocated. The 10 units freed beyond the need stay unused, so the
  // shortfall is larger than the original 35.
  EXPECT_DOUBLE_EQ(result.Shortfall(), 45);
  EXPECT_DOUBLE_EQ(result.CriticalShortfall(), 0);
}

TEST(EnergyDistributionTest, TakeFromMinesLowersEvenlyPassByPass) {
  std::vector<double> mines{10, 2};
  // The first pass asks 3 of each mine but gets only 2 from the second, so another pass takes the
  // last 1 from the first mine.
  EXPECT_DOUBLE_EQ(EnergyDistribution::TakeFromMines(mines, 6), 0);
  EXPECT_DOUBLE_EQ(mines[0], 6);
  EXPECT_DOUBLE_EQ(mines[1], 0);

  // More deficit than the mines hold: everything goes and the rest is returned.
  std::vector<double> small{1, 2};
  EXPECT_DOUBLE_EQ(EnergyDistribution::TakeFromMines(small, 5), 2);
  EXPECT_EQ(small, (std::vector<double>{0, 0}));
  // No mines, or a deficit within the tolerance.
  std::vector<double> none;
  EXPECT_DOUBLE_EQ(EnergyDistribution::TakeFromMines(none, 3), 3);
  std::vector<double> untouched{4};
  // The deficit equals Epsilon, which is not above it, so no pass runs and the entry keeps its 4.
  EXPECT_DOUBLE_EQ(EnergyDistribution::TakeFromMines(untouched, 1e-9), 0);
  EXPECT_DOUBLE_EQ(untouched[0], 4);
}

TEST(EnergyDistributionTest, StopOrderIsCutThenNewestThenOrdinalId) {
  struct Case {
    EnergyConsumer left;
    EnergyConsumer right;
    int expected;
  };
  // The rows go from the strongest rule to the weakest. Capital "B" stops before small "a" because
  // ids compare by character code, and the request plays no part in the order, so the last row is
  // a tie.
  const Case cases[] = {
      {{"z", Cut::CivilianProduction, 1, 0}, {"a", Cut::Research, 1, 0}, -1},
      {{"a", Cut::Research, 1, 100}, {"b", Cut::Research, 1, 200}, 1},
      {{"b", Cut::Research, 1, 200}, {"a", Cut::Research, 1, 200}, 1},
      {{"B", Cut::Research, 1, 200}, {"a", Cut::Research, 1, 200}, -1},
      {{"a", Cut::Research, 1, 200}, {"a", Cut::Research, 5, 200}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EnergyDistribution::CompareStopOrder(c.left, c.right), c.expected) << c.left.Id();
}

// The edge cases of the solve, each with its own small set of consumers.
TEST(EnergyDistributionTest, EdgeCases) {
  struct Case {
    const char* name;
    double supply;
    std::vector<EnergyConsumer> consumers;
    std::vector<std::pair<std::string, double>> granted;
    std::vector<std::string> stopped;
    double criticalShortfall;
  };
  // Each row gives supply, consumers, expected grants, stopped ids in order and critical
  // shortfall. In the mine row, 65 is asked of a supply of 55, so two mines of 10 give 5 each and
  // the job runs on.
  const Case cases[] = {
      {"supply equal to critical: critical in full, the rest may still be cut",
       40,
       {Critical("c", 40), Mine("m", 10), {"job", Cut::Research, 5, 1}},
       {{"c", 40}, {"m", 0}, {"job", 0}},
       {"job"},
       0},
      {"short of critical: shared pro rata, mines and zero jobs not listed",
       30,
       {Critical("c1", 40),
        Critical("c2", 20),
        Mine("m", 10),
        {"zero", Cut::Research, 0, 1},
        {"job", Cut::ArsenalCraft, 5, 1}},
       {{"c1", 20}, {"c2", 10}, {"m", 0}, {"zero", 0}, {"job", 0}},
       {"job"},
       30},
      {"ties on cut and start stop in ordinal order",
       10,
       {Critical("c", 10), {"lane-b", Cut::Research, 5, 7}, {"lane-a", Cut::Research, 5, 7}},
       {{"lane-a", 0}, {"lane-b", 0}},
       {"lane-a", "lane-b"},
       0},
      {"a remaining deficit of 1e-9 stops nothing",
       50 - 1e-9,
       {Critical("c", 40), {"job", Cut::Research, 10, 1}},
       {{"job", 10}},
       {},
       0},
      {"a deficit the mines absorb stops no job",
       55,
       {Critical("c", 40), Mine("m1", 10), Mine("m2", 10), {"job", Cut::Research, 5, 1}},
       {{"m1", 5}, {"m2", 5}, {"job", 5}},
       {},
       0},
      {"a stopped job loses its whole request",
       70,
       {Critical("c", 40), {"big", Cut::CivilianProduction, 30, 1}, {"small", Cut::Research, 5, 1}},
       {{"big", 0}, {"small", 5}},
       {"big"},
       0},
      {"a later consumer with the same id replaces the earlier",
       100,
       {Critical("x", 40), {"x", Cut::Research, 5, 1}},
       {{"x", 5}},
       {},
       0},
  };
  for (const Case& c : cases) {
    // Adds the row's name to any failure inside the loop.
    SCOPED_TRACE(c.name);
    const EnergyDistributionResult result = EnergyDistribution::Solve(c.supply, c.consumers, 1.0);
    // Ids left out of a row's grants are not checked, so a row lists just those it is about.
    for (const auto& [id, amount] : c.granted) EXPECT_NEAR(result.For(id), amount, 1e-9) << id;
    // The whole list is compared, so the order of stopping counts as well as the ids.
    EXPECT_EQ(result.Stopped(), c.stopped);
    EXPECT_DOUBLE_EQ(result.CriticalShortfall(), c.criticalShortfall);
  }
}

TEST(EnergyDistributionTest, CoversTakesTheCommitmentMultiplierAndAZeroCommitment) {
  const std::vector<EnergyConsumer> consumers{Critical("c", 10), {"job", Cut::Research, 95, 1}};
  const EnergyDistributionResult result = EnergyDistribution::Solve(200, consumers, 0.95);
  // The job is granted its 95, which is exactly 0.95 × 100. A nominal 100.01 needs 95.0095, beyond
  // the tolerance of 1e-6.
  EXPECT_TRUE(result.Covers("job", 100));
  EXPECT_FALSE(result.Covers("job", 100.01));
  // An absent id has a grant of 0, which is enough for a commitment of 0.
  EXPECT_TRUE(result.Covers("absent", 0));
  EXPECT_TRUE(EnergyDistributionResult::Empty().Covers("anything", 0));
  EXPECT_FALSE(EnergyDistributionResult::Empty().Covers("anything", 1));

  const EnergyDistributionResult empty = EnergyDistribution::Solve(50, {}, 1.0);
  EXPECT_TRUE(empty.Allocations().empty());
  EXPECT_DOUBLE_EQ(empty.Requested(), 0);
  EXPECT_DOUBLE_EQ(empty.Shortfall(), 0);
}

TEST(EnergyDistributionTest, ANegativeOrUnreadableRequestIsStoredAsZero) {
  EXPECT_DOUBLE_EQ(EnergyConsumer("a", Cut::Research, -5).Request(), 0);
  // No comparison with this value holds, so a test for negative requests alone would let it
  // through into the sums.
  EXPECT_DOUBLE_EQ(EnergyConsumer("a", Cut::Research, std::nan("")).Request(), 0);
  EXPECT_TRUE(EnergyConsumer("m", Cut::FlexibleResource, 1).IsFlexible());
}

}  // namespace
}  // namespace QuarnHalvane::Economy
