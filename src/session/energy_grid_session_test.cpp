// The energy grid as the session wires it, over the shipped game data: a fuel running out during
// time away, the save's "EnergyAllocation", and the figures of the HUD's energy caption.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

// 08:00 UTC: no midnight within the next hours.
constexpr int64_t Start = 1'800'000'000;
constexpr int64_t TwoHours = 7'200;

class EnergyGridSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
  }

  // Places a finished building of the kind at its first free slot.
  Economy::BuildingInstance& Place(Testing::SessionColony& colony, const char* kind) {
    const BuildingDefinition* definition = database->GetBuilding(kind);
    EXPECT_NE(definition, nullptr) << kind;
    return colony.Buildings().Create(definition, colony.Buildings().NextFixedSlot(definition).value(), 1,
                                     ConstructionState::Idle);
  }

  // A Metal mine at level 1, powered by a fusion reactor alone, and a little more
  // than 10 EnergyCrystal: the reactor burns it within the first hour.
  void FusionColony(Testing::SessionColony& colony) {
    Place(colony, "FusionReactor");
    Place(colony, "MetalMine");
    const ResourceDefinition* crystal = database->GetResource("EnergyCrystal");
    const ResourceAmount surplus{crystal, colony.Inventory().Get(crystal) - 10.002};
    ASSERT_TRUE(colony.Inventory().TrySpend({&surplus, 1}));
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

// The crystal lasts to a second inside the absence; from that second the mine has no power and
// produces nothing. One jump and 7,200 ticks of a second cut it at the same second.
TEST_F(EnergyGridSessionTest, AReactorWhoseCrystalRunsOutCutsProductionAtThatSecond) {
  Testing::SessionColony jumped(*database, Start);
  Testing::SessionColony ticked(*database, Start);
  FusionColony(jumped);
  FusionColony(ticked);
  const ResourceDefinition* crystal = database->GetResource("EnergyCrystal");
  const ResourceDefinition* metal = database->GetResource("Metal");
  const double burn = -jumped.Production().NetPerHourFor(crystal);
  ASSERT_GT(burn, 0);
  ASSERT_GT(jumped.Production().NetPerHourFor(metal), 0);
  const int64_t runsOut = Start + static_cast<int64_t>(std::ceil(jumped.Inventory().Get(crystal) / burn * 3600.0));
  ASSERT_LT(runsOut, Start + TwoHours);

  int64_t lastJumpedMetal = 0;
  jumped.Production().NominalProduction().Subscribe([&](const std::string& id, int64_t, int64_t to, double) {
    if (id == "Metal") lastJumpedMetal = to;
  });
  jumped.clock.Advance(TwoHours);
  const Economy::OfflineReport report = SessionTables::SettleAbsence(jumped.services, jumped.clock.Clock().Now());
  EXPECT_EQ(report.CreditedSeconds(), TwoHours);

  int64_t lastTickedMetal = 0;
  double seen = ticked.Inventory().Get(metal);
  for (int64_t second = 0; second < TwoHours; ++second) {
    ticked.clock.Advance(1);
    ticked.Tick();
    if (ticked.Inventory().Get(metal) > seen) lastTickedMetal = ticked.clock.Clock().Now();
    seen = ticked.Inventory().Get(metal);
  }

  EXPECT_EQ(lastJumpedMetal, runsOut);
  EXPECT_EQ(lastTickedMetal, runsOut);
  for (Testing::SessionColony* colony : {&jumped, &ticked}) {
    EXPECT_EQ(colony->Inventory().Get(crystal), 0);
    EXPECT_DOUBLE_EQ(colony->Production().NetPerHourFor(metal), 0);
    EXPECT_FLOAT_EQ(colony->services.energyGrid->TotalSupply(), 0);
  }
  EXPECT_NEAR(jumped.Inventory().Get(metal), ticked.Inventory().Get(metal), 1e-6);
}

// The player's shares and the automation's holds are saved from the services; the restore itself
// drops a hold whose job no longer runs and keeps the hold of a job that does.
TEST_F(EnergyGridSessionTest, SharesAndHoldsGoThroughTheSave) {
  Testing::SessionColony colony(*database, Start);
  Economy::ResourceEnergyAllocationState* metal = colony.services.energyAllocations->Get("MetalMine");
  metal->SetAllocation01(0.4);
  metal->SetLocked(true);
  colony.services.energyAutomation->LoadFrom(
      std::vector<EnergyAutomationHoldSaveData>{{"research", "CrystalMine", 0.3}});
  const GameSaveData save = SessionTables::BuildSaveData(colony.services);
  ASSERT_TRUE(save.EnergyAllocation.Resources);
  ASSERT_EQ(save.EnergyAllocation.Resources->size(), 4u);
  EXPECT_EQ(*save.EnergyAllocation.Resources->front().BuildingId, "MetalMine");
  ASSERT_TRUE(save.EnergyAllocation.AutomationHolds);
  ASSERT_EQ(save.EnergyAllocation.AutomationHolds->size(), 1u);

  // A raider lane that still runs, with its hold beside the research's stale one.
  GameSaveData saved = save;
  const char* lane = "SpaceShipyard:Raider:Production";
  ProductionLaneSaveData row;
  row.LaneId = lane;
  row.UnitId = "Unit_Raider";
  row.Quantity = 10;
  row.State = ProductionLaneState::Active;
  row.StartedAt = Start;
  row.CompletesAt = Start + TwoHours;
  row.EnergyCommitment = 40;
  saved.UnitProduction.Lanes.push_back(row);
  saved.EnergyAllocation.AutomationHolds->push_back({lane, "WaterFacility", 0.6});

  Testing::FakeClock clock(Start + 60);
  std::optional<std::string> blocked;
  SessionServices restored;
  restored.database = database.get();
  restored.clock = &clock.Clock();
  restored.saveBlockedReason = &blocked;
  SessionTables::Build(restored, &saved);
  const Economy::ResourceEnergyAllocationState* loaded = restored.energyAllocations->Get("MetalMine");
  EXPECT_DOUBLE_EQ(loaded->Allocation01(), 0.4);
  EXPECT_TRUE(loaded->Locked());
  EXPECT_FALSE(restored.energyAutomation->IsHolding("research"));
  EXPECT_DOUBLE_EQ(restored.energyAutomation->CeilingFor("CrystalMine"), 1);
  EXPECT_TRUE(restored.energyAutomation->IsHolding(lane));
  EXPECT_DOUBLE_EQ(restored.energyAutomation->CeilingFor("WaterFacility"), 0.6);
}

// What the caption shows: demand against supply, and a deficit while a mine lacks power.
TEST_F(EnergyGridSessionTest, TheCaptionShowsADeficitUntilAReactorStands) {
  Testing::SessionColony colony(*database, Start);
  Economy::BuildingInstance& mine = Place(colony, "MetalMine");
  Economy::EnergyCaption caption = colony.services.energyGrid->Caption();
  EXPECT_GT(caption.Requested, 0);
  EXPECT_FLOAT_EQ(caption.Supply, 0);
  EXPECT_TRUE(caption.HasDeficit);

  Place(colony, "VoidReactor");
  caption = colony.services.energyGrid->Caption();
  EXPECT_GT(caption.Supply, caption.Requested);
  EXPECT_FALSE(caption.HasDeficit);
  EXPECT_FLOAT_EQ(colony.services.energyGrid->EfficiencyFor(mine), 1);
  // The grid names the mine by its unique id and draws it as a flexible consumer.
  EXPECT_EQ(mine.EnergyCut(), Economy::EnergyCutOrder::FlexibleResource);
  EXPECT_FLOAT_EQ(static_cast<float>(SessionTables::FullDrawOfFlexible(colony.services, "MetalMine")),
                  colony.services.energyGrid->EffectiveDraw(&mine));
  EXPECT_DOUBLE_EQ(SessionTables::FullDrawOfFlexible(colony.services, "CrystalMine"), 0);
  EXPECT_EQ(colony.services.energyAutomation->ConsumerIdFor("MetalMine"), mine.UniqueId());
}

}  // namespace
}  // namespace QuarnHalvane::Session
