#include "fleets/combat_consequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_report.h"
#include "core/save/fleet_save_data.h"
#include "fleets/fleets_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::FleetUnitEntry;

FleetUnitEntry Line(const std::string& unit, int32_t healthy, int32_t damaged = 0, int32_t tier = 1) {
  FleetUnitEntry line;
  line.UnitId = unit;
  line.Tier = tier;
  line.HealthyCount = healthy;
  line.DamagedCount = damaged;
  return line;
}

Combat::CombatReportGroup Group(const std::string& unit, int intact, int damaged, int permanent, int tier = 1) {
  Combat::CombatReportGroup group;
  group.UnitId = unit;
  group.Tier = tier;
  group.Intact = intact;
  group.Damaged = damaged;
  group.Permanent = permanent;
  return group;
}

std::vector<std::vector<int64_t>> CountsOf(const Core::FleetSlotSaveData& slot) {
  std::vector<std::vector<int64_t>> counts;
  for (const FleetUnitEntry& line : slot.Entries) counts.push_back({line.HealthyCount, line.DamagedCount});
  return counts;
}

class CombatConsequenceTest : public ::testing::Test {
 protected:
  FleetColony colony;
  const Core::GameDatabase* database = &colony.data.Database();
};

TEST_F(CombatConsequenceTest, TheReportReplacesTheLinesAndPermanentLossesBecomeDebris) {
  // Tier 3 warships cost 1,000 Metal and 400 Ionex each.
  Core::FleetSlotSaveData slot;
  slot.Entries = {Line("Unit_Warship", 6, 0, 3), Line("Unit_Raider", 4), Line("Unit_Guardian", 2)};
  Combat::CombatReportSide side;
  side.Groups = {Group("Unit_Warship", 3, 2, 1, 3), Group("Unit_Raider", 0, 0, 4), Group("Unit_Unknown", 9, 0, 9)};
  const MissionConsequence consequence = CombatConsequence::Apply(&slot, &side, database);
  // 3 intact and 2 damaged stay; a group with none left adds no line; guardians the report does
  // not name are not carried over; unknown units are skipped.
  EXPECT_EQ(CountsOf(slot), (std::vector<std::vector<int64_t>>{{3, 2}}));
  EXPECT_EQ(slot.Entries[0].Tier, 3);
  EXPECT_TRUE(consequence.HasSurvivors);
  EXPECT_TRUE(consequence.HasPropulsiveSurvivor);
  // Raiders have no cost; one tier-3 warship: 400 Metal, 160 Ionex, below the threshold.
  EXPECT_EQ(consequence.Debris, (Core::DebrisOutcome{400, 160, 0, false}));
}

TEST_F(CombatConsequenceTest, RobotPoolLossesAreSpreadOverTheRobotLines) {
  struct Case {
    int robotsLost;
    std::vector<std::vector<int64_t>> lines;
  };
  const Case cases[] = {
      {5, {{1, 0}, {3, 0}, {2, 0}}},  // 6 and 4 robots lose 3 and 2
      {12, {{1, 0}}},                 // more than aboard: both lines lost whole
      {0, {{1, 0}, {6, 0}, {4, 0}}},
  };
  for (const Case& c : cases) {
    Core::FleetSlotSaveData slot;
    slot.Entries = {Line("Unit_Raider", 1), Line("Unit_Robot", 6), Line("Unit_Robot", 4, 0, 2)};
    Combat::CombatReportSide side;
    side.Groups = {Group("Unit_Raider", 1, 0, 0)};
    side.RobotPool.Permanent = c.robotsLost;
    CombatConsequence::Apply(&slot, &side, database);
    EXPECT_EQ(CountsOf(slot), c.lines) << c.robotsLost << " robots lost";
  }
  const std::vector<FleetUnitEntry> lines{Line("Unit_Robot", 6), Line("Unit_Robot", 4)};
  const auto spread = CombatConsequence::Spread({&lines[0], &lines[1]}, 5);
  EXPECT_EQ(spread[0].second, 3);
  EXPECT_EQ(spread[1].second, 2);
}

TEST_F(CombatConsequenceTest, ASlotLeftWithoutAPropulsiveHullIsLostWholeAsDebris) {
  // Tier 3 warships survive only damaged in the second case, yet they fly: only robots and
  // hulls without speed are stranded.
  Core::FleetSlotSaveData slot;
  slot.Entries = {Line("Unit_Warship", 3, 0, 3), Line("Unit_Anchor", 2), Line("Unit_Robot", 4)};
  Combat::CombatReportSide side;
  side.Groups = {Group("Unit_Warship", 0, 0, 3, 3), Group("Unit_Anchor", 2, 0, 0)};
  const MissionConsequence stranded = CombatConsequence::Apply(&slot, &side, database);
  EXPECT_TRUE(slot.Entries.empty());
  EXPECT_FALSE(stranded.HasSurvivors);
  EXPECT_FALSE(stranded.HasPropulsiveSurvivor);
  // Three tier-3 warships: 1,200 Metal and 480 Ionex; the anchors and robots cost nothing.
  EXPECT_EQ(stranded.Debris, (Core::DebrisOutcome{1200, 480, 0, true}));

  slot.Entries = {Line("Unit_Warship", 3, 0, 3), Line("Unit_Robot", 4)};
  side.Groups = {Group("Unit_Warship", 0, 1, 2, 3)};
  const MissionConsequence flying = CombatConsequence::Apply(&slot, &side, database);
  EXPECT_EQ(CountsOf(slot), (std::vector<std::vector<int64_t>>{{0, 1}, {4, 0}}));
  EXPECT_TRUE(flying.HasSurvivors);

  // Without a slot or data nothing changes.
  EXPECT_EQ(CombatConsequence::Apply(nullptr, &side, database), MissionConsequence{});
  EXPECT_EQ(CombatConsequence::Apply(&slot, &side, nullptr), MissionConsequence{});
  EXPECT_EQ(slot.Entries.size(), 2u);
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
