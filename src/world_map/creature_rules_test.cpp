/*
 * Pins the creature tables to fixed numbers, so that a change to a formula, a rounding rule or a
 * tier boundary shows up as a failed expectation. Two ways of refusing bad input are told apart:
 * the scaling functions throw on an invalid level, while visibility, variants and rewards answer
 * with false, None or 0. The tests share no state and can run in any order.
 */
#include "world_map/creature_rules.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::World {
namespace {

TEST(CreatureScalingTest, TierAndTonnageByLevel) {
  struct Case {
    int32_t level, tier, tonnage;
  };
  // The levels sit on both sides of tier steps: 4 is the last level of tier 1 and 5 the first of
  // tier 2, just as 23 and 24 part tiers 6 and 7.
  const Case cases[] = {{1, 1, 684},   {2, 1, 815},   {4, 1, 1093},  {5, 2, 1239},  {10, 3, 2037}, {20, 5, 3976},
                        {23, 6, 4648}, {24, 7, 4881}, {26, 8, 5360}, {29, 9, 6114}, {30, 10, 6375}};
  for (const Case& c : cases) {
    EXPECT_EQ(CreatureScaling::TierFor(c.level), c.tier) << c.level;
    EXPECT_EQ(CreatureScaling::TonnageFor(c.level), c.tonnage) << c.level;
  }
  EXPECT_EQ(CreatureScaling::MaxTier(), 10);
}

TEST(CreatureScalingTest, InvalidLevelsFailWithTheirRule) {
  // Below 1 the march capacity is asked first; above 30 the level rule speaks.
  try {
    CreatureScaling::TonnageFor(0);
    // FAIL records the failure and returns from the test, so a missing exception also skips the
    // checks for level 31.
    FAIL();
  } catch (const Engine::ArgumentOutOfRangeError& error) {
    // Both errors have the same type; the parameter name tells which check threw.
    EXPECT_EQ(error.ParamName(), "commandCenterLevel");
  }
  try {
    CreatureScaling::TonnageFor(31);
    FAIL();
  } catch (const Engine::ArgumentOutOfRangeError& error) {
    EXPECT_EQ(error.ParamName(), "level");
    EXPECT_EQ(error.Message(), "Creature level must be 1..30.");
  }
  EXPECT_THROW(CreatureScaling::TierFor(0), Engine::ArgumentOutOfRangeError);
  EXPECT_THROW(CreatureScaling::Ratio(std::numeric_limits<int32_t>::min()), Engine::ArgumentOutOfRangeError);
}

TEST(CreatureScalingTest, VisibilityAndFrontierVariants) {
  EXPECT_FALSE(CreatureScaling::IsVisibleTo(7, 6));
  EXPECT_TRUE(CreatureScaling::IsVisibleTo(7, 7));
  // A player at level 40 is high enough for either creature, so it is the creature's own invalid
  // level that hides it.
  EXPECT_FALSE(CreatureScaling::IsVisibleTo(31, 40));
  EXPECT_FALSE(CreatureScaling::IsVisibleTo(0, 40));
  using V = Core::CreatureVariant;
  EXPECT_EQ(CreatureScaling::SharedWorldVariant208(0), V::Raider);
  // 4 leaves remainder 1 when divided by 3, the second variant in turn; 63 leaves 0 and is back at
  // Raider.
  EXPECT_EQ(CreatureScaling::SharedWorldVariant208(4), V::Guardian);
  EXPECT_EQ(CreatureScaling::SharedWorldVariant208(5), V::Warship);
  EXPECT_EQ(CreatureScaling::SharedWorldVariant208(63), V::Raider);
  EXPECT_EQ(CreatureScaling::SharedWorldVariant208(64), V::None);
  EXPECT_EQ(CreatureScaling::SharedWorldVariant208(-1), V::None);
}

TEST(CreatureRewardTest, TablesAndBonuses) {
  EXPECT_EQ(CreatureReward::NeutralHuntCost(1), 92);
  EXPECT_EQ(CreatureReward::NeutralHuntCost(30), 3079);
  EXPECT_EQ(CreatureReward::NeutralHuntCost(0), 0);
  EXPECT_DOUBLE_EQ(CreatureReward::BaseRewardSpu(3), 205.5);
  EXPECT_DOUBLE_EQ(CreatureReward::BaseRewardSpu(25), 2593.5);
  EXPECT_DOUBLE_EQ(CreatureReward::BaseRewardSpu(26), 2958);  // the cap, reached exactly
  EXPECT_DOUBLE_EQ(CreatureReward::BaseRewardSpu(31), 0);
  // The bonus comes on top of the capped base: 2958 × (1 + 0.5) = 4437, so a final reward may
  // exceed RewardCapSpu.
  EXPECT_DOUBLE_EQ(CreatureReward::FinalRewardSpu(30, 0.5), 4437);
  EXPECT_DOUBLE_EQ(CreatureReward::FinalRewardSpu(30, -1), 0);
  EXPECT_DOUBLE_EQ(CreatureReward::FinalRewardSpu(30, std::numeric_limits<double>::infinity()), 0);

  EXPECT_DOUBLE_EQ(CreatureReward::NormalHuntMetal(1, 0), 3726);
  EXPECT_DOUBLE_EQ(CreatureReward::NormalHuntIonex(9, 0), 16036);
  EXPECT_DOUBLE_EQ(CreatureReward::NormalHuntMetal(28, 0), 21223818);
  EXPECT_DOUBLE_EQ(CreatureReward::NormalHuntMetal(28, 0), CreatureReward::NormalHuntMetal(26, 0));
  // The factor is 1 + 1 = 2, applied to the level 26 amount that level 30 is paid.
  EXPECT_DOUBLE_EQ(CreatureReward::NormalHuntIonex(30, 1), 2 * 8666658.0);
  EXPECT_DOUBLE_EQ(CreatureReward::NormalHuntMetal(5, -1), 0);
  EXPECT_DOUBLE_EQ(CreatureReward::NormalHuntMetal(0, 0), 0);
  // NaN fails ordered comparisons, so a test for bonus ≤ −1 alone would let it through.
  EXPECT_DOUBLE_EQ(CreatureReward::NormalHuntIonex(5, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(TutorialCreatureTest, Band) {
  EXPECT_TRUE(TutorialCreature::IsWithinBand(5));
  EXPECT_TRUE(TutorialCreature::IsWithinBand(10));
  EXPECT_FALSE(TutorialCreature::IsWithinBand(4));
  EXPECT_FALSE(TutorialCreature::IsWithinBand(11));
}

}  // namespace
}  // namespace QuarnHalvane::World
