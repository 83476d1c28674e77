/*
 * Pins the alliance rules at their edges: exact technology ids, the Monday that starts a week, and
 * the ranking places where a prize changes.
 */
#include "core/alliance_economy_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuarnHalvane::Core {
namespace {

constexpr int64_t Day = 86'400;

TEST(AllianceEconomyRulesTest, TheCatalogueIsFoundByItsExactIds) {
  ASSERT_NE(AllianceEconomyRules::Find("metal"), nullptr);
  EXPECT_EQ(AllianceEconomyRules::Find("metal")->Name, "Metal üretimi");
  EXPECT_EQ(AllianceEconomyRules::Find("Metal"), nullptr);
  EXPECT_EQ(AllianceEconomyRules::Find(""), nullptr);
  EXPECT_EQ(AllianceEconomyRules::Find("rally")->MaxLevel, 1);
  // Counting the branch and checking the last entry catches a technology that is dropped, misfiled
  // or appended after "defence".
  int development = 0;
  for (const AllianceTechnology& technology : AllianceEconomyRules::Technologies)
    if (technology.Branch == "Gelişim") ++development;
  EXPECT_EQ(development, 10);
  EXPECT_EQ(AllianceEconomyRules::Technologies.back().Id, "defence");
  EXPECT_EQ(AllianceEconomyRules::Technologies.back().Branch, "Savaş");
}

TEST(AllianceEconomyRulesTest, TheWeekBeginsOnMonday) {
  struct Case {
    int64_t now;
    int64_t week;
  };
  const std::vector<Case> cases = {
      {0, -3},                  // Thursday 1970-01-01 is in the week of Monday 1969-12-29
      {4 * Day, 4},             // Monday 1970-01-05
      {11 * Day - 1, 4},        // the last second of Sunday 1970-01-11
      {11 * Day, 11},           // the next Monday
      {1'800'000'000, 20'829},  // a Friday of 2027
      {-1, -3},                 // before 1970 the day divides toward zero, as the server's does
  };
  // For -1 the division gives day 0, a Thursday with weekday 3, so the week is 0 - 3 = -3, the
  // same as for time 0.
  for (const Case& c : cases) EXPECT_EQ(AllianceEconomyRules::Week(c.now), c.week) << c.now;
}

TEST(AllianceEconomyRulesTest, WeeklyPrizesByRankingPlace) {
  struct Case {
    int32_t rank;
    int64_t tokens;
    int32_t speedups;
  };
  // Places 3 and 4, 10 and 11, 25 and 26 lie on either side of a tier limit. 0 and -7 are not 1
  // but are at most 3, so they get the second tier.
  const std::vector<Case> cases = {{1, 2'000, 12}, {2, 1'500, 8}, {3, 1'500, 8}, {4, 1'000, 6}, {10, 1'000, 6},
                                   {11, 600, 4},   {25, 600, 4},  {26, 300, 2},  {0, 1'500, 8}, {-7, 1'500, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(AllianceEconomyRules::WeeklyTokens(c.rank), c.tokens) << c.rank;
    EXPECT_EQ(AllianceEconomyRules::WeeklySpeedups(c.rank), c.speedups) << c.rank;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
