/*
 * Checks how missing health becomes whole lost ships and robots, and how losses are spread over
 * lines. Ship cases run as a parameter table through Classify; the other tests call the static
 * methods directly. Many cases sit on a rounding half or an out-of-range input, where a small
 * change in the arithmetic would show.
 */
#include "combat/loss_classifier.h"

#include <gtest/gtest.h>

#include "combat/combat_errors.h"
#include "combat/combat_state.h"
#include "combat/combat_test_support.h"

namespace QuarnHalvane::Combat {
namespace {

using O = CombatOutcome;

// expected lists intact, damaged and permanent ships, which add up to count.
struct ClassifyCase {
  int count;
  double healthRatio;
  O outcome;
  double reduction;
  GroupLosses expected;
};

class LossClassifierTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(LossClassifierTest, SplitsMissingHealthIntoWholeShips) {
  const ClassifyCase& c = GetParam();
  const ShipGroupSnapshot snapshot = Testing::Group("r", ShipClass::Raider, c.count, 100, 0);
  GroupState group(snapshot, 0, 0);
  group.Health = group.StartHealth * c.healthRatio;
  EXPECT_EQ(LossClassifier::Classify(group, c.outcome, c.reduction), c.expected);
}

// First case: 0.58 of 10 ships is 5.8, so 6 are affected; a victory loses 0.1 of those, 0.6, which
// rounds to 1. That leaves 4 intact and 5 damaged. In a defeat 0.7 * 6 = 4.2 gives 4 permanent.
INSTANTIATE_TEST_SUITE_P(
    Cases, LossClassifierTest,
    ::testing::Values(ClassifyCase{10, 0.42, O::Victory, 0, {4, 5, 1}}, ClassifyCase{10, 0.42, O::Defeat, 0, {4, 2, 4}},
                      ClassifyCase{10, 0.42, O::Victory, 0.5, {4, 6, 0}}, ClassifyCase{3, 0.0, O::Draw, 0, {0, 2, 1}},
                      ClassifyCase{10, 0.95, O::Defeat, 0, {9, 0, 1}}, ClassifyCase{0, 0.0, O::Defeat, 0, {0, 0, 0}},
                      ClassifyCase{10, 1.0, O::Defeat, 0, {10, 0, 0}},
                      ClassifyCase{10, 0.0, O::DefeatByRetreat, 0, {0, 5, 5}},   // 4.5 rounds up
                      ClassifyCase{10, 0.0, O::Defeat, 2.0, {0, 10, 0}},         // reduction clamps to 1
                      ClassifyCase{10, 0.0, static_cast<O>(9), 0, {0, 6, 4}}));  // unknown reads as 0.35

TEST(LossClassifierTest, MirrorAndShares) {
  EXPECT_EQ(LossClassifier::Mirror(O::Victory), O::Defeat);
  EXPECT_EQ(LossClassifier::Mirror(O::VictoryByRetreat), O::DefeatByRetreat);
  EXPECT_EQ(LossClassifier::Mirror(O::Draw), O::Draw);
  // 4 - (-1) would be 5, outside the valid outcomes, so Mirror falls back to a draw.
  EXPECT_EQ(LossClassifier::Mirror(static_cast<O>(-1)), O::Draw);
  // The family does not change the share: robots get the same 0.2 as ships.
  EXPECT_EQ(LossClassifier::PermanentShareFor(O::VictoryByRetreat, LossFamily::Robot), 0.2);
}

TEST(LossClassifierTest, RobotsAreLostForGood) {
  RobotPoolSnapshot snapshot;
  snapshot.Count = 20;
  snapshot.Health = 10;
  RobotPoolState pool(&snapshot, 0);
  // 0.625 of 20 robots is 12.5, which rounds up to 13 lost.
  pool.Health = pool.StartHealth * 0.375;
  EXPECT_EQ(LossClassifier::ClassifyRobots(&pool), (RobotLosses{7, 13}));
  pool.Health = 0;
  EXPECT_EQ(LossClassifier::ClassifyRobots(&pool), (RobotLosses{0, 20}));
  EXPECT_EQ(LossClassifier::ClassifyRobots(nullptr), (RobotLosses{0, 0}));
  // A pool without a snapshot reads as no robots, just like a null pool.
  RobotPoolState none(nullptr, 0);
  EXPECT_EQ(LossClassifier::ClassifyRobots(&none), (RobotLosses{0, 0}));
}

TEST(ProportionalLossesTest, Allocate) {
  struct Case {
    std::vector<int> counts;
    int lost;
    int remainderIndex;
    std::vector<int> expected;
  };
  // In the first case each line gets 4 * 3 / 9 = 1 and the one left over goes to index 0. An index
  // out of range is clamped, not wrapped: 7 acts as 2 and -4 as 0. Losses are capped at the total,
  // so 99 takes all 15.
  const Case cases[] = {
      {{3, 3, 3}, 4, 0, {2, 1, 1}},
      {{3, 3, 3}, 4, 2, {1, 1, 2}},
      {{3, 3, 3}, 4, 7, {1, 1, 2}},
      {{10, 0, 5}, 7, 0, {5, 0, 2}},
      {{10, 0, 5}, 99, 1, {10, 0, 5}},
      {{10, 0, 5}, -3, 0, {0, 0, 0}},
      {{}, 5, 0, {}},
      {{1, 1}, 1, -4, {1, 0}},
      {{2000000000, 2000000000, 2000000000}, 2000000000, 0, {666666668, 666666666, 666666666}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProportionalLosses::Allocate(c.counts, c.lost, c.remainderIndex), c.expected)
        << c.lost << " from index " << c.remainderIndex;
  }
  // Caught by hand because the parameter name is checked as well as the type; FAIL reports a call
  // that returns normally.
  try {
    ProportionalLosses::Allocate({1, -1}, 1, 0);
    FAIL();
  } catch (const ArgumentOutOfRangeError& error) {
    EXPECT_EQ(error.ParamName(), "counts");
  }
}

}  // namespace
}  // namespace QuarnHalvane::Combat
