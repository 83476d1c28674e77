/*
 * Feeds hand-made slots to the hull rules with the test colony's database and compares the
 * answers. One table gives the first refused hull for colony attacks and creature hunts side by
 * side, the other says whether the fleet can fire. After each table come null slots and databases
 * and, in the second test, a fleet that passes the hull rule but cannot fire.
 */
#include "fleets/mission_hull_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fleets/fleets_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

// The healthy count comes first and the damaged count is 0 unless given, so Line(unit, 0, 2) is a
// line of damaged hulls alone.
Core::FleetUnitEntry Line(const char* unit, int32_t healthy, int32_t damaged = 0) {
  Core::FleetUnitEntry entry;
  entry.UnitId = unit;
  entry.HealthyCount = healthy;
  entry.DamagedCount = damaged;
  return entry;
}

Core::FleetSlotSaveData SlotOf(std::vector<Core::FleetUnitEntry> entries) {
  Core::FleetSlotSaveData slot;
  slot.Entries = std::move(entries);
  return slot;
}

TEST(MissionHullRulesTest, TheFirstRefusedHullByMission) {
  FleetColony colony;
  const Core::GameDatabase* database = &colony.data.Database();
  // Each mission column holds the unit id expected back; nullopt means the fleet may go.
  struct Case {
    const char* name;
    std::vector<Core::FleetUnitEntry> lines;
    std::optional<std::string> colonyAttack;
    std::optional<std::string> creatureHunt;
  };
  // Line order matters: with the spy drone ahead of the hauler, a hunt names the spy drone though
  // it refuses both.
  const std::vector<Case> cases = {
      {"warships only", {Line("Unit_Raider", 3), Line("Unit_Warship", 1)}, std::nullopt, std::nullopt},
      {"the hauler joins an attack, not a hunt",
       {Line("Unit_Raider", 3), Line("Unit_Hauler", 2)},
       std::nullopt,
       "Unit_Hauler"},
      {"another civilian hull is refused by both",
       {Line("Unit_Raider", 3), Line("Unit_SpyDrone", 1), Line("Unit_Hauler", 1)},
       "Unit_SpyDrone",
       "Unit_SpyDrone"},
      {"a line without hulls and an unknown unit are skipped",
       {Line("Unit_SpyDrone", 0), Line("Unit_Unknown", 4), Line("Unit_Raider", 1)},
       std::nullopt,
       std::nullopt},
      {"damaged hulls still count", {Line("Unit_SpyDrone", 0, 2)}, "Unit_SpyDrone", "Unit_SpyDrone"},
      {"robots and structures may join", {Line("Unit_Robot", 5), Line("Unit_Anchor", 1)}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Core::FleetSlotSaveData slot = SlotOf(c.lines);
    EXPECT_EQ(MissionHullRules::FirstIllegalInColonyAttack(&slot, database), c.colonyAttack);
    EXPECT_EQ(MissionHullRules::FirstIllegalInCreatureHunt(&slot, database), c.creatureHunt);
  }
  // The spy drone would be refused with a database, so the empty answer comes from the missing
  // one.
  const Core::FleetSlotSaveData civilians = SlotOf({Line("Unit_SpyDrone", 1)});
  EXPECT_EQ(MissionHullRules::FirstIllegal(nullptr, database, true), std::nullopt);
  EXPECT_EQ(MissionHullRules::FirstIllegal(&civilians, nullptr, true), std::nullopt);
}

TEST(MissionHullRulesTest, OnlyAHealthyOrdinaryWarshipOpensFire) {
  FleetColony colony;
  const Core::GameDatabase* database = &colony.data.Database();
  struct Case {
    const char* name;
    std::vector<Core::FleetUnitEntry> lines;
    bool fires;
  };
  // Counts are varied along with classes: five damaged warships do not fire, while one healthy
  // guardian beside four damaged ones does.
  const std::vector<Case> cases = {
      {"haulers and robots", {Line("Unit_Hauler", 4), Line("Unit_Robot", 10)}, false},
      {"one healthy raider among them", {Line("Unit_Hauler", 4), Line("Unit_Robot", 10), Line("Unit_Raider", 1)}, true},
      {"warships all damaged", {Line("Unit_Warship", 0, 5), Line("Unit_Guardian", 0, 2)}, false},
      {"a structure class", {Line("Unit_Anchor", 3)}, false},
      {"an unknown unit", {Line("Unit_Unknown", 3)}, false},
      {"one healthy guardian", {Line("Unit_Guardian", 1, 4)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Core::FleetSlotSaveData slot = SlotOf(c.lines);
    EXPECT_EQ(MissionHullRules::CanOpenFire(&slot, database), c.fires);
  }
  // Damaged warships pass the hull rules and still cannot fire.
  const Core::FleetSlotSaveData damaged = SlotOf({Line("Unit_Warship", 0, 5)});
  // FirstIllegal counts healthy and damaged hulls together, CanOpenFire healthy ones alone, so the
  // same fleet gets different answers.
  EXPECT_EQ(MissionHullRules::FirstIllegalInCreatureHunt(&damaged, database), std::nullopt);
  EXPECT_FALSE(MissionHullRules::CanOpenFire(nullptr, database));
  EXPECT_FALSE(MissionHullRules::CanOpenFire(&damaged, nullptr));
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
