/*
 * Wires a complete attack scene for tests, from game data up to the combat resolver, inside a
 * single PvpField object. PvpGameData adds speeds and two more units to the shared test data, and
 * PvpField builds its services on top of it in declaration order. The constructor body then loads
 * the fleet, registers both colonies and sets the Flux balance. Arrive takes a slot through
 * composing, sending and travelling, and leaves it AtTarget, the state a fleet has once it stands
 * at the defender.
 */
#pragma once

// Two colonies held in memory ten cells apart on a small world map, the local one with its march
// slots, their travel and Flux, and every colony-attack service wired as the session wires them:
// the registry knows both, reports go to the local mailbox. Warships and raiders fight; haulers
// carry; the spy drone is a civilian hull that stays home; robots fight as a pool. On a fake clock at noon UTC.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "captains/captain_allocation_service.h"
#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/local_pvp_report_router.h"
#include "colony_attacks/pvp_attack_service.h"
#include "colony_attacks/pvp_combat_resolver.h"
#include "colony_attacks/pvp_plunder_service.h"
#include "core/game_database.h"
#include "core/save/plunder_ledger_save_data.h"
#include "core/save/wallet_save_data.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "mail/mailbox_service.h"
#include "testing/colony_attack_game_data.h"
#include "testing/defending_colony.h"
#include "testing/fake_clock.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::ColonyAttacks {

// Integer division drops the part of a day, leaving midnight UTC, and 43'200 seconds bring it to
// noon: 20'833 * 86'400 = 1'799'971'200, plus 43'200 gives 1'800'014'400.
constexpr int64_t PvpNoon = 1'800'000'000 / 86'400 * 86'400 + 43'200;

// The game data with speeds, and a civilian hull that may not join an attack.
class PvpGameData : public Testing::ColonyAttackGameData {
 public:
  PvpGameData() {
    // The base class constructor has run before this body, so its three hulls exist and only need
    // a speed.
    for (Core::UnitDefinition* unit : {warship, raider, hauler}) unit->travelSpeed = 10;
    // A definition is filled in before it is moved, because the database owns it afterwards; only
    // the raw pointer AddUnit returns is kept here.
    auto drone = std::make_unique<Core::UnitDefinition>();
    drone->id = "Unit_SpyDrone";
    drone->unitFamily = Core::UnitFamily::Ship;
    drone->shipClass = Core::ShipClass::Civilian;
    drone->tonnage = 1;
    drone->travelSpeed = 40;
    drone->tiers.emplace_back().requiredCommandCenterLevel = 1;
    spyDrone = Database().AddUnit(std::move(drone));
    auto robotUnit = std::make_unique<Core::UnitDefinition>();
    robotUnit->id = "Unit_Robot";
    robotUnit->unitFamily = Core::UnitFamily::Robot;
    robotUnit->tonnage = 1;
    robotUnit->tiers.emplace_back().requiredCommandCenterLevel = 1;
    robot = Database().AddUnit(std::move(robotUnit));
  }

  Core::UnitDefinition* spyDrone = nullptr;
  Core::UnitDefinition* robot = nullptr;
};

// Its services hold pointers and lambdas into the object itself, so it must stay at one address
// while they are in use. Members are initialized in declaration order: moving one above a member
// whose value it reads, such as database or fleets, would hand it an unset pointer.
class PvpField {
 public:
  // The first two ids are used both for the world's objects and for the DefendingColony members,
  // and the two places must agree.
  static constexpr int32_t AttackerObject = 1;
  static constexpr int32_t DefenderObject = 2;
  static constexpr int32_t OutpostObject = 3;
  static constexpr int32_t UnownedObject = 4;
  static constexpr int32_t StrangerObject = 5;

  // Captain allocations and fleets refer to each other: fleets takes the allocations' address when
  // it is built, and the link back can only be added here, once fleets exists.
  PvpField() {
    attacker.Build("CommandCenter", 10);
    defender.Build("CommandCenter", 10);
    fleets->LoadFrom(&attacker.Colony().Fleet(), attacker.Colony().Captains());
    allocations.AddSource(fleets.get());
    registry.Register(&attacker.Colony());
    registry.Register(&defender.Colony());
    SetFlux(100);
  }

  // Besides the two fighting colonies it places targets for other cases: an outpost, a colony
  // without an owner, and a stranger's colony that the constructor does not register. It is
  // static, so it can run while the members are still being initialized.
  static std::unique_ptr<World::WorldMap> MakeWorld() {
    std::vector<World::MapObject> objects;
    objects.emplace_back(AttackerObject, World::MapObjectKind::Colony, Home(), "player:local");
    objects.emplace_back(DefenderObject, World::MapObjectKind::Colony, Target(), "player:b");
    objects.emplace_back(OutpostObject, World::MapObjectKind::Outpost, Core::WorldCoordinate::At(100, 120));
    objects.emplace_back(UnownedObject, World::MapObjectKind::Colony, Core::WorldCoordinate::At(120, 100));
    objects.emplace_back(StrangerObject, World::MapObjectKind::Colony, Core::WorldCoordinate::At(90, 100),
                         "player:stranger");
    return std::make_unique<World::WorldMap>(1, 2, std::move(objects));
  }
  static Core::WorldCoordinate Home() { return Core::WorldCoordinate::At(100, 100); }
  static Core::WorldCoordinate Target() { return Core::WorldCoordinate::At(110, 100); }

  // Replaces the balance by loading a fresh save stamped with the current fake time, so a test can
  // call it again after construction.
  void SetFlux(int32_t balance) {
    Core::FluxSaveData saved = Core::FluxSaveData::Fresh(clock.Clock().Now());
    saved.Current = balance;
    flux.LoadFrom(&saved, clock.Clock().Now());
  }

  // Ready hulls at home, composed on the slot.
  void Compose(int32_t slot, const std::vector<Fleets::FleetUnitRequest>& lines) {
    // Adds exactly the requested hulls to the ready pool first, so the composition below has units
    // to draw on.
    for (const Fleets::FleetUnitRequest& line : lines)
      attacker.Colony().Units()->AddReady(line.UnitId, line.Tier, line.Count);
    // ASSERT_EQ returns from the enclosing function on failure, which is why this helper and
    // Arrive return void and report through the test instead.
    ASSERT_EQ(fleets->TrySetComposition(slot, lines), Fleets::FleetAllocationResult::Success);
  }

  // A slot of warships sent at the defender and arrived; the clock stands at its arrival.
  void Arrive(int32_t slot, int32_t warships, int32_t haulers = 0) {
    // Haulers get a line only when there are some: Arrive(0, 20) composes one line of 20 warships,
    // Arrive(0, 20, 5) adds a second line of 5 haulers.
    std::vector<Fleets::FleetUnitRequest> lines{{"Unit_Warship", 1, warships}};
    if (haulers > 0) lines.push_back({"Unit_Hauler", 1, haulers});
    Compose(slot, lines);
    ASSERT_EQ(attacks.TryAttack(slot, DefenderObject), PvpAttackResult::Success);
    clock.Clock();
    // Travel is read only after the attack was asserted to succeed, and the arrival time is copied
    // before settling moves the slot on.
    const int64_t arrives = fleets->Slot(slot)->Travel->ArrivesAt;
    // Moves the clock forward only: with arrival 60 seconds after noon it advances by 60, and a
    // clock already past the arrival stays where it is.
    if (clock.Clock().Now() < arrives) clock.Advance(arrives - clock.Clock().Now());
    travel.SettleUpTo(clock.Clock().Now());
    ASSERT_EQ(fleets->Slot(slot)->State, Core::FleetSlotState::AtTarget);
  }

  // Dereferences without a check, so the index must name an existing slot.
  Core::FleetSlotSaveData& Slot(int32_t index) { return *fleets->Slot(index); }

  PvpGameData data;
  const Core::GameDatabase* database = &data.Database();
  Testing::FakeClock clock{PvpNoon};
  // Where fleets turn home to; invalid for a colony that lost its site.
  Core::WorldCoordinate home = Home();
  // Travel and attacks fetch the world through a lambda at call time, so a test may swap or reset
  // this pointer after construction and both see the change.
  std::unique_ptr<World::WorldMap> world = MakeWorld();
  Testing::DefendingColony attacker{"player:local", AttackerObject, database, &clock.Clock()};
  Testing::DefendingColony defender{"player:b", DefenderObject, database, &clock.Clock()};
  Captains::CaptainAllocationService allocations;
  std::unique_ptr<Fleets::FleetAllocationService> fleets = std::make_unique<Fleets::FleetAllocationService>(
      database, attacker.Colony().Units(), attacker.Colony().Buildings(), &allocations, [] { return 0.0; });
  Economy::FluxService flux{&clock.Clock()};
  Economy::DiamondWallet wallet{100};
  Fleets::FleetTravelService travel{&clock.Clock(),
                                    database,
                                    fleets.get(),
                                    attacker.Colony().Modifiers(),
                                    attacker.Colony().Units(),
                                    &wallet,
                                    [this] { return home; },
                                    [this]() -> const World::WorldMap* { return world.get(); }};
  ColonyCombatRegistry registry;
  PvpAttackService attacks{&clock.Clock(),
                           database,
                           &travel,
                           fleets.get(),
                           &flux,
                           &registry,
                           &attacker.Colony(),
                           [this]() -> const World::WorldMap* { return world.get(); }};
  // The plunder service reaches this through a lambda, so a test can set up or inspect the same
  // ledger directly.
  Core::PlunderLedgerSaveData ledger;
  PvpPlunderService plunder{database, [this] { return &ledger; }};
  Mail::MailboxService mail;
  LocalPvpReportRouter router{&mail, "player:local"};
  // Declared last because it draws on nearly all the members above.
  PvpCombatResolver resolver{&clock.Clock(),
                             database,
                             fleets.get(),
                             &travel,
                             &attacks,
                             &registry,
                             &attacker.Colony(),
                             attacker.Colony().Modifiers(),
                             [this] { return attacker.Colony().Captains(); },
                             &plunder,
                             &router};
};

}  // namespace QuarnHalvane::ColonyAttacks
