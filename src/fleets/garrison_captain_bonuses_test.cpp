/*
 * Checks the garrison sums on captains whose attack bonus and damage reduction hold the same
 * figure, so one set of numbers covers both the multiplier and the share. The cases then go
 * through a missing leader, a null support and share values that count as 0.
 */
#include "fleets/garrison_captain_bonuses.h"

#include <gtest/gtest.h>

#include <limits>

namespace QuarnHalvane::Fleets {
namespace {

using Core::ModifierQuery;
using Core::ModifierTarget;

CaptainBonuses Captain(double stat, double attack, std::vector<CaptainPendingWindow> windows = {}) {
  return CaptainBonuses(stat, {{ModifierTarget::UnitAttack, {}, attack}, {ModifierTarget::DamageReduction, {}, attack}},
                        std::move(windows));
}

TEST(GarrisonCaptainBonusesTest, SupportsCountWithTheirShareAndOnlyTheLeaderBringsWindows) {
  const CaptainBonuses leader = Captain(1.1, 0.1, {CaptainPendingWindow{{}, {}, 0.2}});
  const CaptainBonuses support = Captain(1.2, 0.2, {CaptainPendingWindow{{}, {}, 0.5}});
  // The null entry is dropped and the support listed twice counts twice, so two supports remain.
  const GarrisonCaptainBonuses garrison(&leader, {&support, nullptr, &support}, 0.25);
  EXPECT_DOUBLE_EQ(garrison.StatMultiplier(), 1.2);
  EXPECT_DOUBLE_EQ(garrison.Multiplier(ModifierTarget::UnitAttack, ModifierQuery::None()), 1.2);
  // A share adds whole: 0.1 + 2 * 0.2 * 0.25 = 0.2.
  EXPECT_DOUBLE_EQ(garrison.Share(ModifierTarget::DamageReduction, ModifierQuery::None()), 0.2);
  // No captain here has a health modifier, so the neutral 1 stays.
  EXPECT_DOUBLE_EQ(garrison.Multiplier(ModifierTarget::UnitHealth, ModifierQuery::None()), 1.0);
  ASSERT_EQ(garrison.Windows().size(), 1u);
  EXPECT_DOUBLE_EQ(garrison.Windows()[0].Value, 0.2);
  EXPECT_EQ(garrison.Supports().size(), 2u);
}

TEST(GarrisonCaptainBonusesTest, AMissingLeaderIsNeutralAndABadShareCountsAsZero) {
  const CaptainBonuses support = Captain(1.2, 0.2);
  for (double share : {-0.5, std::numeric_limits<double>::quiet_NaN(), 0.0}) {
    const GarrisonCaptainBonuses garrison(nullptr, {&support}, share);
    EXPECT_DOUBLE_EQ(garrison.StatMultiplier(), 1.0);
    EXPECT_DOUBLE_EQ(garrison.Share(ModifierTarget::DamageReduction, ModifierQuery::None()), 0.0);
    EXPECT_TRUE(garrison.Windows().empty());
  }
  // With a valid share the support adds to the neutral leader: 1 + 0.2 * 0.5 = 1.1.
  const GarrisonCaptainBonuses supportedOnly(nullptr, {&support}, 0.5);
  EXPECT_DOUBLE_EQ(supportedOnly.StatMultiplier(), 1.1);
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
