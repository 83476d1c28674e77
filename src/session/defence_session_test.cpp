// The colony's defence as the session wires it, over the shipped game data: a new colony starts
// under new-player protection with its structures full; a damaged command centre is repaired as
// an energy job of the grid across a save and reload; the garrison holds its captain against
// the march slots and keeps its units through a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "captains/captain_allocation_service.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/game_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_service.h"
#include "defence/garrison_service.h"
#include "defence/recovery_protection_service.h"
#include "defence/shield_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_service.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;
constexpr const char* Captain = "CAP_B01";

class DefenceSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
  }

  void Place(Testing::SessionColony& colony, const char* kind, int32_t level) {
    const BuildingDefinition* definition = database->GetBuilding(kind);
    ASSERT_NE(definition, nullptr) << kind;
    colony.Buildings().Create(definition, colony.Buildings().NextFixedSlot(definition).value(), level,
                              ConstructionState::Idle);
  }

  // The save as it would be written and read back.
  static GameSaveData ThroughTheFile(const GameSaveData& save) {
    GameSaveData read;
    Engine::Json::ReadContext context;
    EXPECT_TRUE(read.ReadFrom(save.ToJson(Engine::Json::Profile::Save), context));
    EXPECT_TRUE(context.Issues().empty());
    return read;
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(DefenceSessionTest, ANewColonyIsProtectedAndAtFullHealth) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  ASSERT_NE(s.shield, nullptr);
  EXPECT_TRUE(s.shield->IsNewPlayerProtected(Start));
  EXPECT_EQ(s.shield->NewPlayerProtectionUntil(), Start + 604'800);
  EXPECT_FALSE(s.recoveryProtection->IsActive(Start));
  EXPECT_GT(s.colonyDefense->CommandCentreMaxHealth(), 0);
  EXPECT_EQ(s.colonyDefense->CommandCentreCurrentHealth(), s.colonyDefense->CommandCentreMaxHealth());
  EXPECT_TRUE(s.garrison->IsEmpty());
  EXPECT_FALSE(s.defenseRepair->IsRepairing());

  const GameSaveData save = colony.Save();
  EXPECT_EQ(save.Shield.NewPlayerProtectionUntil, Start + 604'800);
  EXPECT_EQ(save.Defense.TowerCurrentHealth, (std::vector<double>{-1, -1, -1, -1}));
  EXPECT_FALSE(save.DefenseRepair.has_value());

  // A reload keeps the protection's end, not a new seven days from then.
  Testing::SessionColony reloaded(*database, Start + 1'000, ThroughTheFile(save));
  EXPECT_EQ(reloaded.services.shield->NewPlayerProtectionUntil(), Start + 604'800);
}

TEST_F(DefenceSessionTest, ARepairRunsOnTheGridAcrossAReload) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  Place(colony, "VoidReactor", 1);
  Place(colony, "DefenseControl", 1);
  const double full = s.colonyDefense->CommandCentreMaxHealth();
  s.colonyDefense->SetCommandCentreHealth(full - 100);
  for (const ResourceDefinition* resource : s.inventory->TrackedResources()) s.inventory->ForceAdd(resource, 1e6);
  ASSERT_EQ(s.defenseRepair->TryStart(DefenseRepairTarget::CommandCentre, 0), Defence::DefenseRepairResult::Success);
  const std::vector<std::string> ids = s.energyGrid->ActiveJobIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), "defence-repair"), ids.end());
  EXPECT_EQ(s.energyGrid->CommittedEnergy(), 50);

  colony.clock.Advance(10);
  colony.Tick();
  ASSERT_TRUE(s.defenseRepair->IsRepairing());
  EXPECT_FALSE(s.defenseRepair->EnergyStalled());
  const int64_t completesAt = s.defenseRepair->ActiveJob()->CompletesAt;
  const GameSaveData save = ThroughTheFile(colony.Save());
  ASSERT_TRUE(save.DefenseRepair.has_value());
  EXPECT_EQ(save.DefenseRepair->CompletesAt, completesAt);
  EXPECT_EQ(save.Defense.CommandCentreCurrentHealth, full - 100);

  Testing::SessionColony reloaded(*database, Start + 10, save);
  SessionServices& r = reloaded.services;
  ASSERT_TRUE(r.defenseRepair->IsRepairing());
  EXPECT_EQ(r.colonyDefense->CommandCentreCurrentHealth(), full - 100);
  reloaded.clock.SetNow(completesAt - 1);
  reloaded.Tick();
  EXPECT_TRUE(r.defenseRepair->IsRepairing());
  reloaded.clock.SetNow(completesAt);
  reloaded.Tick();
  EXPECT_FALSE(r.defenseRepair->IsRepairing());
  EXPECT_EQ(r.colonyDefense->CommandCentreCurrentHealth(), full);
  EXPECT_FALSE(reloaded.Save().DefenseRepair.has_value());
}

TEST_F(DefenceSessionTest, TheGarrisonHoldsItsCaptainAndUnitsThroughAReload) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  s.unitProduction->AddReady("Unit_Raider", 1, 20);
  CaptainSaveData captain;
  captain.CaptainId = Captain;
  s.captains->Owned.push_back(captain);
  s.captains->ActiveRoster.push_back(Captain);
  // The march slots are asked first, the garrison after them.
  ASSERT_GE(s.captainAllocation->Sources().size(), 2u);
  EXPECT_EQ(s.captainAllocation->Sources().front(), s.fleetAllocation.get());
  EXPECT_EQ(s.captainAllocation->Sources().back(), s.garrison.get());

  const std::vector<Fleets::FleetUnitRequest> eight{{"Unit_Raider", 1, 8}};
  ASSERT_EQ(s.garrison->TrySetComposition(eight), Defence::GarrisonResult::Success);
  ASSERT_EQ(s.garrison->TryAssignCaptain(Captain), Defence::GarrisonResult::Success);
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, eight), Fleets::FleetAllocationResult::Success);
  EXPECT_EQ(s.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::CaptainAlreadyAllocated);
  EXPECT_EQ(s.unitProduction->ReadyOf("Unit_Raider", 1), 4);

  const GameSaveData save = ThroughTheFile(colony.Save());
  Testing::SessionColony reloaded(*database, Start, save);
  SessionServices& r = reloaded.services;
  EXPECT_EQ(r.garrison->CountOf("Unit_Raider", 1), 8);
  EXPECT_EQ(r.garrison->LeaderCaptainId(), Captain);
  EXPECT_EQ(r.unitProduction->ReadyOf("Unit_Raider", 1), 4);
  EXPECT_EQ(r.captainAllocation->Find(Captain),
            (Captains::CaptainAllocation{Captains::CaptainOwnerKind::Garrison, "garrison"}));
  EXPECT_EQ(r.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::CaptainAlreadyAllocated);

  // Released, the units are ready again and the captain may lead the slot.
  ASSERT_EQ(r.garrison->TryRelease(), Defence::GarrisonResult::Success);
  EXPECT_EQ(r.unitProduction->ReadyOf("Unit_Raider", 1), 12);
  EXPECT_EQ(r.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::Success);
  EXPECT_TRUE(reloaded.Save().Garrison.Entries.empty());
}

}  // namespace
}  // namespace QuarnHalvane::Session
