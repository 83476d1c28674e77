// The colony's defence as the session wires it, over the shipped game data: a new colony starts
// under new-player protection with its structures full; a damaged tower is repaired through the
// colony action as an energy job of the grid across a stall, a save and a reload; the garrison
// holds its captain against the march slots and keeps its units through a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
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
#include "economy/items/resource_spending.h"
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

// The colony action "defense-repair" on a damaged tower: priced and paid through the spending of
// colony commands, run as the grid's job "defence-repair", held back while the grid cannot cover
// it, kept with its price and end through a save and reload, and completed with its key once a
// reactor powers it.
TEST_F(DefenceSessionTest, ADamagedTowerIsRepairedThroughTheColonyActionAcrossAStallAndAReload) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  Place(colony, "DefenseControl", 1);
  Place(colony, "SentinelTower", 1);
  Defence::ColonyDefenseService& defense = *s.colonyDefense;
  ASSERT_TRUE(defense.TowerIsBuilt(0));
  const double full = defense.TowerMaxHealth(0);
  ASSERT_GT(full, 0);
  defense.SetTowerHealth(0, full / 2);
  for (const ResourceDefinition* resource : s.inventory->TrackedResources()) s.inventory->ForceAdd(resource, 1e6);

  Engine::Json::Object fields;
  fields.Set("target", 3);
  fields.Set("tower", 0);
  const Engine::Json::Value payload(std::move(fields));
  Economy::ResourceSpending spending = s.Spending();
  const std::optional<Economy::ResourceSpending::CostList> cost = spending.Cost("defense-repair", payload);
  ASSERT_TRUE(cost.has_value());
  ASSERT_FALSE(cost->empty());
  std::vector<double> before;
  for (const ResourceAmount& entry : *cost) before.push_back(s.inventory->Get(entry.resource));
  ASSERT_TRUE(spending.ExecuteLocal("defense-repair", payload));
  for (size_t i = 0; i < cost->size(); ++i)
    EXPECT_EQ(s.inventory->Get((*cost)[i].resource), before[i] - (*cost)[i].amount) << (*cost)[i].resource->id;
  // A second start is refused and pays nothing.
  EXPECT_FALSE(spending.ExecuteLocal("defense-repair", payload));
  EXPECT_EQ(s.inventory->Get((*cost)[0].resource), before[0] - (*cost)[0].amount);

  const Core::DefenseRepairSaveData started = *s.defenseRepair->ActiveJob();
  EXPECT_EQ(started.Target, DefenseRepairTarget::Tower);
  EXPECT_EQ(started.TowerIndex, 0);
  EXPECT_EQ(started.RepairAmountHealth, full / 2);
  ASSERT_EQ(started.Cost.size(), cost->size());
  const std::vector<std::string> ids = s.energyGrid->ActiveJobIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), "defence-repair"), ids.end());
  EXPECT_EQ(s.energyGrid->CommittedEnergy(), 50);

  // Without a reactor the grid cannot cover the job: it stands still, second for second.
  colony.clock.Advance(100);
  colony.Tick();
  ASSERT_TRUE(s.defenseRepair->IsRepairing());
  EXPECT_TRUE(s.defenseRepair->EnergyStalled());
  const int64_t completesAt = started.CompletesAt + 100;
  EXPECT_EQ(s.defenseRepair->ActiveJob()->CompletesAt, completesAt);
  EXPECT_EQ(defense.TowerCurrentHealth(0), full / 2);

  const GameSaveData save = ThroughTheFile(colony.Save());
  ASSERT_TRUE(save.DefenseRepair.has_value());
  EXPECT_EQ(save.DefenseRepair->Cost, started.Cost);
  EXPECT_EQ(save.DefenseRepair->CompletesAt, completesAt);
  EXPECT_EQ(save.Defense.TowerCurrentHealth[0], full / 2);

  Testing::SessionColony reloaded(*database, Start + 100, save);
  SessionServices& r = reloaded.services;
  ASSERT_TRUE(r.defenseRepair->IsRepairing());
  EXPECT_EQ(r.defenseRepair->ActiveJob()->Cost, started.Cost);
  EXPECT_EQ(r.defenseRepair->ActiveJob()->CompletesAt, completesAt);
  EXPECT_EQ(r.colonyDefense->TowerCurrentHealth(0), full / 2);
  std::vector<std::pair<std::string, int64_t>> completed;
  r.defenseRepair->RepairCompleted().Subscribe(
      [&completed](const std::string& key, int64_t at) { completed.emplace_back(key, at); });

  // Powered, it runs again and ends at the end it was saved with.
  Place(reloaded, "VoidReactor", 1);
  reloaded.clock.SetNow(completesAt - 1);
  reloaded.Tick();
  EXPECT_TRUE(r.defenseRepair->IsRepairing());
  EXPECT_FALSE(r.defenseRepair->EnergyStalled());
  reloaded.clock.SetNow(completesAt);
  reloaded.Tick();
  EXPECT_FALSE(r.defenseRepair->IsRepairing());
  EXPECT_EQ(r.colonyDefense->TowerCurrentHealth(0), full);
  EXPECT_EQ(completed,
            (std::vector<std::pair<std::string, int64_t>>{{"defence:Tower:0:" + std::to_string(Start), completesAt}}));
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

  // A save in which slot 0 and the garrison both name the captain: the slots, restored first,
  // keep it, and the garrison drops it with a warning rather than let it serve twice.
  GameSaveData twice = save;
  ASSERT_FALSE(twice.Fleet.Slots.empty());
  twice.Fleet.Slots[0].AssignedCaptainId = Captain;
  Engine::LogCapture log;
  Testing::SessionColony doubled(*database, Start, twice);
  ASSERT_NE(doubled.services.fleetAllocation->Slot(0), nullptr);
  EXPECT_EQ(doubled.services.fleetAllocation->Slot(0)->AssignedCaptainId, Captain);
  EXPECT_TRUE(doubled.services.garrison->Captains().empty());
  EXPECT_EQ(doubled.services.garrison->CountOf("Unit_Raider", 1), 8);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Garrison] Captain 'CAP_B01'"), 1);
  EXPECT_EQ(doubled.services.captainAllocation->Find(Captain).Kind, Captains::CaptainOwnerKind::Fleet);
}

}  // namespace
}  // namespace QuarnHalvane::Session
