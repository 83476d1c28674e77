/*
 * Checks the tier lookup, the highest unlocked tier and the small derived values of a unit and its
 * tiers. The units are built in memory, so neither data files nor a database are needed.
 */
#include "core/unit_definition.h"

#include <gtest/gtest.h>

#include "core/resource_definition.h"

namespace QuarnHalvane::Core {
namespace {

// Makes one tier per entry, in the given order, and leaves its other figures at their defaults.
UnitDefinition WithTierRequirements(std::vector<int32_t> commandCenterLevels) {
  UnitDefinition unit;
  for (int32_t level : commandCenterLevels) {
    UnitTierData tier;
    tier.requiredCommandCenterLevel = level;
    unit.tiers.push_back(tier);
  }
  return unit;
}

TEST(UnitDefinitionTest, TiersAreOneBased) {
  UnitDefinition unit = WithTierRequirements({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Element 9 is tier 10, the last one, so the mark is found only if the lookup subtracts 1.
  unit.tiers[9].attack = 42;
  EXPECT_EQ(unit.TierCount(), UnitDefinition::MaxTier);
  EXPECT_EQ(unit.GetTier(0), nullptr);
  EXPECT_EQ(unit.GetTier(11), nullptr);
  ASSERT_NE(unit.GetTier(10), nullptr);
  EXPECT_EQ(unit.GetTier(10)->attack, 42);

  EXPECT_EQ(UnitDefinition().GetTier(1), nullptr);
  EXPECT_EQ(UnitDefinition().TierCount(), 0);
}

TEST(UnitDefinitionTest, HighestTierCountsAnUnlockedTierAboveALockedOne) {
  // Tier 3 needs less than tier 2, so level 3 gives tier 3 while tier 2 is still locked, and level
  // 8 stays there until 9 opens tier 4.
  UnitDefinition unit = WithTierRequirements({1, 5, 3, 9});
  EXPECT_EQ(unit.HighestTierAt(0), 0);
  EXPECT_EQ(unit.HighestTierAt(1), 1);
  EXPECT_EQ(unit.HighestTierAt(3), 3);
  EXPECT_EQ(unit.HighestTierAt(8), 3);
  EXPECT_EQ(unit.HighestTierAt(9), 4);
  EXPECT_EQ(UnitDefinition().HighestTierAt(30), 0);
}

TEST(UnitDefinitionTest, FamilyAndTravel) {
  UnitDefinition unit;
  EXPECT_EQ(unit.unitFamily, UnitFamily::Ship);
  EXPECT_EQ(unit.shipClass, ShipClass::Raider);
  EXPECT_EQ(unit.tonnage, 1.0);
  EXPECT_EQ(unit.attackIntervalSeconds, 2.0);
  EXPECT_FALSE(unit.IsPropulsive());
  unit.travelSpeed = 10;
  EXPECT_TRUE(unit.IsPropulsive());
  unit.unitFamily = UnitFamily::Robot;
  EXPECT_TRUE(unit.IsRobot());
  EXPECT_FALSE(unit.IsPropulsive());
}

TEST(UnitDefinitionTest, TierRecordDerivedValues) {
  UnitTierData tier;
  EXPECT_EQ(tier.RequiredProducerLevel(), 1);
  EXPECT_FALSE(tier.HasCanonicalCost());
  // The field keeps -4; only the accessor raises it to 1.
  tier.requiredProducerLevel = -4;
  EXPECT_EQ(tier.RequiredProducerLevel(), 1);
  tier.requiredProducerLevel = 6;
  EXPECT_EQ(tier.RequiredProducerLevel(), 6);
  ResourceDefinition metal;
  tier.cost = {{&metal, 10}};
  EXPECT_TRUE(tier.HasCanonicalCost());
}

}  // namespace
}  // namespace QuarnHalvane::Core
