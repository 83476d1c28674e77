/*
 * Exercises the travel service against a complete test colony, from dispatch and recall to
 * settling, unloading and extreme times. Tests compose a fleet, give an order, then either move
 * the test clock or pass a settle time directly, and read the slot back. Many expected times
 * follow one sum: distance over the slowest hull's speed plus 180 fixed seconds, with a
 * preparation replacing the fixed part on signal legs. Table-driven tests build a fresh colony per
 * case where an order would otherwise leak into the next one.
 */
#include "fleets/fleet_travel_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "core/world_distance.h"
#include "engine/core/argument_error.h"
#include "fleets/fleet_travel_speed.h"
#include "fleets/fleets_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::FleetSlotState;
using Core::ReturnDisposition;
using Core::TargetKind;
using Core::WorldCoordinate;
using Result = FleetTravelResult;

// The arrival time of a leg that cannot end, which is also where time arithmetic saturates.
constexpr int64_t Never = std::numeric_limits<int64_t>::max();
// From the colony at (100, 100): 24 cells east, and 48.
const WorldCoordinate Near = WorldCoordinate::At(124, 100);
const WorldCoordinate Far = WorldCoordinate::At(148, 100);

// The fixture is built anew for each test, so slots, wallet and clock start from the same point
// and changes counts the events of one test.
class FleetTravelServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    colony.travel->Changed().Subscribe([this] { ++changes; });
  }
  int64_t Now() { return colony.clock.Clock().Now(); }
  // Dereferences without a check, so the index must name an existing slot.
  Core::FleetSlotSaveData& Slot(int32_t index) { return *colony.fleets->Slot(index); }

  FleetColony colony;
  int32_t changes = 0;
};

// Each case breaks one or more conditions and expects the first refusal in the service's order.
// Arranging through a plain function pointer keeps the cases free of captured state.
TEST_F(FleetTravelServiceTest, DispatchRefusalsComeInCheckOrder) {
  struct Case {
    const char* name;
    int32_t slot;
    void (*arrange)(FleetColony&);
    WorldCoordinate target;
    Result expected;
  };
  const std::vector<Case> cases = {
      {"no slot", 5, [](FleetColony&) {}, Near, Result::InvalidSlot},
      {"empty", 0, [](FleetColony&) {}, Near, Result::SlotEmpty},
      {"a captain and no units", 0,
       [](FleetColony& c) { ASSERT_EQ(c.fleets->TryAssignCaptain(0, "CAP_A"), FleetAllocationResult::Success); }, Near,
       Result::SlotEmpty},
      {"unloading without units", 0,
       [](FleetColony& c) {
         // State and cargo are written directly, giving an Unloading slot without entries; it must
         // report its load and not an empty slot.
         c.fleets->Slot(0)->State = FleetSlotState::Unloading;
         c.fleets->Slot(0)->Cargo = Core::FleetCargo{3, 0, 0, 0};
       },
       Near, Result::FleetStillLoaded},
      {"already out", 0,
       [](FleetColony& c) {
         // Units are composed first, since a slot without entries would be refused as empty before
         // its state was looked at.
         c.Compose(0, "Unit_Raider", 2);
         c.fleets->Slot(0)->State = FleetSlotState::AtTarget;
       },
       Near, Result::AlreadyTravelling},
      {"cargo aboard at home", 0,
       [](FleetColony& c) {
         c.Compose(0, "Unit_Raider", 2);
         // The state stays Allocated here, so the refusal can come from the cargo test alone.
         c.fleets->Slot(0)->Cargo = Core::FleetCargo{0, 1, 0, 0};
       },
       Near, Result::FleetStillLoaded},
      {"no colony comes before the target", 0,
       [](FleetColony& c) {
         c.Compose(0, "Unit_Raider", 2);
         // The target of this case is invalid as well, so the expected result shows which of the
         // two is tested first.
         c.colony = WorldCoordinate::Invalid();
       },
       WorldCoordinate::Invalid(), Result::NoPlayerColony},
      {"no target", 0, [](FleetColony& c) { c.Compose(0, "Unit_Raider", 2); }, WorldCoordinate::Invalid(),
       Result::InvalidTarget},
      {"the colony's own cell", 0, [](FleetColony& c) { c.Compose(0, "Unit_Raider", 2); },
       WorldCoordinate::At(100, 100), Result::TargetIsOrigin},
      {"robots only", 0, [](FleetColony& c) { c.Compose(0, "Unit_Robot", 5); }, Near, Result::NoPropulsiveHull},
      {"hulls without speed", 0, [](FleetColony& c) { c.Compose(0, "Unit_Anchor", 5); }, Near,
       Result::NoPropulsiveHull},
      {"a march that never ends", 0, [](FleetColony& c) { c.Compose(0, "Unit_Drifter", 1); }, Near,
       Result::NoPropulsiveHull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FleetColony fresh;
    c.arrange(fresh);
    // Slot 0 is the one compared even for the case that orders slot 5, where it shows that a bad
    // index does not touch another slot.
    const Core::FleetSlotSaveData before = fresh.fleets->Slot(0) ? *fresh.fleets->Slot(0) : Core::FleetSlotSaveData{};
    EXPECT_EQ(fresh.travel->CanDispatch(c.slot, c.target), c.expected);
    EXPECT_EQ(fresh.travel->TryDispatch(c.slot, c.target), c.expected);
    // Mission id 7 passes the exploration's own id test, so the refusal has to come from the
    // shared checks.
    EXPECT_EQ(fresh.travel->TryDispatchExploration(c.slot, c.target, 7, false), c.expected);
    EXPECT_EQ(fresh.fleets->Slot(0)->State, before.State);
    // A refused order must leave no leg behind, or a later settle would move a fleet that never
    // left.
    EXPECT_FALSE(fresh.fleets->Slot(0)->Travel);
  }
}

TEST_F(FleetTravelServiceTest, ADispatchFliesOutAndASecondIsRefused) {
  colony.Compose(1, "Unit_Raider", 3);
  // The fleet could fly, so the refusal is due to mission id 0 alone; the dispatch right after it
  // shows that the slot was left ready.
  EXPECT_EQ(colony.travel->TryDispatchExploration(1, Near, 0, false), Result::InvalidTarget);
  ASSERT_EQ(colony.travel->TryDispatch(1, Near, TargetKind::Creature, 77), Result::Success);
  const Core::FleetTravelSaveData& leg = *Slot(1).Travel;
  EXPECT_EQ(Slot(1).State, FleetSlotState::Outbound);
  // Legs run between cell centres, so column 100 becomes 100.5 and column 124 becomes 124.5.
  EXPECT_DOUBLE_EQ(leg.OriginX, 100.5);
  EXPECT_DOUBLE_EQ(leg.DestinationX, 124.5);
  EXPECT_EQ(leg.TargetPacked, Near.PackedIndex());
  EXPECT_EQ(leg.Kind, TargetKind::Creature);
  EXPECT_EQ(leg.TargetObjectId, 77);
  // -1 marks a leg without a preparation, which turning around relies on to tell it from a signal
  // leg.
  EXPECT_EQ(leg.ExplorationPreparationSeconds, -1);
  EXPECT_EQ(leg.StartedAt, Now());
  // 24 cells at 24 a minute, and the 3 fixed minutes.
  EXPECT_EQ(leg.ArrivesAt, Now() + 240);
  EXPECT_EQ(leg.Disposition, ReturnDisposition::PreserveAllocation);
  // One event for the accepted dispatch and none for the exploration refused before it.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(colony.travel->TryDispatch(1, Far), Result::AlreadyTravelling);
  // A plain cell takes no object.
  colony.Compose(2, "Unit_Raider", 1);
  ASSERT_EQ(colony.travel->TryDispatch(2, Near, TargetKind::CoordinateOnly, 77), Result::Success);
  EXPECT_EQ(Slot(2).Travel->TargetObjectId, 0);
}

// For 24 cells a raider at 24 a minute needs 60 + 180 = 240 s and a guardian at 12 a minute needs
// 120 + 180 = 300 s. Both orders of the mixed fleet are listed so that neither the first nor the
// last entry can decide the pace.
TEST_F(FleetTravelServiceTest, TheSlowestPropulsiveHullSetsThePaceAndRobotsDoNot) {
  struct Case {
    const char* name;
    std::vector<FleetUnitRequest> fleet;
    int64_t seconds;
  };
  const std::vector<Case> cases = {
      {"raiders", {{"Unit_Raider", 1, 3}}, 240},
      {"raiders and guardians", {{"Unit_Raider", 1, 3}, {"Unit_Guardian", 1, 1}}, 300},
      {"guardians and raiders", {{"Unit_Guardian", 1, 1}, {"Unit_Raider", 1, 3}}, 300},
      {"with robots and a hull without speed",
       {{"Unit_Robot", 1, 9}, {"Unit_Raider", 1, 3}, {"Unit_Anchor", 1, 1}, {"Unit_Guardian", 1, 1}},
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FleetColony fresh;
    // The units must be in stock before the composition can draw on them.
    for (const FleetUnitRequest& line : c.fleet) fresh.units->AddReady(line.UnitId, line.Tier, line.Count);
    ASSERT_EQ(fresh.fleets->TrySetComposition(0, c.fleet), FleetAllocationResult::Success);
    ASSERT_EQ(fresh.travel->TryDispatch(0, Near), Result::Success);
    EXPECT_EQ(fresh.fleets->Slot(0)->Travel->ArrivesAt - FleetStart, c.seconds);
  }
}

TEST_F(FleetTravelServiceTest, FrontierSpeedDoesNotReachTheSpecterAndItsShareStaysAtZeroOrAbove) {
  using Core::ModifierOperation;
  using Core::ModifierTarget;
  using Core::ProductionModifier;
  // Two penalties hold the colony's share at 0; the frontier's +1.5 is taken out of the Specter's
  // share again, which must stay at 0, not fall to -1.5 and stop the hull.
  colony.Modifiers().Add(
      ProductionModifier::Permanent("penalty:a", 0, ModifierTarget::UnitSpeed, "", ModifierOperation::Additive));
  colony.Modifiers().Add(
      ProductionModifier::Permanent("penalty:b", 0, ModifierTarget::UnitSpeed, "", ModifierOperation::Additive));
  // A multiplier of 2.5 is a share of +1.5. Together with the two penalties of -1 the sum is -0.5,
  // which is held at 0.
  colony.Modifiers().Add(ProductionModifier::Permanent("alliance:frontier:boost", 2.5, ModifierTarget::UnitSpeed, "",
                                                       ModifierOperation::Additive));
  // Runs both entry orders, so handling the Specter's share must not affect the raider that comes
  // before or after it.
  for (bool specterFirst : {true, false}) {
    SCOPED_TRACE(specterFirst ? "Specter first" : "Specter last");
    // This slot is built by hand and belongs to no fleet, which is enough for the speed
    // calculation.
    Core::FleetSlotSaveData slot;
    slot.Entries.resize(2);
    slot.Entries[specterFirst ? 0 : 1].UnitId = "Unit_Specter";
    slot.Entries[specterFirst ? 1 : 0].UnitId = "Unit_Raider";
    for (Core::FleetUnitEntry& entry : slot.Entries) entry.HealthyCount = 1;
    // With both shares at 0 the Specter flies at its base 10 and the raider at its base 20, so the
    // slower 10 is the fleet's speed.
    EXPECT_DOUBLE_EQ(FleetTravelSpeed::EffectiveOf(&slot, &colony.data.Database(), &colony.Modifiers(), Now(), 0), 10);
  }
  // Without the penalties the raider takes the frontier's share and the Specter does not.
  colony.Modifiers().RemoveBySource("penalty:a");
  colony.Modifiers().RemoveBySource("penalty:b");
  // Adds a share of 0.2 that is not the frontier's, so the Specter must keep this one while losing
  // the other.
  colony.Modifiers().Add(ProductionModifier::Permanent("research:engines", 1.2, ModifierTarget::UnitSpeed, "",
                                                       ModifierOperation::Additive));
  Core::FleetSlotSaveData specter;
  specter.Entries.resize(1);
  specter.Entries[0].UnitId = "Unit_Specter";
  specter.Entries[0].HealthyCount = 1;
  // 10 * (1 + 0.2 + 0.1) = 13: the research share and the mission bonus count, the frontier's 1.5
  // does not.
  EXPECT_NEAR(FleetTravelSpeed::EffectiveOf(&specter, &colony.data.Database(), &colony.Modifiers(), Now(), 0.1), 13,
              1e-5);
  specter.Entries[0].UnitId = "Unit_Raider";
  // The 1.7 is the research 0.2 plus the frontier's 1.5. The tolerance allows for shares that are
  // not exact in binary.
  EXPECT_NEAR(FleetTravelSpeed::EffectiveOf(&specter, &colony.data.Database(), &colony.Modifiers(), Now(), 0.1),
              20 * (1 + 1.7 + 0.1), 1e-4);
}

TEST_F(FleetTravelServiceTest, MissionBonusesByKindAndDirection) {
  using Core::ModifierTarget;
  struct Share {
    ModifierTarget target;
    float multiplier;
  };
  // Each multiplier stands for itself minus 1, giving shares of 0.1, 0.2, 0.4 and 0.8. As they all
  // differ, a sum shows which ones were used.
  for (Share share : {Share{ModifierTarget::SalvageTravelSpeed, 1.1f}, Share{ModifierTarget::GatherTravelSpeed, 1.2f},
                      Share{ModifierTarget::RallyTravelSpeed, 1.4f}, Share{ModifierTarget::ReturnSpeed, 1.8f}})
    colony.Modifiers().Add(Core::ProductionModifier::Permanent("test", share.multiplier, share.target, "",
                                                               Core::ModifierOperation::Additive));
  struct Case {
    TargetKind kind;
    bool returning;
    bool rally;
    double bonus;
  };
  // A returning gatherer gets 0.2 + 0.8 = 1.0. A rally gets 0.4 on the way out but 0.8 on the way
  // back, so its own share is dropped once it returns, and a creature hunt gets none of the four.
  for (const Case& c : {Case{TargetKind::Creature, false, false, 0}, Case{TargetKind::Debris, false, false, 0.1},
                        Case{TargetKind::WorldResource, true, false, 1.0}, Case{TargetKind::Colony, false, true, 0.4},
                        Case{TargetKind::Colony, true, true, 0.8}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_NEAR(FleetTravelSpeed::MissionBonus(&colony.Modifiers(), Now(), c.kind, c.returning, c.rally), c.bonus,
                1e-6);
  }
}

TEST_F(FleetTravelServiceTest, ARecallIsPaidOnceAndOnlyWhenItTurns) {
  colony.Compose(0, "Unit_Raider", 3);
  ASSERT_EQ(colony.travel->TryDispatch(0, Near), Result::Success);
  // Clears the starting balance, so the grant leaves exactly 49, one short of the price.
  colony.wallet.LoadFrom(nullptr);
  colony.wallet.Grant(49);
  EXPECT_EQ(colony.travel->TryRecall(0), Result::InsufficientDiamond);
  EXPECT_EQ(colony.wallet.Balance(), 49);
  // A recall that cannot be paid must leave the fleet on its way out.
  EXPECT_EQ(Slot(0).State, FleetSlotState::Outbound);
  // 49 + 51 = 100, enough for two recalls, so a second charge would show in the balance.
  colony.wallet.Grant(51);
  EXPECT_EQ(colony.travel->TryRecall(0), Result::Success);
  EXPECT_EQ(colony.wallet.Balance(), 50);
  EXPECT_EQ(Slot(0).State, FleetSlotState::Returning);
  // The fleet is already Returning, and that is found before the wallet is asked, so 50 remains.
  EXPECT_EQ(colony.travel->TryRecall(0), Result::NotTravelling);
  EXPECT_EQ(colony.wallet.Balance(), 50);
  EXPECT_EQ(colony.travel->TryRecall(-1), Result::InvalidSlot);
  EXPECT_EQ(colony.wallet.Balance(), 50);
}

TEST_F(FleetTravelServiceTest, ARecallThatCannotTurnAfterPaymentIsRefunded) {
  colony.Compose(0, "Unit_Raider", 3);
  ASSERT_EQ(colony.travel->TryDispatch(0, Near), Result::Success);
  // The colony is lost in the moment the payment lands.
  colony.wallet.Changed().Subscribe([this] { colony.colony = WorldCoordinate::Invalid(); });
  // The first check passes and 50 is spent. The wallet's event then removes the colony, so the
  // turn itself is refused.
  EXPECT_EQ(colony.travel->TryRecall(0), Result::NoPlayerColony);
  // The wallet starts with 100, so a full balance proves that the refund matched the price.
  EXPECT_EQ(colony.wallet.Balance(), 100);
  // The failed turn must not have replaced the outbound leg or its state.
  EXPECT_EQ(Slot(0).State, FleetSlotState::Outbound);
}

TEST_F(FleetTravelServiceTest, TurningAroundAtTheStartTakesTheFixedMinutesOrTheSignalsPreparation) {
  colony.Compose(0, "Unit_Raider", 3);
  ASSERT_EQ(colony.travel->TryDispatch(0, Far), Result::Success);
  // No time has passed since the dispatch, so the fleet is still at the colony and the leg home
  // has no distance.
  ASSERT_EQ(colony.travel->TurnAround(0, Now(), ReturnDisposition::PreserveAllocation), Result::Success);
  // Zero distance leaves just the 180 fixed seconds.
  EXPECT_EQ(Slot(0).Travel->ArrivesAt, Now() + 180);
  // The way home still names the cell the fleet was sent to, not the colony it flies to.
  EXPECT_EQ(Slot(0).Travel->TargetPacked, Far.PackedIndex());

  for (bool combat : {false, true}) {
    SCOPED_TRACE(combat ? "combat" : "other");
    FleetColony fresh;
    fresh.Compose(3, "Unit_Raider", 3);
    ASSERT_EQ(fresh.travel->TryDispatchExploration(3, Far, 12, combat), Result::Success);
    // Copied, because turning around below replaces the leg in the slot.
    const Core::FleetTravelSaveData out = *fresh.fleets->Slot(3)->Travel;
    const int32_t preparation = combat ? 20 : 10;
    EXPECT_EQ(out.Kind, TargetKind::ExplorationSignal);
    EXPECT_EQ(out.TargetObjectId, 12);
    EXPECT_EQ(out.ExplorationPreparationSeconds, preparation);
    // 48 cells at 24 a minute without the fixed minutes, after the preparation.
    EXPECT_EQ(out.ArrivesAt, FleetStart + 120 + preparation);
    // The fleet waits at the colony while it prepares.
    EXPECT_DOUBLE_EQ(fresh.travel->PositionOf(3, FleetStart + preparation).X(), 100.5);
    // 60 s after the preparation at 24 cells a minute puts the fleet 24 cells out, at 124.5.
    EXPECT_DOUBLE_EQ(fresh.travel->PositionOf(3, FleetStart + preparation + 60).X(), 124.5);
    // Turned at the start, the signal leg has no distance to fly and repeats its preparation in
    // place of the fixed 180 s.
    ASSERT_EQ(fresh.travel->TurnAround(3, FleetStart, ReturnDisposition::DepositMissionOutcome), Result::Success);
    EXPECT_EQ(fresh.fleets->Slot(3)->Travel->ArrivesAt, FleetStart + preparation);
    // The disposition comes from the call and does not keep the value of the outbound leg.
    EXPECT_EQ(fresh.fleets->Slot(3)->Travel->Disposition, ReturnDisposition::DepositMissionOutcome);
  }
}

// Uses guardians, whose lower speed gives a leg of 240 + 180 = 420 s with a whole number of
// seconds at its middle.
TEST_F(FleetTravelServiceTest, TurningAroundHalfwayReturnsFromTheMidpoint) {
  colony.Compose(0, "Unit_Guardian", 2);
  ASSERT_EQ(colony.travel->TryDispatch(0, Far), Result::Success);
  // 48 cells at 12 a minute and 3 minutes: 420 s; halfway the fleet is 24 cells out.
  const int64_t halfway = FleetStart + 210;
  // Half of the full 420 s means half of the distance, so on a plain leg the fixed time is spread
  // over the flight and not spent waiting at the colony.
  EXPECT_DOUBLE_EQ(colony.travel->PositionOf(0, halfway).X(), 124.5);
  EXPECT_EQ(colony.travel->RemainingSeconds(0, halfway), 210);
  // Sending home goes through the same turn as a recall but takes no payment.
  ASSERT_EQ(colony.travel->SendHomeAt(0, halfway, ReturnDisposition::PreserveAllocation), Result::Success);
  const Core::FleetTravelSaveData& back = *Slot(0).Travel;
  EXPECT_DOUBLE_EQ(back.OriginX, 124.5);
  EXPECT_DOUBLE_EQ(back.DestinationX, 100.5);
  // From the midpoint 24 cells remain: 120 s at 12 a minute plus the fixed 180 s.
  EXPECT_EQ(back.ArrivesAt, halfway + 300);
  // A leg home cannot be turned again, even at the very moment it began.
  EXPECT_EQ(colony.travel->SendHomeAt(0, halfway, ReturnDisposition::PreserveAllocation), Result::NotTravelling);
}

TEST_F(FleetTravelServiceTest, SettlingArrivesAndComesHomeAtOnceWhenTheTimeHasPassed) {
  colony.Compose(0, "Unit_Raider", 3);
  ASSERT_TRUE(colony.fleets->TryAssignCaptain(0, "CAP_A") == FleetAllocationResult::Success);
  ASSERT_EQ(colony.travel->TryDispatch(0, Near), Result::Success);
  // Drops the event of the dispatch, so the counts below belong to settling.
  changes = 0;
  // One second before the arrival at 240 nothing may change and no event may be raised.
  colony.travel->SettleUpTo(FleetStart + 239);
  EXPECT_EQ(Slot(0).State, FleetSlotState::Outbound);
  EXPECT_EQ(changes, 0);
  colony.clock.Advance(10'000);
  colony.travel->Settle();
  EXPECT_EQ(Slot(0).State, FleetSlotState::AtTarget);
  // The leg stays in the slot at the target, because the way home takes its target and kind from
  // it.
  EXPECT_TRUE(Slot(0).Travel);
  EXPECT_EQ(changes, 1);
  // A settle with nothing left to do must stay silent.
  colony.travel->Settle();
  EXPECT_EQ(changes, 1);
  // A return begun in the past may come home within the same settle.
  ASSERT_EQ(colony.travel->SendHomeAt(0, FleetStart + 240, ReturnDisposition::PreserveAllocation), Result::Success);
  // The return began at second 240 from the target and takes another 240 s, so it ended at 480
  // while the clock stands at 10,000.
  colony.travel->Settle();
  EXPECT_EQ(Slot(0).State, FleetSlotState::Allocated);
  EXPECT_FALSE(Slot(0).Travel);
  // Preserving the allocation keeps the captain and the three raiders together, ready for the next
  // order.
  EXPECT_EQ(Slot(0).AssignedCaptainId, "CAP_A");
  EXPECT_EQ(Slot(0).Entries[0].HealthyCount, 3);
  EXPECT_DOUBLE_EQ(colony.travel->PositionOf(0, Now()).X(), 100.5);
  EXPECT_EQ(colony.travel->RemainingSeconds(0, Now()), 0);
  // A slot without a fleet is placed at the origin, not at the colony.
  EXPECT_EQ(colony.travel->PositionOf(4, Now()).X(), 0);
}

// Follows a mission fleet from arrival to unloading. Running it with and without cargo separates
// what the hold decides, which is the slot's final state, from what happens either way.
TEST_F(FleetTravelServiceTest, AMissionsFleetDepositsItsUnitsAndKeepsItsCargoForUnloading) {
  for (bool cargo : {false, true}) {
    SCOPED_TRACE(cargo ? "with cargo" : "without");
    FleetColony fresh;
    fresh.Compose(2, "Unit_Raider", 5);
    ASSERT_EQ(fresh.fleets->TryAssignCaptain(2, "CAP_B"), FleetAllocationResult::Success);
    ASSERT_EQ(fresh.travel->TryDispatch(2, Near), Result::Success);
    // 240 s is exactly the length of this march, so the fleet is at its target when it settles.
    fresh.clock.Advance(240);
    fresh.travel->Settle();
    Core::FleetSlotSaveData& slot = *fresh.fleets->Slot(2);
    // Stands in for a battle's outcome: of five raiders three are healthy, one is damaged and one
    // is lost.
    slot.Entries[0].HealthyCount = 3;
    slot.Entries[0].DamagedCount = 1;
    if (cargo) slot.Cargo = Core::FleetCargo{400, 0, 0, 0};
    ASSERT_EQ(fresh.travel->SendHomeAt(2, fresh.clock.Clock().Now(), ReturnDisposition::DepositMissionOutcome),
              Result::Success);
    std::vector<int64_t> returned;
    // The event has to come while units and captain are still in the slot; Unload clears both
    // straight after it.
    fresh.travel->MissionReturned().Subscribe([&](int32_t index, Core::FleetSlotSaveData& home, int64_t at) {
      EXPECT_EQ(index, 2);
      EXPECT_EQ(home.Entries.size(), 1u);  // the units are still aboard
      EXPECT_EQ(home.AssignedCaptainId, "CAP_B");
      returned.push_back(at);
    });
    // Read before the settle, which removes the leg.
    const int64_t arrives = slot.Travel->ArrivesAt;
    // Goes well past the arrival, so the comparison below fails if the event carries the time of
    // the settle instead.
    fresh.clock.Advance(3'600);
    fresh.travel->Settle();
    EXPECT_EQ(returned, std::vector<int64_t>{arrives});
    // The 400 in the hold keeps the slot occupied until it is unloaded.
    EXPECT_EQ(slot.State, cargo ? FleetSlotState::Unloading : FleetSlotState::Empty);
    EXPECT_TRUE(slot.Entries.empty());
    EXPECT_FALSE(slot.AssignedCaptainId);
    EXPECT_FALSE(slot.Travel);
    // Unloading the units must neither empty nor create a hold.
    EXPECT_EQ(slot.Cargo.has_value(), cargo);
    // The three healthy and the one damaged raider reach separate stocks, and the lost one does
    // not come back.
    EXPECT_EQ(fresh.units->ReadyOf("Unit_Raider", 1), 3);
    EXPECT_EQ(fresh.units->DamagedOf("Unit_Raider", 1), 1);
    // Clearing the captain in the slot is enough for the allocations to count him as free.
    EXPECT_TRUE(fresh.allocations.IsFree("CAP_B"));
  }
}

TEST_F(FleetTravelServiceTest, SignalLegsSettleOnlyWhereTheExplorationAllows) {
  struct Case {
    const char* name;
    bool coordinator;
    bool serverOwns;
    bool boundary;
    bool arrives;
  };
  // The last case sets the boundary as well, to show that it does not override the server's claim.
  for (const Case& c : {Case{"no coordinator", false, false, false, true},
                        Case{"a coordinator, ordinary settle", true, false, false, false},
                        Case{"a coordinator, exploration boundary", true, false, true, true},
                        Case{"the server runs the exploration", false, true, true, false}}) {
    SCOPED_TRACE(c.name);
    FleetColony fresh;
    fresh.Compose(0, "Unit_Raider", 1);
    fresh.Compose(1, "Unit_Raider", 1);
    ASSERT_EQ(fresh.travel->TryDispatchExploration(0, Near, 4, false), Result::Success);
    // A plain leg beside the signal leg serves as a control: it must arrive in every case, so
    // skipping one slot must not end the pass.
    ASSERT_EQ(fresh.travel->TryDispatch(1, Near), Result::Success);
    fresh.travel->SetExplorationHasEventCoordinator(c.coordinator);
    // The hook refers to the current case, which outlives the colony built in this round.
    fresh.travel->SetServerOwnsExploration([&c] { return c.serverOwns; });
    // An hour is far beyond both arrivals, so a slot still Outbound was held back by the rules and
    // not by its time.
    fresh.travel->SettleTravelUpTo(FleetStart + 3'600, c.boundary);
    EXPECT_EQ(fresh.fleets->Slot(0)->State, c.arrives ? FleetSlotState::AtTarget : FleetSlotState::Outbound);
    EXPECT_EQ(fresh.fleets->Slot(1)->State, FleetSlotState::AtTarget);
  }
}

TEST_F(FleetTravelServiceTest, ALegThatNeverEndsSaturatesInsteadOfWrapping) {
  // A battle left only robots aboard, away from the colony: the way home can never end.
  for (bool signal : {false, true}) {
    SCOPED_TRACE(signal ? "a signal leg" : "a plain leg");
    FleetColony fresh;
    fresh.Compose(0, "Unit_Raider", 1);
    ASSERT_EQ(signal ? fresh.travel->TryDispatchExploration(0, Far, 3, true) : fresh.travel->TryDispatch(0, Far),
              Result::Success);
    // Both kinds of leg are under way after 80 s: the signal leg is 60 s past its preparation and
    // 24 cells out, the plain one has flown 80 of its 300 s.
    fresh.clock.Advance(80);
    const int64_t now = fresh.clock.Clock().Now();
    // Exchanging the unit in place leaves a fleet with no hull that can fly, a state that
    // dispatching would have refused.
    fresh.fleets->Slot(0)->Entries[0].UnitId = "Unit_Robot";
    // Turning around does not ask for a working hull, so the order succeeds and yields a leg
    // without an end.
    ASSERT_EQ(fresh.travel->SendHomeAt(0, now, ReturnDisposition::PreserveAllocation), Result::Success);
    // Holds for the signal leg too, where the preparation is shifted in after the arrival has
    // saturated.
    EXPECT_EQ(fresh.fleets->Slot(0)->Travel->ArrivesAt, Never);
    // The latest moment before the saturated arrival must still leave the fleet on its way.
    fresh.travel->SettleUpTo(Never - 1);
    EXPECT_EQ(fresh.fleets->Slot(0)->State, FleetSlotState::Returning);
    EXPECT_EQ(fresh.travel->RemainingSeconds(0, now), Never - now);
    // The true difference does not fit into int64, so the result stops at the largest value and
    // does not turn negative.
    EXPECT_EQ(fresh.travel->RemainingSeconds(0, std::numeric_limits<int64_t>::min()), Never);
    // Interpolating over a span this long must still give a usable coordinate.
    EXPECT_TRUE(std::isfinite(fresh.travel->PositionOf(0, Never).X()));
    EXPECT_EQ(fresh.travel->TravelSecondsFor(0, 10, TargetKind::CoordinateOnly, false, false),
              Core::WorldDistance::Unreachable);
  }
  // A slot that does not exist gets the same answer as a fleet that cannot fly.
  EXPECT_EQ(colony.travel->TravelSecondsFor(9, 10, TargetKind::CoordinateOnly, false, false),
            Core::WorldDistance::Unreachable);
  // A leg begun at the last second ends there, not before its start.
  colony.Compose(1, "Unit_Raider", 1);
  // Just 5 s remain before the largest time, while the march needs 240, so adding them would
  // overflow.
  colony.clock.SetNow(Never - 5);
  ASSERT_EQ(colony.travel->TryDispatch(1, Near), Result::Success);
  EXPECT_EQ(Slot(1).Travel->ArrivesAt, Never);
}

// Arguments are supplied one after another in the order of the checks, so each step moves the
// report on to the next missing name.
TEST_F(FleetTravelServiceTest, MissingCollaboratorsAreNamedInOrder) {
  auto name = [](auto make) -> std::string {
    try {
      make();
    } catch (const Engine::ArgumentNullError& error) {
      return error.ParamName();
    }
    // Reached when the constructor accepts its arguments, which the last expectation uses as its
    // sign of success.
    return "";
  };
  const Core::GameClock* clock = &colony.clock.Clock();
  const Core::GameDatabase* database = &colony.data.Database();
  FleetAllocationService* fleets = colony.fleets.get();
  Economy::ModifierService* modifiers = &colony.Modifiers();
  Economy::UnitProductionService* units = colony.units.get();
  auto cell = [] { return WorldCoordinate(); };
  // This source returns no map and is still accepted, because the constructor tests that the
  // function is set and does not call it.
  auto map = []() -> const World::WorldMap* { return nullptr; };
  // Everything is missing here, so this fixes units as the first name reported.
  EXPECT_EQ(name([&] { FleetTravelService(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {}, {}); }), "units");
  EXPECT_EQ(name([&] { FleetTravelService(nullptr, nullptr, nullptr, nullptr, units, nullptr, {}, {}); }), "clock");
  EXPECT_EQ(name([&] { FleetTravelService(clock, nullptr, nullptr, nullptr, units, nullptr, {}, {}); }), "database");
  EXPECT_EQ(name([&] { FleetTravelService(clock, database, nullptr, nullptr, units, nullptr, {}, {}); }), "fleets");
  EXPECT_EQ(name([&] { FleetTravelService(clock, database, fleets, nullptr, units, nullptr, {}, {}); }), "modifiers");
  EXPECT_EQ(name([&] { FleetTravelService(clock, database, fleets, modifiers, units, nullptr, {}, {}); }), "diamond");
  EXPECT_EQ(name([&] { FleetTravelService(clock, database, fleets, modifiers, units, &colony.wallet, {}, {}); }),
            "playerColony");
  EXPECT_EQ(name([&] { FleetTravelService(clock, database, fleets, modifiers, units, &colony.wallet, cell, {}); }),
            "world");
  EXPECT_EQ(name([&] { FleetTravelService(clock, database, fleets, modifiers, units, &colony.wallet, cell, map); }),
            "");
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
