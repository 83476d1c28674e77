// Unit production as the session wires it, over the shipped game data: a job that the grid cannot
// power waits, resumes when a reactor upgrade lifts the supply, and is collected into the fleet
// record; a jump over the time and a tick every second agree; the save keeps lanes and stock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_definition.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/research_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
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
constexpr const char* RaiderLane = "SpaceShipyard:Raider:Production";

class UnitProductionSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
  }

  Economy::BuildingInstance& Place(Testing::SessionColony& colony, const char* kind) {
    const BuildingDefinition* definition = database->GetBuilding(kind);
    EXPECT_NE(definition, nullptr) << kind;
    return colony.Buildings().Create(definition, colony.Buildings().NextFixedSlot(definition).value(), 1,
                                     ConstructionState::Idle);
  }

  // A shipyard on a reactor whose output is cut to 7 %: a full batch of raiders (40) does not fit
  // beside the shipyard's own draw at level 1 and does at level 2. The raiders are ordered and
  // the reactor's upgrade begins.
  struct Scenario {
    int64_t originalEnd = 0;
    std::optional<int64_t> reactorDone;
    std::vector<int64_t> completions;
  };
  void Arrange(Testing::SessionColony& colony, Scenario& scenario) {
    // A Command Centre that allows the reactor's second level.
    ASSERT_TRUE(colony.Buildings().Remove(colony.Buildings().CommandCenterInstance()));
    const BuildingDefinition* centre = database->CommandCenter();
    colony.Buildings().Create(centre, colony.Buildings().NextFixedSlot(centre).value(), 3, ConstructionState::Idle);
    Economy::BuildingInstance& reactor = Place(colony, "VoidReactor");
    Place(colony, "SpaceShipyard");
    colony.Production().AddModifier(ProductionModifier("test:short-grid", 0.07f, ProductionModifier::Never,
                                                       ModifierTarget::EnergyOutput, "",
                                                       ModifierOperation::Multiplicative));
    for (const char* resource : {"Metal", "Ionex", "Water"})
      colony.Inventory().Add(database->GetResource(resource), 6'000);
    Economy::UnitProductionService& units = *colony.services.unitProduction;
    units.JobCompleted().Subscribe(
        [&scenario](const Economy::ProductionLane&, int64_t at) { scenario.completions.push_back(at); });
    colony.Buildings().ConstructionCompleted().Subscribe([&scenario](const std::string&, int64_t at) {
      if (!scenario.reactorDone) scenario.reactorDone = at;
    });
    ASSERT_EQ(units.TryStartProduction("Unit_Raider", 1, 200), Economy::UnitProductionResult::Success);
    scenario.originalEnd = units.FindLane(RaiderLane)->CompletesAt();
    colony.clock.Advance(1);
    colony.Tick();
    ASSERT_TRUE(units.FindLane(RaiderLane)->EnergyStalled());
    ASSERT_TRUE(colony.Buildings().TryStartUpgrade(&reactor));
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(UnitProductionSessionTest, AStalledJobResumesAfterAReactorUpgradeAlikeJumpedAndTicked) {
  Testing::SessionColony jumped(*database, Start);
  Testing::SessionColony ticked(*database, Start);
  Scenario jump, tick;
  Arrange(jumped, jump);
  Arrange(ticked, tick);

  jumped.clock.Advance(TwoHours - 1);
  SessionTables::SettleAbsence(jumped.services, jumped.clock.Clock().Now());
  jumped.Tick();
  for (int64_t second = 1; second < TwoHours; ++second) {
    ticked.clock.Advance(1);
    ticked.Tick();
  }

  for (Scenario* scenario : {&jump, &tick}) {
    ASSERT_TRUE(scenario->reactorDone);
    ASSERT_EQ(scenario->completions.size(), 1u);
    // The job waited from its start until the reactor stood at level 2, and not a second longer.
    EXPECT_EQ(scenario->completions[0], scenario->originalEnd + (*scenario->reactorDone - Start));
  }
  EXPECT_EQ(jump.completions, tick.completions);
  for (Testing::SessionColony* colony : {&jumped, &ticked}) {
    Economy::UnitProductionService& units = *colony->services.unitProduction;
    ASSERT_TRUE(units.FindLane(RaiderLane)->AwaitsCollection());
    ASSERT_EQ(units.TryCollect(RaiderLane), Economy::UnitProductionResult::Success);
    EXPECT_EQ(units.ReadyOf("Unit_Raider", 1), 200);
    // The session's fleet record is the stock itself.
    EXPECT_EQ(colony->services.fleet->ReadyOf("Unit_Raider", 1), 200);
  }
}

TEST_F(UnitProductionSessionTest, TheSaveKeepsLanesAndStock) {
  Testing::SessionColony colony(*database, Start);
  Scenario scenario;
  Arrange(colony, scenario);
  Economy::UnitProductionService& units = *colony.services.unitProduction;
  units.AddReady("Unit_Raider", 1, 12);
  units.AddDamaged("Unit_Raider", 1, 3);
  colony.clock.Advance(60);
  colony.Tick();
  const GameSaveData save = SessionTables::BuildSaveData(colony.services);
  ASSERT_EQ(save.UnitProduction.Lanes.size(), 1u);
  EXPECT_EQ(save.Fleet.ReadyOf("Unit_Raider", 1), 12);

  Testing::FakeClock clock(colony.clock.Clock().Now());
  std::optional<std::string> blocked;
  SessionServices restored;
  restored.database = database.get();
  restored.clock = &clock.Clock();
  restored.saveBlockedReason = &blocked;
  SessionTables::Build(restored, &save);
  const Economy::ProductionLane& before = *units.FindLane(RaiderLane);
  const Economy::ProductionLane& after = *restored.unitProduction->FindLane(RaiderLane);
  EXPECT_EQ(after.State(), before.State());
  EXPECT_EQ(after.JobId(), before.JobId());
  EXPECT_EQ(after.Quantity(), 200);
  EXPECT_EQ(after.CompletesAt(), before.CompletesAt());
  EXPECT_EQ(after.EnergyCommitment(), before.EnergyCommitment());
  EXPECT_EQ(after.EnergyStalled(), before.EnergyStalled());
  EXPECT_EQ(restored.unitProduction->ReadyOf("Unit_Raider", 1), 12);
  EXPECT_EQ(restored.unitProduction->DamagedOf("Unit_Raider", 1), 3);
  EXPECT_EQ(&restored.unitProduction->Fleet(), restored.fleet.get());
  EXPECT_EQ(restored.unitProduction->EnergySettledAt(), save.LastProductionTimestamp);
  // The restored job still draws on the grid.
  EXPECT_EQ(restored.energyGrid->ActiveJobIds(), std::vector<std::string>{RaiderLane});
}

// The lanes read the tier-10 stage from research: only once the protocol's tenth stage is done
// does a tier-10 order start.
TEST_F(UnitProductionSessionTest, ATierTenOrderStartsOnceTheProtocolResearchIsDone) {
  Testing::SessionColony colony(*database, Start);
  ASSERT_TRUE(colony.Buildings().Remove(colony.Buildings().CommandCenterInstance()));
  const BuildingDefinition* centre = database->CommandCenter();
  colony.Buildings().Create(centre, colony.Buildings().NextFixedSlot(centre).value(), 30, ConstructionState::Idle);
  const BuildingDefinition* shipyard = database->GetBuilding("SpaceShipyard");
  colony.Buildings().Create(shipyard, colony.Buildings().NextFixedSlot(shipyard).value(), 29, ConstructionState::Idle);
  for (const char* resource : {"Metal", "Ionex", "Water"})
    colony.Inventory().Add(database->GetResource(resource), 6'000);
  Economy::UnitProductionService& units = *colony.services.unitProduction;
  Economy::ResearchManager& research = *colony.services.research;

  ResearchSaveData levels;
  levels.CompletedLevels[Economy::ResearchManager::T10ProtocolId] = 9;
  research.LoadFromSnapshot(&levels, std::nullopt);
  EXPECT_EQ(units.CompletedT10Stage(), 9);
  EXPECT_EQ(units.TryStartProduction("Unit_Raider", 10, 1), Economy::UnitProductionResult::T10ResearchRequired);

  levels.CompletedLevels[Economy::ResearchManager::T10ProtocolId] = 10;
  research.LoadFromSnapshot(&levels, std::nullopt);
  EXPECT_EQ(units.CompletedT10Stage(), 10);
  ASSERT_EQ(units.TryStartProduction("Unit_Raider", 10, 1), Economy::UnitProductionResult::Success);
  const Economy::ProductionLane& lane = *units.FindLane(RaiderLane);
  EXPECT_TRUE(lane.IsActive());
  EXPECT_EQ(lane.Tier(), 10);
}

}  // namespace
}  // namespace QuarnHalvane::Session
