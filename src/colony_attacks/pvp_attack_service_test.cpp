/*
 * The attack service is driven here through a complete small world, the PvpField, rather than
 * through mocks. Tables of cases cover the target checks, the slot checks and the states on
 * arrival, while single tests follow the Flux, the attacker's protections, the switch to server
 * authority and the constructor. Refusals are checked for their side effects as well as their
 * answer: balance, leg and recorded travel reason must be as they were.
 */
#include "colony_attacks/pvp_attack_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "colony_attacks/pvp_test_support.h"
#include "core/save/recovery_protection_save_data.h"
#include "core/save/shield_save_data.h"
#include "defence/recovery_protection_service.h"
#include "defence/shield_service.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

using R = PvpAttackResult;

// Sets all three protections at once by loading save data, which puts exact end times in place
// without going through the services' rules for granting. The arguments are points in time, not
// durations, and 0 means none.
void Protect(Testing::DefendingColony& colony, int64_t shieldUntil, int64_t newPlayerUntil, int64_t recoveryUntil) {
  const Core::ShieldSaveData shield{.ExpiresAt = shieldUntil, .NewPlayerProtectionUntil = newPlayerUntil};
  colony.Colony().Shield()->LoadFrom(&shield);
  const Core::RecoveryProtectionSaveData recovery{recoveryUntil};
  colony.Colony().Recovery()->LoadFrom(&recovery);
}

class PvpAttackServiceTest : public ::testing::Test {
 protected:
  int32_t FluxLeft() { return field.flux.Balance(); }

  // GoogleTest builds a new fixture for each test, so nothing one test does to this field reaches
  // the next. Cases looped inside a single test do share it.
  PvpField field;
};

// The first four rows follow the order of the checks; the rest vary the protections of one
// defender and end with an owner missing from the registry.
TEST_F(PvpAttackServiceTest, TheTargetChecksRunInOrderAndTheLongestProtectionNamesTheRefusal) {
  const int64_t now = PvpNoon;
  struct Case {
    const char* name;
    int32_t object;
    // Offsets from now; 0 leaves a protection off.
    int64_t targetShield, targetNewPlayer, targetRecovery;
    int64_t ownShield;
    R expected;
  };
  // The two rows with 900 and 1,200 swapped show that the later end decides, not a fixed rank
  // between shield and recovery. In the new-player row 2,000 outlasts both others.
  const Case cases[] = {
      {"an object nobody knows", 99, 0, 0, 0, 0, R::UnknownColony},
      {"an outpost", PvpField::OutpostObject, 0, 0, 0, 0, R::NotAColony},
      {"a colony without an owner", PvpField::UnownedObject, 0, 0, 0, 0, R::UnownedColony},
      {"the own colony, even shielded", PvpField::AttackerObject, 0, 0, 0, 900, R::OwnColony},
      {"shield until 900, recovery until 1,200", PvpField::DefenderObject, 900, 0, 1'200, 0,
       R::RecoveryProtectedTarget},
      {"shield until 1,200, recovery until 900", PvpField::DefenderObject, 1'200, 0, 900, 0, R::ShieldedTarget},
      {"new-player protection lasting longest", PvpField::DefenderObject, 900, 2'000, 1'200, 0, R::ProtectedTarget},
      {"a protection that ended", PvpField::DefenderObject, -1, -1, 0, 0, R::Success},
      {"an owner nobody registered counts as unprotected", PvpField::StrangerObject, 0, 0, 0, 0, R::Success},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zero has to stay zero, or "off" would turn into a protection ending now. An offset of 900
    // gives now + 900, and -1 gives an end just before now, which must count as over.
    auto at = [now](int64_t offset) { return offset == 0 ? 0 : now + offset; };
    // The cases share one field, so both colonies are set again each time; otherwise a shield from
    // an earlier row would decide a later one.
    Protect(field.defender, at(c.targetShield), at(c.targetNewPlayer), at(c.targetRecovery));
    Protect(field.attacker, at(c.ownShield), 0, 0);
    const World::MapObject* target = nullptr;
    EXPECT_EQ(field.attacks.Eligibility(c.object, target), c.expected);
    // The object is handed out even when the answer is a refusal. Object 99 is the one row where
    // there is nothing to hand out.
    EXPECT_EQ(target != nullptr, c.object != 99);
  }
  // Without a world map nothing is known.
  field.world.reset();
  const World::MapObject* target = nullptr;
  EXPECT_EQ(field.attacks.Eligibility(PvpField::DefenderObject, target), R::UnknownColony);
}

// Each row fails one slot check against a valid, unprotected target, so the target checks can't be
// what refuses.
TEST_F(PvpAttackServiceTest, TheSlotChecksRefuseBeforeAnythingIsSpentOrSent) {
  struct Case {
    const char* name;
    std::vector<Fleets::FleetUnitRequest> lines;
    int32_t slot;
    int32_t flux;
    R expected;
    // Success here means the travel service was not the one to refuse: the recorded reason still
    // has its initial value.
    Fleets::FleetTravelResult refusal;
  };
  const Case cases[] = {
      // The drone is refused before travel, though nothing could fly the slot with it either.
      {"a civilian hull other than the hauler",
       {{"Unit_SpyDrone", 1, 1}, {"Unit_Warship", 1, 2}},
       0,
       100,
       R::MissionHullNotAllowed,
       Fleets::FleetTravelResult::Success},
      {"haulers only", {{"Unit_Hauler", 1, 3}}, 0, 100, R::NoCombatCapability, Fleets::FleetTravelResult::Success},
      {"an empty slot", {}, 0, 100, R::CannotTravel, Fleets::FleetTravelResult::SlotEmpty},
      {"a slot outside the slots", {}, 5, 100, R::CannotTravel, Fleets::FleetTravelResult::InvalidSlot},
      {"a slot below the slots", {}, -1, 100, R::CannotTravel, Fleets::FleetTravelResult::InvalidSlot},
      {"nine Flux", {{"Unit_Warship", 1, 2}}, 0, 9, R::NotEnoughFlux, Fleets::FleetTravelResult::Success},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new field per row is needed because the recorded travel refusal is not cleared between
    // orders. With a shared one, SlotEmpty from the third row would still be there in the last.
    PvpField fresh;
    // Units go into slot 0 whatever slot the row asks about. An empty list leaves it empty, which
    // is the SlotEmpty case.
    if (!c.lines.empty()) fresh.Compose(0, c.lines);
    fresh.SetFlux(c.flux);
    // The check runs first and must leave no trace, so the order right after it has to give the
    // same answer.
    EXPECT_EQ(fresh.attacks.CanAttack(c.slot, PvpField::DefenderObject), c.expected);
    EXPECT_EQ(fresh.attacks.TryAttack(c.slot, PvpField::DefenderObject), c.expected);
    EXPECT_EQ(fresh.attacks.LastTravelRefusal(), c.refusal);
    EXPECT_EQ(fresh.flux.Balance(), c.flux);
    EXPECT_FALSE(fresh.Slot(0).Travel.has_value());
    // Asks about slot 0 in every row. Haulers are lawful cargo hulls in an attack although they
    // cannot fight alone, so their row expects false.
    EXPECT_EQ(fresh.attacks.CarriesTheWrongMission(0), c.expected == R::MissionHullNotAllowed);
  }
}

TEST_F(PvpAttackServiceTest, AnAttackCostsExactlyTenFluxAndARefusedDispatchGivesThemBack) {
  field.Compose(0, {{"Unit_Warship", 1, 2}});
  // Exactly the price: together with the nine-Flux row above this fixes the boundary at 10.
  field.SetFlux(10);
  int changed = 0;
  field.attacks.Changed().Subscribe([&changed] { ++changed; });
  ASSERT_EQ(field.attacks.CanAttack(0, PvpField::DefenderObject), R::Success);
  // An ASSERT, because the lines below read a travel leg that a failed order would not have
  // created.
  ASSERT_EQ(field.attacks.TryAttack(0, PvpField::DefenderObject), R::Success);
  EXPECT_EQ(FluxLeft(), 0);
  // One event for both calls together, so the check before the order raised none.
  EXPECT_EQ(changed, 1);
  const Core::FleetSlotSaveData& slot = field.Slot(0);
  EXPECT_EQ(slot.State, Core::FleetSlotState::Outbound);
  ASSERT_TRUE(slot.Travel.has_value());
  EXPECT_EQ(slot.Travel->Kind, Core::TargetKind::Colony);
  EXPECT_EQ(slot.Travel->TargetObjectId, PvpField::DefenderObject);
  EXPECT_EQ(slot.Travel->TargetOwnerId, "player:b");
  // The price on the leg is what a later refund is taken from, so it has to match the Flux that
  // left the balance.
  EXPECT_EQ(slot.Travel->FluxSpent, 10);

  // Cargo put aboard as the Flux is paid makes the dispatch refuse after the spend.
  PvpField refused;
  refused.Compose(1, {{"Unit_Warship", 1, 2}});
  refused.SetFlux(10);
  // The balance is 0 only after the 10 have been taken, which is after the early travel check has
  // passed. When the refund brings it back to 10 the condition is false, so the cargo is loaded
  // once.
  refused.flux.Changed().Subscribe([&refused] {
    if (refused.flux.Balance() == 0) refused.Slot(1).Cargo = Core::FleetCargo{.Metal = 1};
  });
  EXPECT_EQ(refused.attacks.TryAttack(1, PvpField::DefenderObject), R::CannotTravel);
  // This reason can only come from the dispatch itself, since the slot was still unloaded when the
  // early check ran.
  EXPECT_EQ(refused.attacks.LastTravelRefusal(), Fleets::FleetTravelResult::FleetStillLoaded);
  EXPECT_EQ(refused.flux.Balance(), 10);
  EXPECT_FALSE(refused.Slot(1).Travel.has_value());
}

TEST_F(PvpAttackServiceTest, TheAttackerGivesUpItsOwnProtectionsForGoodAndTheTargetKeepsItsOwn) {
  const int64_t now = PvpNoon;
  // All three protections run at the order, so each must be ended by the attack and none merely by
  // time.
  Protect(field.attacker, now + 3'000, now + 500'000, now + 1'000);
  Protect(field.defender, 0, 0, 0);
  Defence::ShieldService& own = *field.attacker.Colony().Shield();
  field.Compose(0, {{"Unit_Warship", 1, 2}});
  ASSERT_EQ(field.attacks.TryAttack(0, PvpField::DefenderObject), R::Success);
  EXPECT_FALSE(own.IsActive(now));
  // The cooldown of 28,800 counts from the break at now, not from now + 3,000 where the shield
  // would have ended.
  EXPECT_EQ(own.CooldownUntil(), now + 28'800);
  EXPECT_FALSE(own.IsNewPlayerProtected(now));
  EXPECT_FALSE(field.attacker.Colony().Recovery()->IsActive(now));
  // For good: nothing comes back later.
  field.clock.Advance(3'600);
  // The protection was set to run until now + 500,000, so at now + 3,600 it would show again if
  // the attack had only paused it.
  EXPECT_FALSE(own.IsNewPlayerProtected(field.clock.Clock().Now()));
}

TEST_F(PvpAttackServiceTest, ArrivalsTurnHomeRefundedOnlyWhenTheTargetIsLostOrRecovering) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and work on the field passed to
    // them. It runs after the fleet has arrived, which shows that the state follows the present
    // world and not one recorded at arrival.
    void (*during)(PvpField&);
    PvpArrivalState state;
    bool sentHome;
  };
  // The shield and recovery rows use the same length, 5,000, so the kind of protection alone makes
  // the difference between a battle and a return.
  const Case cases[] = {
      {"nothing changed", [](PvpField&) {}, PvpArrivalState::ReadyForPvpResolution, false},
      {"a shield raised on the way is fought",
       [](PvpField& f) { Protect(f.defender, f.clock.Clock().Now() + 5'000, 0, 0); },
       PvpArrivalState::ReadyForPvpResolution, false},
      {"recovery begun on the way", [](PvpField& f) { Protect(f.defender, 0, 0, f.clock.Clock().Now() + 5'000); },
       PvpArrivalState::RecoveryProtectedAtArrival, true},
      {"the colony changed hands",
       [](PvpField& f) { f.world->FindObject(PvpField::DefenderObject)->Claim("player:c"); },
       PvpArrivalState::TargetLost, true},
      {"no world map", [](PvpField& f) { f.world.reset(); }, PvpArrivalState::TargetLost, true},
      {"the defender unregistered", [](PvpField& f) { f.registry.Unregister("player:b"); },
       PvpArrivalState::ReadyForPvpResolution, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PvpField f;
    f.SetFlux(50);
    // Slot 2 is used, not the first, so settling has to walk past empty slots to reach it.
    f.Arrive(2, 3);
    c.during(f);
    EXPECT_EQ(f.attacks.StateOf(2), c.state);
    int changed = 0;
    f.attacks.Changed().Subscribe([&changed] { ++changed; });
    f.attacks.Settle();
    // The second settle must find nothing left to do; the balance and the event count below would
    // expose a second refund.
    f.attacks.Settle();
    EXPECT_EQ(f.Slot(2).State, c.sentHome ? Core::FleetSlotState::Returning : Core::FleetSlotState::AtTarget);
    // Refunded once, however often it settles.
    EXPECT_EQ(f.flux.Balance(), c.sentHome ? 50 : 40);
    EXPECT_EQ(changed, c.sentHome ? 1 : 0);
    if (c.sentHome) {
      // The return leg carries no price, so nothing is left on it that could be paid out again.
      EXPECT_EQ(f.Slot(2).Travel->FluxSpent, 0);
    }
  }
}

TEST_F(PvpAttackServiceTest, OnlyAnArrivedColonyLegWithItsTargetOwnerIsAnAttack) {
  field.Arrive(0, 2);
  // Confirms the starting point: each row below changes one thing in a slot that does count as an
  // attack.
  EXPECT_EQ(field.attacks.StateOf(0), PvpArrivalState::ReadyForPvpResolution);
  struct Case {
    const char* name;
    void (*edit)(Core::FleetSlotSaveData&);
  };
  const Case cases[] = {
      {"a creature leg", [](Core::FleetSlotSaveData& s) { s.Travel->Kind = Core::TargetKind::Creature; }},
      {"a debris leg", [](Core::FleetSlotSaveData& s) { s.Travel->Kind = Core::TargetKind::Debris; }},
      {"a saved colony leg without its target owner",
       [](Core::FleetSlotSaveData& s) { s.Travel->TargetOwnerId.reset(); }},
      {"still on the way", [](Core::FleetSlotSaveData& s) { s.State = Core::FleetSlotState::Outbound; }},
      {"no leg", [](Core::FleetSlotSaveData& s) { s.Travel.reset(); }},
  };
  // A copy, not a reference, because every row damages the slot and the next one starts from this
  // state again.
  const Core::FleetSlotSaveData arrived = field.Slot(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field.Slot(0) = arrived;
    c.edit(field.Slot(0));
    const Core::FleetSlotSaveData before = field.Slot(0);
    EXPECT_EQ(field.attacks.StateOf(0), PvpArrivalState::None);
    // With a new owner on the map, a leg wrongly taken for an attack would be a lost target and be
    // sent home. Without this step the settle would prove nothing.
    field.world->FindObject(PvpField::DefenderObject)->Claim("player:c");
    field.attacks.Settle();
    // The colony goes back to its owner so that the next row starts from the same map.
    field.world->FindObject(PvpField::DefenderObject)->Claim("player:b");
    EXPECT_EQ(field.Slot(0).State, before.State);
    EXPECT_EQ(field.Slot(0).Travel.has_value(), before.Travel.has_value());
  }
  // An index outside the slots answers None and does not fail.
  EXPECT_EQ(field.attacks.StateOf(7), PvpArrivalState::None);
}

TEST_F(PvpAttackServiceTest, WhileTheServerDecidesArrivalsWaitButOrdersKeepTheirRules) {
  bool server = true;
  // The hook is asked on each settle and captures the flag by reference, so changing the flag is
  // enough to hand authority back.
  field.attacks.SetRemoteAuthority([&server] { return server; });
  field.Arrive(0, 2);
  field.world->FindObject(PvpField::DefenderObject)->Claim("player:c");
  field.attacks.Settle();
  EXPECT_EQ(field.Slot(0).State, Core::FleetSlotState::AtTarget);
  // The 10 paid for the attack are still out, although the target is lost: 90 and not 100.
  EXPECT_EQ(field.flux.Balance(), 90);
  server = false;
  // The arrival left waiting is picked up as soon as the local rules apply again, and its refund
  // restores the 100.
  field.attacks.Settle();
  EXPECT_EQ(field.Slot(0).State, Core::FleetSlotState::Returning);
  EXPECT_EQ(field.flux.Balance(), 100);
}

TEST_F(PvpAttackServiceTest, EveryCollaboratorIsRequired) {
  PvpField& f = field;
  const auto world = [&f]() -> const World::WorldMap* { return f.world.get(); };
  // Builds the service with one collaborator left out, chosen by number; the same number indexes
  // the names below. The world source is left out as an empty function.
  auto make = [&](int missing) {
    PvpAttackService service(missing == 0 ? nullptr : &f.clock.Clock(), missing == 1 ? nullptr : f.database,
                             missing == 2 ? nullptr : &f.travel, missing == 3 ? nullptr : f.fleets.get(),
                             missing == 4 ? nullptr : &f.flux, missing == 5 ? nullptr : &f.registry,
                             missing == 6 ? nullptr : &f.attacker.Colony(),
                             missing == 7 ? PvpAttackService::WorldSource{} : world);
  };
  const char* names[] = {"clock", "database", "travel", "fleets", "flux", "registry", "attacker", "world"};
  for (int missing = 0; missing < 8; ++missing) {
    try {
      make(missing);
      // Reached only if the constructor accepted the gap, so the failure names the collaborator
      // that was not checked.
      ADD_FAILURE() << names[missing];
    } catch (const Engine::ArgumentNullError& error) {
      EXPECT_EQ(error.ParamName(), names[missing]);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
