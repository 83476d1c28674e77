// The exploration manager in the session's own composition: its rows, the migration of an old
// save, and the captain a stage run holds against the march slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "captains/captain_allocation_service.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/game_save_data.h"
#include "exploration/exploration_captain_source.h"
#include "exploration/exploration_manager.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_allocation_service.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/shipped_game_data.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Hours4 = 14'400;
constexpr const char* Captain = "CAP_B01";

class ExplorationSessionTest : public ::testing::Test {
 protected:
  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(ExplorationSessionTest, ANewColonyIsMigratedAtOnceAndItsCaptainSourceFollowsTheSlots) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  ASSERT_NE(s.exploration, nullptr);
  const SignalNetworkSave& network = s.exploration->ToSnapshot().Network;
  EXPECT_TRUE(network.LegacyMigrated);
  EXPECT_TRUE(network.LegacyFinished);
  ASSERT_NE(s.world, nullptr);
  EXPECT_EQ(network.Seed, s.world->Seed());
  // Signals are paid from the game data's catalogue, the one the database built.
  EXPECT_EQ(s.exploration->Catalog().Version, "exploration-reference-2026-09-16-v1");
  EXPECT_EQ(s.exploration->Catalog().References.size(), 30u);
  ASSERT_NE(s.exploration->Catalog().For(1), nullptr);
  EXPECT_EQ(s.exploration->Catalog().For(1)->GatherPerHour, database->SignalReferences().For(1)->GatherPerHour);
  ASSERT_GE(s.captainAllocation->Sources().size(), 2u);
  EXPECT_EQ(s.captainAllocation->Sources()[0], s.fleetAllocation.get());
  EXPECT_EQ(s.captainAllocation->Sources()[1], s.explorationCaptains.get());
  // The save writes the manager's section.
  EXPECT_EQ(colony.Save().Exploration, s.exploration->ToSnapshot());
}

// An old save whose run banked two runs before the network existed.
TEST_F(ExplorationSessionTest, AnOldRunMigratesOnceHoldsItsCaptainAndIsBookedOnceWhenItEnds) {
  GameSaveData save;
  {
    Testing::SessionColony fresh(*database, Start);
    save = fresh.Save();
  }
  CaptainSaveData captain;
  captain.CaptainId = Captain;
  captain.Level = 5;
  save.Captains.Owned.push_back(captain);
  save.Captains.ActiveRoster.push_back(Captain);
  save.Exploration = ExplorationSaveData{};
  save.Exploration.HighestUnlockedStage = 3;
  const int64_t started = Start - 9 * 3'600;
  save.Exploration.Active = ExplorationMissionSaveData{Captain, "Unit_Raider", 1, 2, started, 1.3};
  save.Exploration.CompletedUncollected = 2;

  Testing::SessionColony colony(*database, Start, save);
  SessionServices& s = colony.services;
  const int64_t movedStart = started + 2 * Hours4;
  {
    const ExplorationSaveData& section = s.exploration->ToSnapshot();
    EXPECT_TRUE(section.Network.LegacyMigrated);
    EXPECT_FALSE(section.Network.LegacyFinished);
    EXPECT_EQ(section.Network.Seed, s.world->Seed());
    EXPECT_EQ(section.CompletedUncollected, 0);
    ASSERT_TRUE(section.Active.has_value());
    EXPECT_EQ(section.Active->StartedTimestamp, movedStart);
  }
  EXPECT_EQ(s.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::CaptainAlreadyAllocated);

  // A save and reload before the run ends migrates nothing again.
  const GameSaveData midway = colony.Save();
  Testing::SessionColony reloaded(*database, Start, midway);
  EXPECT_EQ(reloaded.services.exploration->ToSnapshot(), s.exploration->ToSnapshot());

  colony.clock.SetNow(movedStart + Hours4 - 1);
  colony.Tick();
  EXPECT_TRUE(s.exploration->IsRunning());
  EXPECT_EQ(s.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::CaptainAlreadyAllocated);
  colony.clock.Advance(1);
  colony.Tick();
  EXPECT_FALSE(s.exploration->IsRunning());
  EXPECT_TRUE(s.exploration->ToSnapshot().Network.LegacyFinished);
  EXPECT_EQ(s.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::Success);

  // Booked once: neither more ticks nor a reload books it again.
  const GameSaveData booked = colony.Save();
  colony.clock.Advance(Hours4);
  colony.Tick();
  EXPECT_EQ(colony.Save().Exploration, booked.Exploration);
  Testing::SessionColony again(*database, Start + 2 * Hours4, booked);
  EXPECT_EQ(again.services.exploration->ToSnapshot(), booked.Exploration);
  EXPECT_TRUE(again.services.captainAllocation->IsFreeFor(Captain, Captains::CaptainOwnerKind::Fleet, "0"));
}

}  // namespace
}  // namespace QuarnHalvane::Session
