/*
 * Checks the answers a building definition derives from its authored tables: limits by level,
 * level records, art, grid cells and names. The tests fill definitions by hand and then ask the
 * query methods, so no data files are involved. The lookups do not share one tie rule: instance
 * limits and sprites go by the highest tier reached, while models go by the last match in array
 * order. Several tests keep changing one object, so later expectations rest on earlier
 * assignments.
 */
#include "core/building_definition.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Core {
namespace {

TEST(BuildingDefinitionTest, InstanceLimitTakesTheHighestUnlockReachedAndTheFirstOnTies) {
  BuildingDefinition kind;
  kind.baseMaxInstances = 7;
  // A reached unlock replaces the base limit even when it is smaller: level 1 lowers 7 to 1. Level
  // 5 reaches all three entries, and of the two tied at 5 the earlier one gives 2, not 3.
  kind.instanceUnlocks = {{1, 1}, {5, 2}, {5, 3}};
  EXPECT_EQ(kind.GetMaxInstances(0), 7);
  EXPECT_EQ(kind.GetMaxInstances(1), 1);
  EXPECT_EQ(kind.GetMaxInstances(4), 1);
  EXPECT_EQ(kind.GetMaxInstances(5), 2);
  EXPECT_EQ(kind.GetMaxInstances(30), 2);

  BuildingDefinition noUnlocks;
  noUnlocks.baseMaxInstances = 4;
  EXPECT_EQ(noUnlocks.GetMaxInstances(10), 4);
}

TEST(BuildingDefinitionTest, SubUnitSlotsFollowTheBuildingLevel) {
  BuildingDefinition kind;
  kind.usesSubUnits = true;
  // Listed highest first on purpose: level 21 reaches both entries, and a lookup that let the last
  // match win would return 3 instead of 4.
  kind.subUnitUnlocks = {{21, 4}, {1, 3}};
  EXPECT_EQ(kind.GetMaxSubUnits(0), 0);
  EXPECT_EQ(kind.GetMaxSubUnits(1), 3);
  EXPECT_EQ(kind.GetMaxSubUnits(20), 3);
  EXPECT_EQ(kind.GetMaxSubUnits(21), 4);
  EXPECT_EQ(kind.GetMaxSubUnits(40), 4);

  // The flag overrules the table, whose entries are still present here.
  kind.usesSubUnits = false;
  EXPECT_EQ(kind.GetMaxSubUnits(21), 0);
}

TEST(BuildingDefinitionTest, LevelTablesAreOneBased) {
  BuildingDefinition kind;
  kind.levels.resize(3);
  // Distinct times mark the elements, so a lookup that is off by one returns a visibly wrong
  // number.
  kind.levels[0].constructionTimeSeconds = 11;
  kind.levels[2].constructionTimeSeconds = 33;
  kind.subUnitLevels.resize(2);
  kind.subUnitLevels[1].constructionTimeSeconds = 22;

  EXPECT_EQ(kind.MaxLevel(), 3);
  EXPECT_EQ(kind.GetLevel(0), nullptr);
  EXPECT_EQ(kind.GetLevel(-1), nullptr);
  EXPECT_EQ(kind.GetLevel(4), nullptr);
  // ASSERT ends the test on null; EXPECT would carry on into the dereference below.
  ASSERT_NE(kind.GetLevel(1), nullptr);
  EXPECT_EQ(kind.GetLevel(1)->constructionTimeSeconds, 11);
  EXPECT_EQ(kind.GetLevel(3)->constructionTimeSeconds, 33);
  EXPECT_FALSE(kind.HasLevel(0));
  EXPECT_TRUE(kind.HasLevel(3));
  EXPECT_FALSE(kind.HasLevel(4));

  EXPECT_EQ(kind.MaxSubUnitLevel(), 2);
  EXPECT_EQ(kind.GetSubUnitLevel(3), nullptr);
  ASSERT_NE(kind.GetSubUnitLevel(2), nullptr);
  EXPECT_EQ(kind.GetSubUnitLevel(2)->constructionTimeSeconds, 22);
}

TEST(BuildingDefinitionTest, RecordDefaultsAndDerivedValues) {
  BuildingLevelData level;
  EXPECT_EQ(level.constructionTimeSeconds, 60);
  EXPECT_EQ(level.overdriveDurationSeconds, 28'800);
  EXPECT_FALSE(level.HasOverdrive());
  level.overdriveMultiplier = 1.0f;
  EXPECT_FALSE(level.HasOverdrive());
  level.overdriveMultiplier = 1.5f;
  EXPECT_TRUE(level.HasOverdrive());

  // A negative bonus counts as none, so the multiplier stays at 1.0 rather than dropping to 0.8.
  level.subUnitEfficiencyBonus = -0.2f;
  EXPECT_FLOAT_EQ(level.SubUnitMultiplier(), 1.0f);
  level.subUnitEfficiencyBonus = 0.25f;
  EXPECT_FLOAT_EQ(level.SubUnitMultiplier(), 1.25f);

  EXPECT_EQ(SubUnitLevelData().constructionTimeSeconds, 30);

  BuildingDefinition other;
  BuildingPrerequisite prerequisite;
  EXPECT_FALSE(prerequisite.IsValid());
  EXPECT_EQ(prerequisite.RequiredLevel(), 1);
  prerequisite = {&other, 6};
  EXPECT_TRUE(prerequisite.IsValid());
  EXPECT_EQ(prerequisite.RequiredLevel(), 6);
}

TEST(BuildingDefinitionTest, SpriteOfTheHighestTierReachedWins) {
  BuildingDefinition kind;
  kind.defaultSprite = "default.png";
  kind.spriteTiers = {{5, "five.png"}, {10, ""}, {3, "three.png"}, {5, "five-late.png"}};
  EXPECT_EQ(kind.GetSpriteForLevel(1), "default.png");
  EXPECT_EQ(kind.GetSpriteForLevel(3), "three.png");
  EXPECT_EQ(kind.GetSpriteForLevel(5), "five.png");
  // The tier of level 10 has no picture, so level 5's keeps showing.
  EXPECT_EQ(kind.GetSpriteForLevel(12), "five.png");
  EXPECT_TRUE(kind.HasSprite());

  BuildingDefinition bare;
  EXPECT_FALSE(bare.HasSprite());
  bare.spriteTiers = {{1, "one.png"}};
  EXPECT_TRUE(bare.HasSprite());
}

TEST(BuildingDefinitionTest, ModelOfTheLastMatchingTierInAuthoredOrderWins) {
  BuildingDefinition kind;
  kind.visualPrefab = "base.model";
  // At level 9 the last entry reached is the blank one of level 4, which has to be passed over for
  // two.model to win.
  kind.visualTiers = {{8, "eight.model"}, {2, "two.model"}, {4, ""}};
  EXPECT_EQ(kind.GetVisualForLevel(1), "base.model");
  EXPECT_EQ(kind.GetVisualForLevel(2), "two.model");
  // Level 8 reaches both tiers; the later one in the array wins although its level is lower.
  EXPECT_EQ(kind.GetVisualForLevel(9), "two.model");
}

TEST(BuildingDefinitionTest, FootprintAndSlots) {
  BuildingDefinition kind;
  EXPECT_EQ(kind.Footprint(), (GridCell{2, 2}));
  // Each axis is raised to 1 on its own: {0, 3} keeps its 3.
  kind.footprint = {0, 3};
  EXPECT_EQ(kind.Footprint(), (GridCell{1, 3}));
  kind.footprint = {-2, 0};
  EXPECT_EQ(kind.Footprint(), (GridCell{1, 1}));

  EXPECT_FALSE(kind.HasFixedSlots());
  kind.fixedSlots = {{4, 5}, {7, 8}};
  EXPECT_TRUE(kind.HasFixedSlots());
  EXPECT_EQ(kind.FixedSlotCount(), 2);
  EXPECT_EQ(kind.GetFixedSlot(1), (GridCell{7, 8}));
  EXPECT_EQ(kind.GetFixedSlot(2), (GridCell{0, 0}));
  EXPECT_EQ(kind.GetFixedSlot(-1), (GridCell{0, 0}));
}

TEST(BuildingDefinitionTest, CollectCellsWalksColumnsThenRowsAndAppends) {
  // The cell already in the list shows that collecting appends and does not clear.
  std::vector<GridCell> cells{{99, 99}};
  BuildingDefinition::CollectCells({3, 4}, {2, 3}, &cells);
  const std::vector<GridCell> expected{{99, 99}, {3, 4}, {3, 5}, {3, 6}, {4, 4}, {4, 5}, {4, 6}};
  EXPECT_EQ(cells, expected);

  cells.clear();
  // Sizes below 1 count as 1 here too, so the origin cell itself is still collected.
  BuildingDefinition::CollectCells({1, 1}, {0, -1}, &cells);
  EXPECT_EQ(cells, (std::vector<GridCell>{{1, 1}}));

  // A null list must simply be tolerated; the check is that the call returns.
  BuildingDefinition::CollectCells({1, 1}, {2, 2}, nullptr);
}

TEST(BuildingDefinitionTest, NamesFallBack) {
  BuildingDefinition kind;
  kind.id = "MetalMine";
  EXPECT_EQ(kind.DisplayName(), "MetalMine");
  EXPECT_EQ(kind.SubUnitLabel(), "Unit");
  kind.displayName = "Metal Madeni";
  // A label of only whitespace counts as missing, whereas DisplayName() falls back only on a truly
  // empty string.
  kind.subUnitLabel = " \t";
  EXPECT_EQ(kind.DisplayName(), "Metal Madeni");
  EXPECT_EQ(kind.SubUnitLabel(), "Unit");
  kind.subUnitLabel = "Alan";
  EXPECT_EQ(kind.SubUnitLabel(), "Alan");
}

TEST(BuildingDefinitionTest, AuthoringRulesFillTheIdAndRaiseLimits) {
  BuildingDefinition kind;
  kind.id = "  ";
  kind.unlockCommandCenterLevel = 0;
  kind.baseMaxInstances = -3;
  kind.ApplyAuthoringRules("WaterFacility");
  EXPECT_EQ(kind.id, "WaterFacility");
  EXPECT_EQ(kind.unlockCommandCenterLevel, 1);
  EXPECT_EQ(kind.baseMaxInstances, 1);

  // Values that already satisfy the rules must survive a second call with another asset name.
  kind.id = "Kept";
  kind.unlockCommandCenterLevel = 4;
  kind.ApplyAuthoringRules("Other");
  EXPECT_EQ(kind.id, "Kept");
  EXPECT_EQ(kind.unlockCommandCenterLevel, 4);
}

}  // namespace
}  // namespace QuarnHalvane::Core
