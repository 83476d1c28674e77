// Territory assaults as the session wires them, over the shipped game data and its world: a march
// slot sets out against a rival alliance's supported tower, the game is saved and reloaded on the
// way, the fleet beats the support at its arrival second and lays a siege; the tower falls at
// its own second into a debris field of its rubble, and the fleet comes home.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "alliance/alliance_service.h"
#include "alliance/territory_assault_service.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "fleets/debris_field.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/alliance_wiring.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Alliance::AssaultOutcome;

constexpr int64_t Start = 1'800'000'000;

GameSaveData ThroughTheFile(const GameSaveData& save) {
  GameSaveData read;
  Engine::Json::ReadContext context;
  EXPECT_TRUE(read.ReadFrom(save.ToJson(Engine::Json::Profile::Save), context));
  EXPECT_TRUE(context.Issues().empty());
  return read;
}

void CommandCentreAt(SessionServices& s, int32_t level) {
  Economy::BuildingInstance* seeded = s.buildings->CommandCenterInstance();
  ASSERT_NE(seeded, nullptr);
  const GridCell slot = seeded->SlotPosition();
  ASSERT_TRUE(s.buildings->Remove(seeded));
  s.buildings->Create(s.database->CommandCenter(), slot, level, ConstructionState::Idle);
}

// A sector next to the colony's, so that the march is short.
WorldSector NextToTheColony(const SessionServices& s) {
  const int32_t column = s.playerColony.X() / 125, row = s.playerColony.Y() / 125;
  return WorldSector::At(column < 7 ? column + 1 : column - 1, row);
}

TEST(AllianceScenarioTest, AFleetBesiegesASupportedTowerAcrossAReloadAndComesHomeWhenItFalls) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  const Core::UnitDefinition* warship = database->GetUnit("Unit_Warship");
  const Core::UnitDefinition* raider = database->GetUnit("Unit_Raider");
  ASSERT_NE(warship, nullptr);
  ASSERT_NE(raider, nullptr);

  auto first = std::make_unique<Testing::SessionColony>(*database, Start);
  SessionServices& s = first->services;
  CommandCentreAt(s, 30);
  const WorldSector sector = NextToTheColony(s);
  Alliance::AllianceTerritory& rival = AlliancesOf(s)->Rival("alliance:rival");
  rival.PlaceTower(sector, Start, TerritoryStructureState::Active);
  FleetUnitEntry raiders;
  raiders.UnitId = "Unit_Raider";
  raiders.HealthyCount = 3;
  const std::vector<FleetUnitEntry> support{raiders};
  rival.StructureAt(sector)->SetSupport(support, 3 * raider->tonnage);
  const WorldCoordinate rubble = rival.StructureAt(sector)->RubbleCoordinate();

  // As many warships as the march carries.
  const auto count = static_cast<int32_t>(std::floor(5'000 / warship->tonnage));
  ASSERT_GT(count, 10);
  s.unitProduction->AddReady("Unit_Warship", 1, count);
  const std::vector<Fleets::FleetUnitRequest> fleet{{"Unit_Warship", 1, count}};
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, fleet), Fleets::FleetAllocationResult::Success);
  const Alliance::AssaultOrder order = TerritoryAssaultsOf(s)->Order(0, sector);
  ASSERT_TRUE(order.IsSuccess()) << order.ToString();
  const int64_t arrival = TerritoryAssaultsOf(s)->Pending().front().ArrivesAt;
  ASSERT_GT(arrival, Start + 2);

  // On the way, the game is saved and reloaded.
  first->clock.SetNow(Start + (arrival - Start) / 2);
  first->Tick();
  const GameSaveData saved = ThroughTheFile(first->Save());
  ASSERT_EQ(saved.Assaults.Pending.size(), 1u);
  EXPECT_EQ(saved.Assaults.Pending.front().ArrivesAt, arrival);
  const int64_t reloadAt = first->clock.Clock().Now();
  first.reset();

  Testing::SessionColony colony(*database, reloadAt, saved);
  SessionServices& r = colony.services;
  Alliance::TerritoryAssaultService& assaults = *TerritoryAssaultsOf(r);
  ASSERT_EQ(assaults.Pending().size(), 1u);
  EXPECT_EQ(SessionTables::ColonyChain().NextBoundaryAfter(r, reloadAt), arrival);
  colony.clock.SetNow(arrival - 1);
  colony.Tick();
  EXPECT_TRUE(assaults.Reports().empty());

  // Arrival a few seconds late: the battle is dated at the arrival second.
  colony.clock.SetNow(arrival + 5);
  colony.Tick();
  ASSERT_EQ(assaults.Reports().size(), 1u);
  const Alliance::AssaultReport report = assaults.Reports().front();
  EXPECT_EQ(report.Outcome, AssaultOutcome::DemolitionBegun);
  EXPECT_FALSE(report.Undefended);
  EXPECT_EQ(report.ArrivedAt, arrival);
  Alliance::AllianceTerritory::Structure* tower = AlliancesOf(r)->Rival("alliance:rival").StructureAt(sector);
  ASSERT_NE(tower, nullptr);
  ASSERT_TRUE(tower->IsUnderSiege());
  EXPECT_EQ(tower->Siege()->BeganAt(), arrival);
  EXPECT_EQ(r.fleetAllocation->Slot(0)->State, FleetSlotState::AtTarget);
  const int64_t falls = colony.clock.Clock().Now() + tower->Siege()->SecondsToFall(tower->DemolishPointsRequired());
  EXPECT_EQ(SessionTables::ColonyChain().NextBoundaryAfter(r, colony.clock.Clock().Now()), falls);

  // A save during the siege names the besieging slot; a game loaded from it has no siege, so the
  // fleet it left waiting turns home at once.
  {
    const GameSaveData besieging = ThroughTheFile(colony.Save());
    ASSERT_TRUE(besieging.Assaults.Besieging.has_value());
    ASSERT_EQ(besieging.Assaults.Besieging->size(), 1u);
    EXPECT_EQ(besieging.Assaults.Besieging->front().SlotIndex, 0);
    Testing::SessionColony reloaded(*database, colony.clock.Clock().Now(), besieging);
    EXPECT_FALSE(AlliancesOf(reloaded.services)->Rival("alliance:rival").StructureAt(sector)->IsUnderSiege());
    EXPECT_EQ(reloaded.services.fleetAllocation->Slot(0)->State, FleetSlotState::Returning);
    EXPECT_TRUE(TerritoryAssaultsOf(reloaded.services)->Besieging().empty());
  }

  // The tower falls at its second, between two ticks: its rubble lies where it stood and the
  // fleet is on its way home from that second.
  colony.clock.SetNow(falls + 3);
  colony.Tick();
  EXPECT_EQ(AlliancesOf(r)->Rival("alliance:rival").StructureAt(sector), nullptr);
  const Fleets::DebrisField* field = r.debrisFields->LiveAt(rubble, colony.clock.Clock().Now());
  ASSERT_NE(field, nullptr);
  EXPECT_GE(field->RemainingMetal(), 1'050'000);
  EXPECT_TRUE(assaults.Besieging().empty());
  const FleetSlotSaveData& slot = *r.fleetAllocation->Slot(0);
  EXPECT_EQ(slot.State, FleetSlotState::Returning);
  ASSERT_TRUE(slot.Travel.has_value());
  EXPECT_EQ(slot.Travel->StartedAt, falls);

  colony.clock.SetNow(slot.Travel->ArrivesAt + 1);
  colony.Tick();
  EXPECT_NE(r.fleetAllocation->Slot(0)->State, FleetSlotState::Returning);
  EXPECT_NE(r.fleetAllocation->Slot(0)->State, FleetSlotState::AtTarget);

  // What was saved and restored again carries no siege and no one left waiting.
  const GameSaveData after = ThroughTheFile(colony.Save());
  EXPECT_TRUE(after.Assaults.Pending.empty());
  EXPECT_FALSE(after.Assaults.Besieging.has_value());
}

}  // namespace
}  // namespace QuarnHalvane::Session
