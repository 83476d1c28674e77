/*
 * Pins the ladder's numbers with tables of stages chosen on both sides of each change: stage
 * types, enemy teams, material bands, XP rates and clear rewards. The expected values are written
 * out by hand instead of being computed by the code under test, so changing a constant shows up as
 * a failing row. One test writes the static version-0 rates and must put them back, since the
 * others share them.
 */
#include "dssa/dssa_rates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/squad_slot.h"
#include "dssa/dssa_combat.h"
#include "dssa/dssa_progression.h"
#include "dssa/dssa_stage.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Dssa {
namespace {

using Combat::Squads::SquadSlot;

// 50 and 750 are multiples of ten as well, so the heavy boss check has to win over the boss check.
TEST(DssaStageTest, EveryFiftiethStageIsAHeavyBossAndEveryTenthABoss) {
  const struct {
    int32_t stage;
    DssaStageType type;
  } cases[] = {{1, DssaStageType::Normal}, {9, DssaStageType::Normal},     {10, DssaStageType::Boss},
               {40, DssaStageType::Boss},  {50, DssaStageType::HeavyBoss}, {51, DssaStageType::Normal},
               {740, DssaStageType::Boss}, {750, DssaStageType::HeavyBoss}};
  for (const auto& c : cases) EXPECT_EQ(DssaStage::TypeOf(c.stage), c.type) << c.stage;
  EXPECT_FALSE(DssaStage::IsValid(0));
  EXPECT_TRUE(DssaStage::IsValid(1));
  EXPECT_TRUE(DssaStage::IsValid(750));
  EXPECT_FALSE(DssaStage::IsValid(751));
}

// The attack column also serves as defense. In these rows attack is 100 + 3 * (level - 1) and
// health is twelve times attack: level 20 gives 157 and 1884.
TEST(DssaCombatTest, TheStageTableGivesEachStageItsSquadsLevelStatsAndSkillRank) {
  const struct {
    int32_t stage;
    DssaStageType type;
    std::size_t squads;
    int32_t level;
    double attack;
    double health;
    int32_t rank;
  } cases[] = {
      {1, DssaStageType::Normal, 1, 1, 100, 1200, 1},      {5, DssaStageType::Normal, 2, 2, 103, 1236, 1},
      {10, DssaStageType::Boss, 4, 4, 109, 1308, 1},       {11, DssaStageType::Normal, 3, 5, 112, 1344, 1},
      {50, DssaStageType::HeavyBoss, 5, 20, 157, 1884, 1}, {151, DssaStageType::Normal, 3, 61, 280, 3360, 2},
      {451, DssaStageType::Normal, 3, 181, 640, 7680, 4},  {750, DssaStageType::HeavyBoss, 5, 299, 994, 11928, 5},
  };
  // A smaller team uses the front of this list, and a captain's position is also the number of its
  // slot.
  const char* captains[] = {"CAP_B02", "CAP_B01", "CAP_B03", "CAP_B04", "CAP_P03"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(DssaStage::TypeOf(c.stage), c.type);
    EXPECT_EQ(DssaRates::ReferenceLevel(c.stage), c.level);
    const auto team = DssaCombat::Enemies(c.stage);
    // Stops the test on a wrong size, since the loop below indexes captains by the team's length.
    ASSERT_EQ(team.size(), c.squads);
    for (std::size_t i = 0; i < team.size(); ++i) {
      EXPECT_EQ(team[i].CaptainId, captains[i]);
      EXPECT_EQ(team[i].Slot, static_cast<SquadSlot>(i));
      EXPECT_NEAR(team[i].Attack, c.attack, 1e-9);
      EXPECT_NEAR(team[i].Defense, c.attack, 1e-9);
      EXPECT_NEAR(team[i].Health, c.health, 1e-9);
      EXPECT_EQ(team[i].SkillRank, c.rank);
      EXPECT_TRUE(team[i].SkillsEnabled);
      EXPECT_EQ(team[i].SimulationUnits, 0);
      EXPECT_EQ(team[i].DamageReduction, 0);
      EXPECT_EQ(team[i].AttackIntervalSeconds, 2);
    }
  }
}

// Boss stages break the steady growth: stage 10 has four squads and stage 11 drops to three. Skill
// ranks rise just after a multiple of 150, so 150 is still rank 1 and 151 is rank 2.
TEST(DssaCombatTest, SquadCountsAndSkillRanksChangeAtTheirStages) {
  const std::pair<int32_t, std::size_t> squads[] = {{4, 1}, {5, 2}, {9, 2}, {10, 4}, {11, 3}, {50, 5}};
  for (const auto& [stage, count] : squads) EXPECT_EQ(DssaCombat::Enemies(stage).size(), count) << stage;
  const std::pair<int32_t, int32_t> ranks[] = {{150, 1}, {151, 2}, {600, 4}, {601, 5}, {749, 5}};
  for (const auto& [stage, rank] : ranks) EXPECT_EQ(DssaCombat::Enemies(stage).front().SkillRank, rank) << stage;
  EXPECT_EQ(DssaRates::ReferenceLevel(3), 2);
  // 300 * 748 / 750 is 299.2, which rounds up to 300 and is then capped at 299.
  EXPECT_EQ(DssaRates::ReferenceLevel(748), 299);
  EXPECT_EQ(DssaRates::ReferenceLevel(0), 1);
}

// Building enemies throws for a stage outside the ladder, whereas the first-clear rewards return 0
// for one.
TEST(DssaCombatTest, AStageOutsideTheLadderIsRefusedNamingTheStage) {
  for (int32_t stage : {0, 751, -3}) {
    try {
      DssaCombat::Enemies(stage);
      ADD_FAILURE() << stage;
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "stage");
    }
  }
}

// Stage 60 shows the whole path: band 59 / 50 = 1, so 550 metal and 16.5 crystal an hour. A boss
// pays 1.5 hours, which makes 825 metal and 24.75 crystal, cut to 24. Stages 49 and 50 share a
// band, yet pay 250 and 2000 metal because their clears are worth 0.5 and 4 hours.
TEST(DssaRatesTest, MaterialBandsSetTheHourlyRatesAndFirstClears) {
  const struct {
    int32_t stage;
    int32_t band;
    double metal;
    double crystal;
    int64_t firstMetal;
    int64_t firstCrystal;
  } cases[] = {
      {1, 0, 500, 15, 250, 0},        {40, 0, 500, 15, 750, 22},   {49, 0, 500, 15, 250, 0},
      {50, 0, 500, 15, 2000, 60},     {51, 1, 550, 16.5, 275, 0},  {60, 1, 550, 16.5, 825, 24},
      {100, 1, 550, 16.5, 2200, 66},  {701, 14, 1200, 36, 600, 0}, {740, 14, 1200, 36, 1800, 54},
      {750, 14, 1200, 36, 4800, 144},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(DssaRates::MaterialBand(c.stage), c.band);
    EXPECT_EQ(DssaRates::StageMetalPerHour(c.stage, 1), c.metal);
    EXPECT_EQ(DssaRates::StageCrystalPerHour(c.stage, 1), c.crystal);
    EXPECT_EQ(DssaRates::FirstClearMetal(c.stage, 1), c.firstMetal);
    EXPECT_EQ(DssaRates::FirstClearCrystal(c.stage, 1), c.firstCrystal);
    // Version 0 pays nothing while its rates stand uncalibrated.
    EXPECT_EQ(DssaRates::FirstClearMetal(c.stage), 0);
    EXPECT_EQ(DssaRates::FirstClearCrystal(c.stage), 0);
    EXPECT_EQ(DssaRates::FirstClearCrystal(c.stage, 0), 0);
  }
  // An unknown version gives 0 instead of falling back to a known one.
  EXPECT_EQ(DssaRates::StageMetalPerHour(1, 2), 0);
  EXPECT_EQ(DssaRates::StageCrystalPerHour(1, -1), 0);
  EXPECT_EQ(DssaRates::StageMetalPerHour(0, 1), 0);
  // The band is clamped and not refused, so a stage far past the ladder still gets 14; the
  // first-clear functions do the range check.
  EXPECT_EQ(DssaRates::MaterialBand(5000), 14);
  EXPECT_EQ(DssaRates::FirstClearMetal(751, 1), 0);
  EXPECT_EQ(DssaRates::FirstClearMetal(0, 1), 0);
}

TEST(DssaRatesTest, TheUncalibratedRatesPayUnderVersionZeroOnly) {
  DssaRates::MetalPerHour = 100;
  DssaRates::CrystalPerHour = 10;
  EXPECT_EQ(DssaRates::FirstClearMetal(10), 150);
  EXPECT_EQ(DssaRates::FirstClearCrystal(10), 15);
  EXPECT_EQ(DssaRates::FirstClearCrystal(9), 0);
  // Version 1 ignores the static rates: band 0 still gives 500 with MetalPerHour at 100.
  EXPECT_EQ(DssaRates::StageMetalPerHour(10, 1), 500);
  // Any comparison with NaN is false, so a test for a rate above 0 turns it away before the cast
  // to an integer.
  DssaRates::MetalPerHour = std::nan("");
  EXPECT_EQ(DssaRates::FirstClearMetal(10), 0);
  // Without this, later tests in the same process would see the changed rates, and those expecting
  // 0 under version 0 could fail.
  DssaRates::ResetUncalibratedRates();
  EXPECT_EQ(DssaRates::FirstClearMetal(10), 0);
  EXPECT_EQ(DssaRates::CrystalPerHour, 0);
}

// Both roundings go down, one after the other. Stage 750 pays 61820 / 24 * 4 = 10303.33, cut to
// 10303, and a fifth of that is 2060.6, cut to 2060. At stage 1 the clear pays 2, whose fifth is
// 0.4, so no direct XP is left.
TEST(DssaRatesTest, TheXpTableRunsFromTwoToTenThousandAndItsDirectXpToTwoThousandSixty) {
  const struct {
    int32_t stage;
    int32_t level;
    double perHour;
    int64_t firstClear;
    int64_t direct;
  } cases[] = {
      {1, 1, 100.0 / 24, 2, 0}, {10, 4, 160.0 / 24, 10, 2},   {50, 20, 20, 80, 16},
      {151, 61, 62.5, 31, 6},   {500, 200, 622.5, 2490, 498}, {750, 299, 61820.0 / 24, 10303, 2060},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(DssaRates::ReferenceLevel(c.stage), c.level);
    EXPECT_DOUBLE_EQ(DssaRates::XpMaterialPerHour(c.stage), c.perHour);
    // Stage 10 is the tight case: 160 / 24 * 1.5 is exactly 10, with nothing to spare before
    // rounding down.
    EXPECT_EQ(DssaRates::FirstClearXpMaterial(c.stage), c.firstClear);
    EXPECT_EQ(DssaDirectXp::Total(c.firstClear), c.direct);
  }
  EXPECT_EQ(DssaRates::XpMaterialPerHour(0), 0);
  EXPECT_EQ(DssaRates::FirstClearXpMaterial(751), 0);
  EXPECT_EQ(DssaRates::ClearHours(DssaStageType::Normal), 0.5);
  EXPECT_EQ(DssaRates::ClearHours(DssaStageType::Boss), 1.5);
  EXPECT_EQ(DssaRates::ClearHours(DssaStageType::HeavyBoss), 4);
}

}  // namespace
}  // namespace QuarnHalvane::Dssa
