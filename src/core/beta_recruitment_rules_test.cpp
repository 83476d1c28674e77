/*
 * Checks the approved recruitment numbers, the accepted limits of each range, and the error raised
 * for values outside them.
 */
#include "core/beta_recruitment_rules.h"

#include <gtest/gtest.h>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Core {
namespace {

TEST(BetaRecruitmentRulesTest, ApprovedNumbers) {
  const BetaRecruitmentRules& rules = BetaRecruitmentRules::Approved();
  EXPECT_EQ(rules.VipPointsPerVelix(), 1);
  EXPECT_EQ(rules.RecruitPercent(), 20);
  EXPECT_EQ(rules.UnlockSeals(), 30);
  // The edges of the allowed ranges are accepted.
  const BetaRecruitmentRules edges(1, 100, 1);
  EXPECT_EQ(edges.RecruitPercent(), 100);
  // A percent of 0 is valid; together with 100 above it covers both ends of the range.
  EXPECT_EQ(BetaRecruitmentRules(5, 0, 2).RecruitPercent(), 0);
}

TEST(BetaRecruitmentRulesTest, EveryBadValueNamesVipPointsPerVelix) {
  struct Case {
    int32_t points, percent, seals;
  };
  // Each row breaks one rule and keeps the other two numbers valid, so no check can hide behind
  // another.
  const Case cases[] = {{0, 20, 30}, {-1, 20, 30}, {1, -1, 30}, {1, 101, 30}, {1, 20, 0}, {1, 20, -30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points << ", " << c.percent << ", " << c.seals);
    try {
      BetaRecruitmentRules rules(c.points, c.percent, c.seals);
      // Reached only if the constructor did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "vipPointsPerVelix");
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
