/*
 * Checks the bonus columns, the point arithmetic and the migration on plain records, and the login
 * claim and the purchase on a FakeVipSession. The fake holds a progression, a wallet and modifiers
 * and counts ticks and saves, so a test can tell a refused operation from one that ran. Several
 * records pair a level with points that do not belong to it, because the code has to settle which
 * of the two counts.
 */
#include "economy/wallet/vip_progression.h"

#include <gtest/gtest.h>

#include "core/beta_recruitment_rules.h"
#include "core/modifiers/modifier_target.h"
#include "core/save/player_progression_data.h"
#include "economy/production/modifier_service.h"
#include "economy/wallet/vip_gathering_rules.h"
#include "economy/wallet/vip_session_test_support.h"
#include "economy/wallet/vip_training_rules.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::PlayerProgressionData;

// Level and points are set independently, so a record can be inconsistent on purpose. The version
// defaults to the current ladder; the migration test passes others.
PlayerProgressionData Progression(int32_t level, int64_t points, int32_t version = VipProgression::Version) {
  PlayerProgressionData progression;
  progression.VipLevel = level;
  progression.VipPoints = points;
  progression.VipLadderVersion = version;
  return progression;
}

TEST(VipProgressionTest, TrainingAndRepairColumnsByLevel) {
  // Levels -1 to 13: below 0 reads as 0, above 12 as 12.
  const int32_t training[] = {0, 0, 0, 0, 3, 3, 3, 3, 8, 8, 8, 8, 8, 8, 8};
  const int32_t repair[] = {0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 10, 10, 10, 15, 15};
  for (int32_t level = -1; level <= 13; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    // The tables begin at level -1, so level + 1 is the index.
    EXPECT_EQ(VipTrainingRules::Percent(level), training[level + 1]);
    EXPECT_EQ(VipProgression::Training(level), training[level + 1]);
    EXPECT_EQ(VipProgression::Repair(level), repair[level + 1]);
  }
  EXPECT_EQ(VipProgression::Repair(-1000), 0);
  EXPECT_EQ(VipProgression::Repair(1000), 15);
}

TEST(VipProgressionTest, TheOtherColumnsAtTheirSteps) {
  // The rows for -5 and 40 carry the values of levels 0 and 12, so each column is checked for
  // holding at both ends.
  const struct {
    int32_t level, resources, gathering, construction, research, attack, health, reduction, craft, cargo;
  } rows[] = {
      {-5, 0, 0, 0, 0, 0, 0, 0, 0, 0},        {1, 0, 0, 2, 0, 0, 0, 0, 0, 0},
      {3, 3, 5, 2, 3, 0, 0, 0, 0, 5},         {7, 10, 15, 8, 8, 0, 4, 4, 5, 10},
      {9, 15, 20, 15, 15, 16, 8, 8, 10, 10},  {11, 20, 25, 15, 15, 16, 8, 8, 10, 15},
      {12, 25, 30, 15, 15, 16, 8, 8, 15, 15}, {40, 25, 30, 15, 15, 16, 8, 8, 15, 15},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    EXPECT_EQ(VipProgression::Resources(r.level), r.resources);
    EXPECT_EQ(VipProgression::Gathering(r.level), r.gathering);
    EXPECT_EQ(VipGatheringRules::Speed(r.level), r.gathering);
    EXPECT_EQ(VipProgression::Construction(r.level), r.construction);
    EXPECT_EQ(VipProgression::Research(r.level), r.research);
    EXPECT_EQ(VipProgression::Attack(r.level), r.attack);
    EXPECT_EQ(VipProgression::Health(r.level), r.health);
    EXPECT_EQ(VipProgression::Reduction(r.level), r.reduction);
    EXPECT_EQ(VipProgression::Craft(r.level), r.craft);
    EXPECT_EQ(VipProgression::Cargo(r.level), r.cargo);
  }
}

TEST(VipProgressionTest, LevelsThresholdsAndPoints) {
  // A threshold counts as reached when the points equal it: 999 is still level 0 and 1,000 is
  // level 1.
  const struct {
    int64_t points;
    int32_t level;
  } levels[] = {{-1, 0}, {999, 0}, {1'000, 1}, {16'000, 4}, {25'999'999, 11}, {26'000'000, 12}, {90'000'000, 12}};
  for (const auto& c : levels) EXPECT_EQ(VipProgression::Level(c.points), c.level) << c.points;
  EXPECT_EQ(VipProgression::Threshold(-3), 0);
  EXPECT_EQ(VipProgression::Threshold(4), 16'000);
  EXPECT_EQ(VipProgression::Threshold(15), 26'000'000);
  // Level 2 with 500 stored is lifted to its threshold of 2,500, 30,000,000 is cut to the top, and
  // level 20 is read as 12. Level 3 with 7,000 is already above its 6,500 and stays.
  const struct {
    int32_t level;
    int64_t stored, points;
  } points[] = {{2, 500, 2'500}, {0, 30'000'000, 26'000'000}, {0, -7, 0}, {3, 7'000, 7'000}, {20, 0, 26'000'000}};
  for (const auto& c : points) EXPECT_EQ(VipProgression::Points(Progression(c.level, c.stored)), c.points);
}

TEST(VipProgressionTest, MigrationMovesOlderLaddersToTheCurrentOne) {
  // Version 0 reads the oldest ladder: 100 points are past 70, so level 2, and 30 of 80 into the
  // step. 0.375 of the 4,000 up to level 3 is 1,500, which gives 4,000. The last row rounds down
  // as well: 2 / 1,500 of 24,000 is exactly 32, but 31 after the decimal division.
  const struct {
    int32_t version, level;
    int64_t points;
    int32_t newLevel;
    int64_t newPoints;
  } cases[] = {
      {2, 3, 1'000, 3, 9'666},
      {0, 0, 100, 2, 4'000},
      {4, 12, 0, 12, 26'000'000},
      {-3, 0, 60'000, 12, 26'000'000},
      {3, 11, 48'000, 11, 10'300'000},
      // A stored level above what the points reach keeps its level at its threshold.
      {2, 6, 10, 6, 100'000},
      {4, 0, -50, 0, 0},
      // In decimal 1058/12696 is a hair below a twelfth, so 1500 of it floors to 124; exact
      // arithmetic would give 125.
      {4, 1, 13'753, 1, 1'124},
      {3, 4, 1'502, 4, 16'031},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << c.version << " level " << c.level << " points " << c.points);
    PlayerProgressionData progression = Progression(c.level, c.points, c.version);
    VipProgression::Migrate(&progression);
    EXPECT_EQ(progression.VipLevel, c.newLevel);
    EXPECT_EQ(progression.VipPoints, c.newPoints);
    EXPECT_EQ(progression.VipLadderVersion, 5);
  }
  for (int32_t version : {5, 6}) {
    // 12 points lie far below level 3's threshold, yet a record of the current or a later version
    // is left as it is. Comparing the whole record shows that no field moved.
    PlayerProgressionData progression = Progression(3, 12, version);
    const PlayerProgressionData before = progression;
    VipProgression::Migrate(&progression);
    EXPECT_EQ(progression, before);
  }
  VipProgression::Migrate(nullptr);
}

// Five entries name no resource and four resources have two each: 5 + 4 * 2 = 13. Bonuses of 0 %
// are entries too, so the count does not depend on the level.
TEST(VipProgressionTest, PublishHoldsThirteenEntriesAtEveryLevel) {
  ModifierService modifiers;
  PlayerProgressionData progression = Progression(0, 0);
  VipProgression::Publish(&progression, modifiers);
  EXPECT_EQ(modifiers.Count(), 13);
  for (const auto& modifier : modifiers.All()) {
    EXPECT_EQ(modifier.SourceId(), "vip:ladder");
    EXPECT_FLOAT_EQ(modifier.Multiplier(), 1.0f);
  }
  EXPECT_FLOAT_EQ(modifiers.GetMultiplier(Core::ModifierTarget::ResourceProduction, 0, "Metal"), 1.0f);

  progression.VipLevel = 12;
  // The first call replaces the entries of level 0, the second finds its own already there. If
  // either added instead, the count would pass 13.
  VipProgression::Publish(&progression, modifiers);
  VipProgression::Publish(&progression, modifiers);
  EXPECT_EQ(modifiers.Count(), 13);
  EXPECT_FLOAT_EQ(modifiers.GetMultiplier(Core::ModifierTarget::ResourceProduction, 0, "Metal"), 1.25f);
  EXPECT_FLOAT_EQ(modifiers.GetMultiplier(Core::ModifierTarget::ResourceGathering, 0, "Water"), 1.30f);
  EXPECT_FLOAT_EQ(modifiers.GetMultiplier(Core::ModifierTarget::UnitAttack, 0), 1.16f);
}

TEST(VipProgressionTest, NextCostIsThePointsMissingInVelixRoundedUp) {
  const Core::BetaRecruitmentRules one(1, 20, 30);
  const Core::BetaRecruitmentRules seven(7, 20, 30);
  // Level 5 needs 40,000, so 23,500 points are missing. At 7 per Velix, 3,357 would give 23,499,
  // one point short, hence 3,358.
  EXPECT_EQ(VipProgression::NextCost(Progression(4, 16'500), &one), 23'500);
  EXPECT_EQ(VipProgression::NextCost(Progression(4, 16'500), &seven), 3'358);
  EXPECT_EQ(VipProgression::NextCost(Progression(4, 16'500), nullptr), 0);
  EXPECT_EQ(VipProgression::NextCost(Progression(12, 26'000'000), &one), 0);
  // 90,000 is past the 6,500 of level 3, so nothing is missing.
  EXPECT_EQ(VipProgression::NextCost(Progression(2, 90'000), &one), 0);
}

TEST(VipProgressionTest, TheLoginClaimAddsTenPointsOncePerDay) {
  FakeVipSession session;
  // Five points below the top: the claim's 10 are cut to 5, which is enough for level 12.
  session.progression = Progression(11, 25'999'995);
  ASSERT_TRUE(VipProgression::ClaimLogin(session));
  EXPECT_EQ(session.progression.VipPoints, 26'000'000);
  EXPECT_EQ(session.progression.VipLevel, 12);
  EXPECT_EQ(session.progression.VipLastLoginDay, session.now / 86'400);
  EXPECT_EQ(session.modifiers.Count(), 13);
  EXPECT_EQ(session.saves, 1);
  EXPECT_FALSE(VipProgression::ClaimLogin(session));
  // A day later the claim is granted again, although the total is full and cannot rise.
  session.now += 86'400;
  EXPECT_TRUE(VipProgression::ClaimLogin(session));
  EXPECT_EQ(session.progression.VipPoints, 26'000'000);
}

TEST(VipProgressionTest, TheLoginClaimKeepsTheHigherOfTheStoredAndTheNewLevel) {
  // Level 13 with 0 points counts from the threshold of 12 and stays 13, while -2 is held to 0 by
  // the addition.
  const struct {
    int32_t level;
    int64_t points;
    int32_t after;
    int64_t pointsAfter;
  } cases[] = {
      {15, 26'000'000, 15, 26'000'000},  // a stored level beyond the ladder's top stays
      {13, 0, 13, 26'000'000},          {12, 25'999'995, 12, 26'000'000},
      {4, 39'995, 5, 40'005},  // the new points reach a higher level
      {4, 16'500, 4, 16'510},           {-2, 0, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stored level " << c.level);
    // Each case needs its own session, since a claim marks the day and the next one would be
    // refused.
    FakeVipSession session;
    session.progression = Progression(c.level, c.points);
    ASSERT_TRUE(VipProgression::ClaimLogin(session));
    EXPECT_EQ(session.progression.VipLevel, c.after);
    EXPECT_EQ(session.progression.VipPoints, c.pointsAfter);
  }
}

TEST(VipProgressionTest, UpgradeBuysTheNextLevel) {
  const Core::BetaRecruitmentRules& rules = Core::BetaRecruitmentRules::Approved();
  FakeVipSession session(1'767'000'000, 30'000);
  session.progression = Progression(4, 16'500);
  // A level that does not match and missing rules are both refused before payment, so the balance
  // is untouched.
  EXPECT_FALSE(VipProgression::Upgrade(session, 3, &rules));
  EXPECT_FALSE(VipProgression::Upgrade(session, 4, nullptr));
  EXPECT_EQ(session.wallet.Balance(), 30'000);
  ASSERT_TRUE(VipProgression::Upgrade(session, 4, &rules));
  // 30,000 - 23,500 = 6,500: one Velix buys one point here, and the player lands exactly on the
  // threshold of level 5.
  EXPECT_EQ(session.wallet.Balance(), 6'500);
  EXPECT_EQ(session.progression.VipPoints, 40'000);
  EXPECT_EQ(session.progression.VipLevel, 5);
  EXPECT_EQ(session.ticks, 1);
  // 60,000 missing: more than the wallet holds.
  EXPECT_FALSE(VipProgression::Upgrade(session, 5, &rules));
  EXPECT_EQ(session.progression.VipLevel, 5);
  EXPECT_EQ(session.wallet.Balance(), 6'500);
  session.progression = Progression(12, 26'000'000);
  EXPECT_FALSE(VipProgression::Upgrade(session, 12, &rules));
}

TEST(VipProgressionTest, EveryLocalOperationRefusesWithTheGateClosed) {
  FakeVipSession session;
  session.open = false;
  // The wallet's 100,000 Velix would cover the step to level 5, so it is the closed gate that
  // refuses the purchase, not the price.
  session.progression = Progression(4, 16'500);
  const PlayerProgressionData before = session.progression;
  EXPECT_FALSE(VipProgression::ClaimLogin(session));
  EXPECT_FALSE(VipProgression::Upgrade(session, 4, &Core::BetaRecruitmentRules::Approved()));
  EXPECT_EQ(session.progression, before);
  EXPECT_EQ(session.wallet.Balance(), 100'000);
  EXPECT_EQ(session.ticks + session.saves, 0);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
