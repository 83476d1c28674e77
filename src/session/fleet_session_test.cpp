// The march slots as the session wires them, over the shipped game data: slot 0 composed with a
// captain and dispatched, saved and reloaded mid-flight to arrive at the same second, then sent
// home with its mission over, giving its units back and freeing its captain.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "captains/captain_allocation_service.h"
#include "core/march_capacity_rules.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;
constexpr const char* Captain = "CAP_B01";

class FleetSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
  }

  // Twelve cells from the colony, towards the map's middle.
  static WorldCoordinate TargetOf(const SessionServices& s) {
    const WorldCoordinate home = s.playerColony;
    return WorldCoordinate::At(home.X() + (home.X() < 500 ? 12 : -12), home.Y());
  }

  // Raiders ready and a captain on the active roster.
  static void Prepare(SessionServices& s) {
    s.unitProduction->AddReady("Unit_Raider", 1, 20);
    CaptainSaveData captain;
    captain.CaptainId = Captain;
    s.captains->Owned.push_back(captain);
    s.captains->ActiveRoster.push_back(Captain);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(FleetSessionTest, TheSessionsRowsWireTheSlotsAndTheirTravel) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  ASSERT_NE(s.fleetAllocation, nullptr);
  ASSERT_NE(s.fleetTravel, nullptr);
  ASSERT_FALSE(s.captainAllocation->Sources().empty());
  EXPECT_EQ(s.captainAllocation->Sources().front(), s.fleetAllocation.get());
  // The slots are the live fleet record's, which the unit stock holds too.
  EXPECT_EQ(s.fleetAllocation->Slot(0), &s.fleet->Slots[0]);
  EXPECT_EQ(&s.unitProduction->Fleet(), s.fleet.get());
  EXPECT_EQ(&s.fleetAllocation->Roster(), s.captains.get());
  // No research levels: no tonnage bonus.
  EXPECT_DOUBLE_EQ(s.fleetAllocation->MarchCapacity(),
                   MarchCapacityRules::WithResearch(std::max(1, s.buildings->CommandCenterLevel()), 0));

  // Signal legs stand still while the game's client is configured, even at an exploration boundary.
  bool configured = true;
  s.serverClientConfigured = [&configured] { return configured; };
  Prepare(s);
  const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 5}};
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(1, raiders), Fleets::FleetAllocationResult::Success);
  ASSERT_EQ(s.fleetTravel->TryDispatchExploration(1, TargetOf(s), 3, false), Fleets::FleetTravelResult::Success);
  colony.clock.Advance(3'600);
  colony.Tick();
  EXPECT_EQ(s.fleetAllocation->Slot(1)->State, FleetSlotState::Outbound);
  s.fleetTravel->SettleTravelUpTo(s.clock->Now(), true);
  EXPECT_EQ(s.fleetAllocation->Slot(1)->State, FleetSlotState::Outbound);
  // Without the client the exploration coordinates them: the ordinary settle of the tick leaves
  // them, and only an exploration boundary moves them.
  configured = false;
  EXPECT_TRUE(s.fleetTravel->ExplorationHasEventCoordinator());
  colony.Tick();
  EXPECT_EQ(s.fleetAllocation->Slot(1)->State, FleetSlotState::Outbound);
  s.fleetTravel->SettleTravelUpTo(s.clock->Now(), true);
  EXPECT_EQ(s.fleetAllocation->Slot(1)->State, FleetSlotState::AtTarget);
}

TEST_F(FleetSessionTest, AFleetSavedMidFlightArrivesAtTheSameSecondAndComesHomeWithEverything) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  Prepare(s);
  const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 12}};
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, raiders), Fleets::FleetAllocationResult::Success);
  ASSERT_EQ(s.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::Success);
  ASSERT_EQ(s.fleetTravel->TryDispatch(0, TargetOf(s)), Fleets::FleetTravelResult::Success);
  EXPECT_EQ(s.unitProduction->ReadyOf("Unit_Raider", 1), 8);
  const int64_t arrives = s.fleet->Slots[0].Travel->ArrivesAt;
  ASSERT_GT(arrives - Start, 4);

  colony.clock.Advance((arrives - Start) / 2);
  colony.Tick();
  const GameSaveData save = SessionTables::BuildSaveData(s);
  ASSERT_EQ(save.Fleet.Slots.size(), 5u);
  EXPECT_EQ(save.Fleet.Slots[0].State, FleetSlotState::Outbound);

  Testing::FakeClock clock(colony.clock.Clock().Now());
  std::optional<std::string> blocked;
  SessionServices restored;
  restored.database = database.get();
  restored.clock = &clock.Clock();
  restored.saveBlockedReason = &blocked;
  SessionTables::Build(restored, &save);
  const FleetSlotSaveData& flying = *restored.fleetAllocation->Slot(0);
  EXPECT_EQ(flying.State, FleetSlotState::Outbound);
  ASSERT_TRUE(flying.Travel);
  EXPECT_EQ(flying.Travel->ArrivesAt, arrives);
  EXPECT_EQ(restored.captainAllocation->Find(Captain),
            (Captains::CaptainAllocation{Captains::CaptainOwnerKind::Fleet, "0"}));

  // An edit after the restore is in the next save.
  const std::vector<Fleets::FleetUnitRequest> two{{"Unit_Raider", 1, 2}};
  ASSERT_EQ(restored.fleetAllocation->TrySetComposition(3, two), Fleets::FleetAllocationResult::Success);
  const GameSaveData next = SessionTables::BuildSaveData(restored);
  ASSERT_EQ(next.Fleet.Slots[3].Entries.size(), 1u);
  EXPECT_EQ(next.Fleet.Slots[3].Entries[0].HealthyCount, 2);
  EXPECT_EQ(next.Fleet.ReadyOf("Unit_Raider", 1), 6);

  // Both arrive at the same second, not before.
  for (Testing::FakeClock* time : {&colony.clock, &clock}) time->SetNow(arrives - 1);
  colony.Tick();
  SessionTables::RunTick(restored, arrives - 1);
  EXPECT_EQ(s.fleetAllocation->Slot(0)->State, FleetSlotState::Outbound);
  EXPECT_EQ(flying.State, FleetSlotState::Outbound);
  for (Testing::FakeClock* time : {&colony.clock, &clock}) time->SetNow(arrives);
  colony.Tick();
  SessionTables::RunTick(restored, arrives);
  EXPECT_EQ(s.fleetAllocation->Slot(0)->State, FleetSlotState::AtTarget);
  EXPECT_EQ(flying.State, FleetSlotState::AtTarget);

  // The mission is over: home, the units back in the colony and the captain free.
  ASSERT_EQ(restored.fleetTravel->SendHomeAt(0, arrives, ReturnDisposition::DepositMissionOutcome),
            Fleets::FleetTravelResult::Success);
  const int64_t home = flying.Travel->ArrivesAt;
  clock.SetNow(home);
  SessionTables::RunTick(restored, home);
  EXPECT_EQ(flying.State, FleetSlotState::Empty);
  EXPECT_TRUE(flying.Entries.empty());
  EXPECT_FALSE(flying.Travel);
  EXPECT_EQ(restored.unitProduction->ReadyOf("Unit_Raider", 1), 18);
  EXPECT_TRUE(restored.captainAllocation->IsFree(Captain));
  EXPECT_EQ(SessionTables::BuildSaveData(restored).Fleet.Slots[0].State, FleetSlotState::Empty);
}

}  // namespace
}  // namespace QuarnHalvane::Session
