// Colony attacks as the session wires them, over the shipped game data: the registry holds the
// local colony, whose colony object follows the world map; a colony held in memory beside it is
// plundered by a local slot's victory, into the slot's hold, and the day's ledger survives a save
// and a reload, so the day's second victory takes half. An attack sent from a slot survives a
// reload on its way, is fought by the tick at its arrival, brings its loot home and leaves its
// report in the mailbox; an attack on a colony nobody registered waits, changing nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/local_pvp_report_router.h"
#include "colony_attacks/pvp_attack_service.h"
#include "colony_attacks/pvp_combat_resolver.h"
#include "colony_attacks/pvp_plunder_service.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/mailbox_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "core/save/wallet_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/recovery_protection_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "mail/mailbox_service.h"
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

// Each test gets its own fixture object, so the database is fetched before SetUp runs and stays
// held until the test ends.
class ColonyAttacksSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    // A fatal failure in SetUp makes gtest skip the test body, which is why the tests can
    // dereference database without checking it again.
    ASSERT_NE(database, nullptr);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

// The comparisons are on addresses, not values: the source has to hand out the session's own
// objects, so that a battle reads and changes the live colony and not a snapshot.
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
  // The source reports a level of at least 1, so a session whose buildings give 0 still fights as
  // a level 1 colony.
  EXPECT_EQ(local->CommandCentreLevel(), std::max(1, s.buildings->CommandCenterLevel()));
  EXPECT_EQ(local->Coordinate().X(), s.playerColony.X());

  // The new colony claimed a site; the object id follows the map as the claim comes and goes.
  ASSERT_NE(s.world, nullptr);
  const World::MapObject* claimed = nullptr;
  for (const auto& object : s.world->Objects())
    if (object->Kind() == MapObjectKind::Colony && object->OwnerId() == "player:local") {
      // This raw pointer belongs to the world. It is valid only until the world is reset at the
      // end of the test, and the last check after that no longer uses it.
      claimed = object.get();
      break;
    }
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(local->ColonyObjectId(), claimed->ObjectId());
  EXPECT_EQ(s.colonies->ByColonyObject(claimed->ObjectId()), local);
  // Releasing the claim must show at once in the source, which therefore cannot keep an id it
  // found earlier. The change goes through FindObject because claimed points to a const object.
  s.world->FindObject(claimed->ObjectId())->Claim(std::nullopt);
  EXPECT_EQ(local->ColonyObjectId(), ColonyAttacks::IColonyCombatSource::NoColony);
  s.world->FindObject(claimed->ObjectId())->Claim("player:local");
  EXPECT_EQ(local->ColonyObjectId(), claimed->ObjectId());
  // Without a world the source must answer NoColony, just as it does for an unclaimed site.
  s.world.reset();
  EXPECT_EQ(local->ColonyObjectId(), ColonyAttacks::IColonyCombatSource::NoColony);

  EXPECT_THROW(LocalColonyCombatSource(nullptr), Engine::ArgumentNullError);
}

// Plunder is resolved directly here, with no flight and no battle, so the outcome, the fleet and
// the time are all chosen by the test.
TEST_F(ColonyAttacksSessionTest, ALocalVictoryPlundersAColonyHeldInMemoryAndTheDaysLedgerSurvivesAReload) {
  Testing::SessionColony attacker(*database, Start);
  ASSERT_NE(attacker.services.plunderLedger, nullptr);
  EXPECT_TRUE(attacker.services.plunderLedger->Entries.empty());

  // The id 4242 does not come from the map. That is enough here because Resolve is given the
  // colony itself and does not look it up by its object.
  Testing::DefendingColony defender("player:b", 4242, database.get(), &attacker.clock.Clock());
  defender.Build("CommandCenter", 10);
  for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
    // The capacity is read after the Command Centre has been built, so the store is filled to
    // whatever it holds at that level.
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
  // The entries are written straight into the live slot, so no ready haulers have to exist first.
  // Since slot is a reference, the cargo that Resolve loads is visible through it.
  slot.Entries = {haulers};

  const double metalBefore = defender.Held("Metal");
  const ColonyAttacks::PlunderResult first =
      attacker.services.plunder->Resolve(CombatOutcome::Victory, "player:local", &defender.Colony(), &slot, Start);
  // Checked before the amounts are read, because at() throws when a resource is absent from the
  // loot.
  ASSERT_EQ(first.ZeroReason, ColonyAttacks::PlunderZeroReason::None);
  ASSERT_TRUE(slot.Cargo.has_value());
  EXPECT_GT(first.ActualLoot.at("Metal"), 0);
  EXPECT_EQ(slot.Cargo->Metal, first.ActualLoot.at("Metal"));
  EXPECT_EQ(slot.Cargo->Ionex, first.ActualLoot.at("Ionex"));
  EXPECT_EQ(slot.Cargo->Water, first.ActualLoot.at("Water"));
  // The hold names this field Crystal, while the loot is keyed by the resource id EnergyCrystal.
  EXPECT_EQ(slot.Cargo->Crystal, first.ActualLoot.at("EnergyCrystal"));
  // Loot is moved, not created: what the hold gained in Metal is exactly what the defender no
  // longer holds.
  EXPECT_DOUBLE_EQ(defender.Held("Metal"), metalBefore - static_cast<double>(first.ActualLoot.at("Metal")));
  // The buffer's amount counted as exposed stock.
  EXPECT_GT(first.Exposed.at("Metal"), 5'000'000 * 0.99);

  // The ledger is saved as the session's live record and read back.
  const GameSaveData save = attacker.Save();
  ASSERT_EQ(save.PlunderLedger.Entries.size(), 1u);
  // Ten minutes after noon is still the same UTC day, so the reloaded ledger must find the first
  // victory under the same day key.
  Testing::SessionColony reloaded(*database, Start + 600, save);
  ASSERT_NE(reloaded.services.plunderLedger, nullptr);
  EXPECT_EQ(reloaded.services.plunderLedger->CountFor("player:local", "player:b",
                                                      PlunderLedgerSaveData::DayKeyOf(Start + 600)),
            1);
  // Registrations are not part of the save, so the defender has to be registered with the new
  // session too.
  reloaded.services.colonies->Register(&defender.Colony());
  FleetSlotSaveData& again = reloaded.services.fleetAllocation->Slots()[0];
  again.Entries = {haulers};
  const ColonyAttacks::PlunderResult second = reloaded.services.plunder->Resolve(
      CombatOutcome::Victory, "player:local", &defender.Colony(), &again, Start + 600);
  EXPECT_DOUBLE_EQ(second.RepeatShare, 0.5);
  // The entitlement is compared rather than the loot. It must be exactly half of the first one,
  // even though the first victory has already taken Metal from this defender.
  EXPECT_DOUBLE_EQ(second.Entitlement.at("Metal"), first.Entitlement.at("Metal") / 2);
  EXPECT_EQ(second.LedgerCountAfter, 2);
  // The second victory raises the count of the existing entry to 2. It does not add another entry
  // for the same pair and day.
  EXPECT_EQ(reloaded.Save().PlunderLedger.Entries.size(), 1u);
}

// The nearest colony site nobody holds, given to another player.
int32_t ClaimNeighbour(Testing::SessionColony& colony, const char* ownerId) {
  const World::MapObject* nearest = nullptr;
  double best = 0;
  for (const auto& object : colony.services.world->Objects()) {
    // The local colony's own site has an owner, so this test also keeps the search from choosing
    // it.
    if (object->Kind() != MapObjectKind::Colony || object->OwnerId()) continue;
    const double dx = object->Coordinate().X() - colony.services.playerColony.X();
    const double dy = object->Coordinate().Y() - colony.services.playerColony.Y();
    // Squared distances order the sites just as real ones would: an offset of 3 and 4 compares as
    // 25 instead of 5. The null check lets the first free site in, whatever best starts at.
    if (nearest == nullptr || dx * dx + dy * dy < best) {
      nearest = object.get();
      best = dx * dx + dy * dy;
    }
  }
  EXPECT_NE(nearest, nullptr);
  // ASSERT macros need a function that returns void, so a failed search returns -1, which the
  // callers reject with ASSERT_GE(target, 0).
  if (nearest == nullptr) return -1;
  colony.services.world->FindObject(nearest->ObjectId())->Claim(ownerId);
  return nearest->ObjectId();
}

// Five raiders and two haulers on slot 0, and 600 Flux, above what regeneration reaches.
void Muster(Testing::SessionColony& colony) {
  SessionServices& s = colony.services;
  const std::vector<Fleets::FleetUnitRequest> lines{{"Unit_Raider", 1, 5}, {"Unit_Hauler", 1, 2}};
  // The ships are added to the ready pool first, in the same counts that the slot then asks for.
  for (const Fleets::FleetUnitRequest& line : lines) s.unitProduction->AddReady(line.UnitId, line.Tier, line.Count);
  // A failure here leaves only this helper. The caller carries on, with the Flux not loaded.
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, lines), Fleets::FleetAllocationResult::Success);
  FluxSaveData flux = FluxSaveData::Fresh(colony.clock.Clock().Now());
  flux.Current = 600;
  // The record is created and loaded at the same second, so no time has passed for regeneration.
  // Starting from 600, an attack costing 10 leaves 590, and the tests can expect that number
  // however long the flight lasts.
  s.flux->LoadFrom(&flux, colony.clock.Clock().Now());
}

TEST_F(ColonyAttacksSessionTest, AnAttackSurvivesAReloadIsFoughtAtItsArrivalAndBringsItsLootAndReportHome) {
  Testing::SessionColony attacker(*database, Start);
  const int32_t target = ClaimNeighbour(attacker, "player:b");
  ASSERT_GE(target, 0);
  // The defender takes the id of the claimed site, because the attack names only a map object and
  // the registry must lead from it to this colony.
  Testing::DefendingColony defender("player:b", target, database.get(), &attacker.clock.Clock());
  defender.Build("CommandCenter", 10);
  // Nothing stands in the way.
  defender.Colony().Defense()->SetCommandCentreHealth(0);
  for (const char* resource : {"Metal", "Ionex"}) defender.Stock(resource, 50'000);
  attacker.services.colonies->Register(&defender.Colony());
  Muster(attacker);

  ASSERT_EQ(attacker.services.pvpAttacks->TryAttack(0, target), ColonyAttacks::PvpAttackResult::Success);
  EXPECT_EQ(attacker.services.flux->Balance(), 590);
  const int64_t arrives = attacker.services.fleetAllocation->Slot(0)->Travel->ArrivesAt;
  // The save is made one second after the start, so the flight must last longer than that for the
  // fleet to be caught on its way.
  ASSERT_GT(arrives, Start + 2);
  attacker.clock.Advance(1);
  attacker.Tick();
  const GameSaveData onTheWay = attacker.Save();

  // The registry is the session's own: the colony held in memory joins the reloaded one again.
  Testing::SessionColony reloaded(*database, Start + 1, onTheWay);
  SessionServices& s = reloaded.services;
  s.colonies->Register(&defender.Colony());
  // This reference is read again after the later ticks, so each check sees the slot as it is at
  // that moment.
  const FleetSlotSaveData& slot = *s.fleetAllocation->Slot(0);
  ASSERT_EQ(slot.State, FleetSlotState::Outbound);
  EXPECT_EQ(slot.Travel->TargetOwnerId, "player:b");
  EXPECT_EQ(slot.Travel->FluxSpent, 10);

  // Settled late, fought at the arrival.
  const double metalBefore = s.inventory->Get(database->GetResource("Metal"));
  // The clock stands at Start + 1, so this moves it to arrives + 40. The single tick there must
  // still date the battle at arrives.
  reloaded.clock.Advance(arrives - (Start + 1) + 40);
  reloaded.Tick();
  ASSERT_TRUE(s.pvpCombat->Last().has_value());
  // A copy, since the report id is compared with it after further ticks and another reload.
  const ColonyAttacks::PvpResolutionResult result = *s.pvpCombat->Last();
  // The message is streamed only when the assertion fails, so Error is not dereferenced for a
  // resolved battle.
  ASSERT_TRUE(result.IsResolved()) << *result.Error;
  EXPECT_EQ(result.AttackerOutcome, CombatOutcome::Victory);
  ASSERT_TRUE(result.Plunder.has_value());
  const int64_t metal = result.Plunder->ActualLoot.at("Metal");
  EXPECT_GT(metal, 0);
  EXPECT_EQ(s.plunderLedger->CountFor("player:local", "player:b", PlunderLedgerSaveData::DayKeyOf(arrives)), 1);
  // Protection runs 1,800 seconds from the arrival, not from the late tick. The defender's clock
  // is the first session's and still stands at Start + 1, so the time must come from the battle.
  EXPECT_EQ(defender.Colony().Recovery()->ProtectedUntil(), arrives + 1'800);
  ASSERT_EQ(slot.State, FleetSlotState::Returning);
  ASSERT_TRUE(slot.Cargo.has_value());
  EXPECT_EQ(slot.Cargo->Metal, metal);
  ASSERT_EQ(s.mail->Count(), 1);
  EXPECT_EQ(s.mail->Messages()[0].Pvp->Timestamp, arrives);
  EXPECT_EQ(s.pvpReports->Undelivered(), 1);
  EXPECT_EQ(s.flux->Balance(), 590);

  // Home and unloaded; the report kept over another reload.
  reloaded.clock.Advance(arrives - Start + 60);
  reloaded.Tick();
  EXPECT_EQ(slot.State, FleetSlotState::Empty);
  // The exact sum also shows that the cargo is unloaded once and that nothing else adds Metal in
  // the meantime.
  EXPECT_DOUBLE_EQ(s.inventory->Get(database->GetResource("Metal")), metalBefore + static_cast<double>(metal));
  EXPECT_EQ(s.fleet->ReadyOf("Unit_Raider", 1), 5);
  Testing::SessionColony again(*database, reloaded.clock.Clock().Now(), reloaded.Save());
  ASSERT_EQ(again.services.mail->Count(), 1);
  ASSERT_TRUE(again.services.mail->Messages()[0].Pvp.has_value());
  // The report id is made of the attacker, the defender and the second of arrival, so it is the
  // same after a reload.
  EXPECT_EQ(again.services.mail->Messages()[0].Pvp->ReportId,
            result.AttackerOwnerId + ":player:b:" + std::to_string(arrives));
  EXPECT_EQ(again.services.mail->Messages()[0].Pvp->Plunder->Lines[0].ActualLoot, metal);
}

TEST_F(ColonyAttacksSessionTest, AnAttackOnAColonyNobodyRegisteredWaitsAtItsTargetChangingNothing) {
  Testing::SessionColony attacker(*database, Start);
  // The site has an owner on the map, which lets the attack be sent, but no combat source is
  // registered for that owner.
  const int32_t target = ClaimNeighbour(attacker, "player:elsewhere");
  ASSERT_GE(target, 0);
  Muster(attacker);
  SessionServices& s = attacker.services;
  ASSERT_EQ(s.pvpAttacks->TryAttack(0, target), ColonyAttacks::PvpAttackResult::Success);
  const int64_t arrives = s.fleetAllocation->Slot(0)->Travel->ArrivesAt;
  attacker.clock.Advance(arrives - Start);
  int errors = 0;
  // Each unresolved result adds 1, as the negated bool converts to an int. The counter is captured
  // by reference and so must outlive the ticks below.
  s.pvpCombat->Resolved().Subscribe(
      [&errors](const ColonyAttacks::PvpResolutionResult& r) { errors += !r.IsResolved(); });
  // The first tick falls on the arrival second and the last four seconds later. Each one tries the
  // battle again and reports one error, giving 5.
  for (int second = 0; second < 5; ++second) {
    attacker.Tick();
    attacker.clock.Advance(1);
  }
  EXPECT_EQ(errors, 5);
  EXPECT_EQ(*s.pvpCombat->Last()->Error, ColonyAttacks::PvpCombatResolver::NobodyDefends);
  const FleetSlotSaveData& slot = *s.fleetAllocation->Slot(0);
  EXPECT_EQ(slot.State, FleetSlotState::AtTarget);
  // The repeated attempts neither charge the 10 Flux again nor refund it, and the fleet stays at
  // the target instead of turning back.
  EXPECT_EQ(slot.Travel->FluxSpent, 10);
  EXPECT_FALSE(slot.Cargo.has_value());
  EXPECT_EQ(s.flux->Balance(), 590);
  EXPECT_EQ(s.mail->Count(), 0);
  EXPECT_TRUE(s.plunderLedger->Entries.empty());
}

}  // namespace
}  // namespace QuarnHalvane::Session
