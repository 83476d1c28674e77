// Colony attacks as the session wires them, over the shipped game data: the registry holds the
// local colony, whose colony object follows the world map; a colony held in memory beside it is
// plundered by a local slot's victory, into the slot's hold, and the day's ledger survives a save
// and a reload, so the day's second victory takes half.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/pvp_plunder_service.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_service.h"
#include "session/local_colony_combat_source.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "testing/defending_colony.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

using Combat::CombatOutcome;

// Noon of a UTC day.
constexpr int64_t Start = 1'800'000'000 / 86'400 * 86'400 + 43'200;

class ColonyAttacksSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(ColonyAttacksSessionTest, TheRegistryHoldsTheLocalColonyReadLiveFromTheSession) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  ASSERT_NE(s.colonies, nullptr);
  EXPECT_EQ(s.colonies->Count(), 1u);
  ColonyAttacks::IColonyCombatSource* local = s.colonies->ByOwner("player:local");
  ASSERT_EQ(local, s.localColony.get());

  EXPECT_EQ(local->Resources(), s.inventory.get());
  EXPECT_EQ(local->ProductionBuffer(), &s.productionSystem->Buffer());
  EXPECT_EQ(local->Modifiers(), &s.productionSystem->ModifierService());
  EXPECT_EQ(local->Garrison(), s.garrison.get());
  EXPECT_EQ(local->Defense(), s.colonyDefense.get());
  EXPECT_EQ(local->Captains(), s.captains.get());
  EXPECT_EQ(local->Shield(), s.shield.get());
  EXPECT_EQ(local->Recovery(), s.recoveryProtection.get());
  EXPECT_EQ(local->Units(), s.unitProduction.get());
  EXPECT_EQ(local->Buildings(), s.buildings.get());
  EXPECT_EQ(local->CommandCentreLevel(), std::max(1, s.buildings->CommandCenterLevel()));
  EXPECT_EQ(local->Coordinate().X(), s.playerColony.X());

  // The new colony claimed a site; the object id follows the map as the claim comes and goes.
  ASSERT_NE(s.world, nullptr);
  const World::MapObject* claimed = nullptr;
  for (const auto& object : s.world->Objects())
    if (object->Kind() == MapObjectKind::Colony && object->OwnerId() == "player:local") {
      claimed = object.get();
      break;
    }
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(local->ColonyObjectId(), claimed->ObjectId());
  EXPECT_EQ(s.colonies->ByColonyObject(claimed->ObjectId()), local);
  s.world->FindObject(claimed->ObjectId())->Claim(std::nullopt);
  EXPECT_EQ(local->ColonyObjectId(), ColonyAttacks::IColonyCombatSource::NoColony);
  s.world->FindObject(claimed->ObjectId())->Claim("player:local");
  EXPECT_EQ(local->ColonyObjectId(), claimed->ObjectId());
  s.world.reset();
  EXPECT_EQ(local->ColonyObjectId(), ColonyAttacks::IColonyCombatSource::NoColony);

  EXPECT_THROW(LocalColonyCombatSource(nullptr), Engine::ArgumentNullError);
}

TEST_F(ColonyAttacksSessionTest, ALocalVictoryPlundersAColonyHeldInMemoryAndTheDaysLedgerSurvivesAReload) {
  Testing::SessionColony attacker(*database, Start);
  ASSERT_NE(attacker.services.plunderLedger, nullptr);
  EXPECT_TRUE(attacker.services.plunderLedger->Entries.empty());

  Testing::DefendingColony defender("player:b", 4242, database.get(), &attacker.clock.Clock());
  defender.Build("CommandCenter", 10);
  for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
    defender.Stock(resource, defender.Colony().Resources()->GetCapacity(database->GetResource(resource)));
    defender.Buffer(resource, 5'000'000);
  }
  attacker.services.colonies->Register(&defender.Colony());
  ASSERT_EQ(attacker.services.colonies->ByOwner("player:b"), &defender.Colony());

  // A slot of haulers that came through the battle whole.
  FleetSlotSaveData& slot = attacker.services.fleetAllocation->Slots()[0];
  FleetUnitEntry haulers;
  haulers.UnitId = "Unit_Hauler";
  haulers.Tier = 1;
  haulers.HealthyCount = 500;
  slot.Entries = {haulers};

  const double metalBefore = defender.Held("Metal");
  const ColonyAttacks::PlunderResult first =
      attacker.services.plunder->Resolve(CombatOutcome::Victory, "player:local", &defender.Colony(), &slot, Start);
  ASSERT_EQ(first.ZeroReason, ColonyAttacks::PlunderZeroReason::None);
  ASSERT_TRUE(slot.Cargo.has_value());
  EXPECT_GT(first.ActualLoot.at("Metal"), 0);
  EXPECT_EQ(slot.Cargo->Metal, first.ActualLoot.at("Metal"));
  EXPECT_EQ(slot.Cargo->Ionex, first.ActualLoot.at("Ionex"));
  EXPECT_EQ(slot.Cargo->Water, first.ActualLoot.at("Water"));
  EXPECT_EQ(slot.Cargo->Crystal, first.ActualLoot.at("EnergyCrystal"));
  EXPECT_DOUBLE_EQ(defender.Held("Metal"), metalBefore - static_cast<double>(first.ActualLoot.at("Metal")));
  // The buffer's amount counted as exposed stock.
  EXPECT_GT(first.Exposed.at("Metal"), 5'000'000 * 0.99);

  // The ledger is saved as the session's live record and read back.
  const GameSaveData save = attacker.Save();
  ASSERT_EQ(save.PlunderLedger.Entries.size(), 1u);
  Testing::SessionColony reloaded(*database, Start + 600, save);
  ASSERT_NE(reloaded.services.plunderLedger, nullptr);
  EXPECT_EQ(reloaded.services.plunderLedger->CountFor("player:local", "player:b",
                                                      PlunderLedgerSaveData::DayKeyOf(Start + 600)),
            1);
  reloaded.services.colonies->Register(&defender.Colony());
  FleetSlotSaveData& again = reloaded.services.fleetAllocation->Slots()[0];
  again.Entries = {haulers};
  const ColonyAttacks::PlunderResult second = reloaded.services.plunder->Resolve(
      CombatOutcome::Victory, "player:local", &defender.Colony(), &again, Start + 600);
  EXPECT_DOUBLE_EQ(second.RepeatShare, 0.5);
  EXPECT_DOUBLE_EQ(second.Entitlement.at("Metal"), first.Entitlement.at("Metal") / 2);
  EXPECT_EQ(second.LedgerCountAfter, 2);
  EXPECT_EQ(reloaded.Save().PlunderLedger.Entries.size(), 1u);
}

}  // namespace
}  // namespace QuarnHalvane::Session
