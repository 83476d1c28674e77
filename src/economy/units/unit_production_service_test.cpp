/*
 * Drives the production service through its public calls and checks what they leave in the lanes,
 * the stock, the metal balance and the log. A typical test puts up producers, starts a job or
 * loads saved rows, moves the clock and calls Settle, the step that brings lanes up to the clock's
 * time. Lane references are taken once and read again later, because the service changes its lanes
 * in place. Expected times come from ProductionTime and expected commitments from
 * EnergyCommitmentTables, so these tests check the quantity, batch and tier the service passes on,
 * not the curves and tables themselves.
 */
#include "economy/units/unit_production_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/production_modifier.h"
#include "economy/energy/energy_commitment_tables.h"
#include "economy/units/production_time.h"
#include "economy/units/unit_production_test_support.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ProductionLaneKind;
using Core::ProductionLaneSaveData;
using Core::ProductionLaneState;
using Result = UnitProductionResult;

// A lane id is made of the producing building, the unit group and the kind of work, joined by
// colons. The same string finds the lane, keys its row in a save and names its job to the energy
// grid, so a changed spelling breaks lookups, saved rows and energy jobs alike.
constexpr const char* RaiderLane = "SpaceShipyard:Raider:Production";
constexpr const char* RaiderRepair = "SpaceShipyard:Raider:Repair";
constexpr const char* RobotLane = "RobotFoundry:Robot:Production";
constexpr const char* HaulerLane = "CivilianShipyard:Civilian:Production";

// Inherits LaneColony as protected, so test bodies use its clock, inventory and helpers directly.
// The plain values t10 and vip can be changed in the middle of a test, and the service's next
// answer follows them.
class UnitProductionTest : public ::testing::Test, protected LaneColony {
 protected:
  UnitProductionService& Service() { return *service; }
  // Takes a share, not a factor: 0.25 is stored as 1.25. The modifier is additive and never
  // expires, so moving the clock does not remove it. Without a scope it is not tied to a unit
  // family or ship class.
  void AddSpeed(Core::ModifierTarget target, float share, Core::ModifierScope scope = Core::ModifierScope::None()) {
    production.ModifierService().Add(Core::ProductionModifier("test", 1.0f + share, Core::ProductionModifier::Never,
                                                              target, "", Core::ModifierOperation::Additive, scope, 0));
  }
};

// Callers rely on the parameter name in the error, so the order of the null checks matters as well
// as their presence.
TEST_F(UnitProductionTest, ConstructionNamesTheFirstMissingCollaborator) {
  const Core::GameClock* c = &clock.Clock();
  const Core::GameDatabase* d = &data.Database();
  struct Case {
    const Core::GameClock* clock;
    const Core::GameDatabase* database;
    ResourceInventory* inventory;
    const BuildingManager* buildings;
    const char* name;
  };
  // The first row lacks all four and must name the clock; the second lacks three and must name the
  // database. The last two rows lack one each, which shows that inventory and buildings are both
  // checked in their own right.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "clock"},
      {c, nullptr, nullptr, nullptr, "database"},
      {c, d, nullptr, &manager, "inventory"},
      {c, d, &inventory, nullptr, "buildings"},
  };
  for (const Case& k : cases) {
    try {
      UnitProductionService built(k.clock, k.database, k.inventory, k.buildings);
      // Reached when the constructor accepted a null. Without this line such a case would pass
      // silently, since the expectation below runs only in the handler.
      ADD_FAILURE() << k.name << " was not required";
    } catch (const Engine::ArgumentNullError& error) {
      EXPECT_EQ(error.ParamName(), k.name);
    }
  }
  // Modifiers and the tier ten hook are left to their defaults here, which proves that they are
  // optional.
  EXPECT_NO_THROW(UnitProductionService(c, d, &inventory, &manager));
}

// The order is part of the contract: snapshots and energy jobs are written in lane order, and the
// tests below index into it.
TEST_F(UnitProductionTest, TenLanesInTheirOrderAndEachUnitsLane) {
  const char* expected[] = {
      "SpaceShipyard:Raider:Production",  "SpaceShipyard:Guardian:Production",    "SpaceShipyard:Warship:Production",
      "RobotFoundry:Robot:Production",    "CivilianShipyard:Civilian:Production", "SpaceShipyard:Raider:Repair",
      "SpaceShipyard:Guardian:Repair",    "SpaceShipyard:Warship:Repair",         "RobotFoundry:Robot:Repair",
      "CivilianShipyard:Civilian:Repair",
  };
  ASSERT_EQ(Service().Lanes().size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    const ProductionLane& lane = Service().Lanes()[i];
    EXPECT_EQ(lane.LaneId(), expected[i]);
    // The five production lanes come first and the five repair lanes follow in the same group
    // order, so the repair lane of production lane i stands at i + 5.
    EXPECT_EQ(lane.Kind(), i < 5 ? ProductionLaneKind::Production : ProductionLaneKind::Repair);
    EXPECT_TRUE(lane.IsEmpty());
    EXPECT_EQ(lane.Tier(), 1);
  }
  EXPECT_EQ(Service().LaneFor("Unit_Robot", ProductionLaneKind::Repair)->LaneId(), "RobotFoundry:Robot:Repair");
  EXPECT_EQ(Service().LaneFor("Unit_Ark", ProductionLaneKind::Production)->LaneId(), HaulerLane);
  EXPECT_EQ(Service().LaneFor("Unit_Guardian", ProductionLaneKind::Production)->BuildingId(), "SpaceShipyard");
  // A known unit that no building makes gives null just as an unknown one does, so a caller must
  // test the pointer and cannot tell the two apart by it.
  EXPECT_EQ(Service().LaneFor("Unit_Turret", ProductionLaneKind::Production), nullptr);
  EXPECT_EQ(Service().LaneFor("Unit_Nothing", ProductionLaneKind::Production), nullptr);
}

TEST_F(UnitProductionTest, BatchSizesFollowTheHighestBuiltProducer) {
  // Without a producer the batch size is 0, even for the ark, whose limit of one does not depend
  // on the level.
  EXPECT_EQ(Service().ProductionCapacity("Unit_Raider"), 0);
  EXPECT_EQ(Service().ProductionCapacity("Unit_Ark"), 0);
  // Three shipyards at levels 1, 3 and 0 check that the highest level counts. Adding the levels up
  // would give 4 and a batch of 800, and taking the last one added would give 0.
  Producer("SpaceShipyard", 1);
  Producer("SpaceShipyard", 3);
  Producer("SpaceShipyard", 0);
  Producer("RobotFoundry", 2);
  Producer("CivilianShipyard", 4);
  // Raiders get 200 per shipyard level, so level 3 gives 600. Repairs get seven tenths of that,
  // 420. Robots get 1000 per level and haulers 50, hence 2000 at level 2 and 200 at level 4.
  EXPECT_EQ(Service().ProductionCapacity("Unit_Raider"), 600);
  EXPECT_EQ(Service().RepairCapacity("Unit_Raider"), 420);
  EXPECT_EQ(Service().ProductionCapacity("Unit_Robot"), 2000);
  EXPECT_EQ(Service().ProductionCapacity("Unit_Hauler"), 200);
  // The ark is one at a time whatever the level; the spy drone waits for its phase.
  EXPECT_EQ(Service().ProductionCapacity("Unit_Ark"), 1);
  // The ark's repair batch is also 1; seven tenths of one must not round down to 0, or a damaged
  // ark could never be repaired.
  EXPECT_EQ(Service().RepairCapacity("Unit_Ark"), 1);
  EXPECT_EQ(Service().ProductionCapacity("Unit_SpyDrone"), 0);
  EXPECT_EQ(Service().ProductionCapacity("Unit_Turret"), 0);
  EXPECT_EQ(Service().ProductionCapacity("Unit_Nothing"), 0);
}

TEST_F(UnitProductionTest, CostsScaleByQuantityAndRepairsPaySevenTenthsRounded) {
  const auto cost = Service().ProductionCost("Unit_Raider", 3, 7);
  ASSERT_EQ(cost.size(), 1u);
  // A tier 3 raider costs 30 metal, and seven of them 210.
  EXPECT_DOUBLE_EQ(cost[0].amount, 210);
  // 0.7 × 10 × 5 = 35; 0.7 × 10 × 1 = 7; 0.7 × 20 × 1 = 14; 0.7 × 50 × 3 = 105.
  EXPECT_DOUBLE_EQ(Service().RepairCost("Unit_Raider", 5, 3)[0].amount, 105);
  EXPECT_DOUBLE_EQ(Service().RepairCost("Unit_Raider", 1, 1)[0].amount, 7);
  // A tier outside 1 to 10, a quantity of 0 or an unknown unit gives an empty list. That means
  // there is no price, not that the job is free, so callers must not treat an empty cost as
  // affordable.
  EXPECT_TRUE(Service().ProductionCost("Unit_Raider", 0, 7).empty());
  EXPECT_TRUE(Service().ProductionCost("Unit_Raider", 11, 7).empty());
  EXPECT_TRUE(Service().ProductionCost("Unit_Raider", 3, 0).empty());
  EXPECT_TRUE(Service().ProductionCost("Unit_Nothing", 3, 7).empty());
}

// Many requests break several rules at once, and the player sees the first one found. The table
// therefore fixes the order of the checks, and moving one in the service changes the reported
// reason even when the request is still refused.
TEST_F(UnitProductionTest, EveryCheckInItsOrder) {
  Producer("SpaceShipyard", 1);
  Producer("RobotFoundry", 0);
  // The centre's level decides which tiers are unlocked and the shipyard's level which of those it
  // can build. At centre level 4, tier 5 is TierLocked, while tier 3 is unlocked but asks more
  // than the level 1 shipyard and gives ProducerLevelTooLow.
  SetCentreLevel(4);
  struct Case {
    const char* unit;
    int32_t tier, quantity;
    Result production, repair;
  };
  // Two pairs of rows show precedence best. The robot foundry exists at level 0, so it is
  // ProducerNotReady, while the civilian shipyard was never placed and is ProducerMissing. For
  // repairs, 140 fits the batch of 0.7 × 200 and fails on the empty damaged stock, while 141 fails
  // on the batch before that stock is looked at.
  const Case cases[] = {
      {"Unit_Nothing", 1, 1, Result::UnknownUnit, Result::UnknownUnit},
      {"Unit_Raider", 0, 1, Result::InvalidTier, Result::InvalidTier},
      {"Unit_Ark", 2, 1, Result::InvalidTier, Result::InvalidTier},
      {"Unit_Turret", 1, 1, Result::ProducerMissing, Result::ProducerMissing},
      {"Unit_SpyDrone", 1, 1, Result::NotAvailableInCurrentPhase, Result::NotAvailableInCurrentPhase},
      {"Unit_Robot", 1, 1, Result::ProducerNotReady, Result::ProducerNotReady},
      {"Unit_Hauler", 1, 1, Result::ProducerMissing, Result::ProducerMissing},
      {"Unit_Raider", 5, 1, Result::TierLocked, Result::TierLocked},
      {"Unit_Raider", 3, 1, Result::ProducerLevelTooLow, Result::ProducerLevelTooLow},
      {"Unit_Free", 1, 1, Result::NoCanonicalCost, Result::NoCanonicalCost},
      {"Unit_Raider", 1, 0, Result::InvalidQuantity, Result::InvalidQuantity},
      {"Unit_Raider", 1, 201, Result::ExceedsCapacity, Result::ExceedsCapacity},
      {"Unit_Raider", 1, 200, Result::Success, Result::ExceedsCapacity},
      {"Unit_Raider", 4, 140, Result::Success, Result::NotEnoughDamaged},
      {"Unit_Raider", 4, 141, Result::Success, Result::ExceedsCapacity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.unit << " tier " << c.tier << " x " << c.quantity);
    EXPECT_EQ(Service().CanStartProduction(c.unit, c.tier, c.quantity), c.production);
    EXPECT_EQ(Service().CanStartRepair(c.unit, c.tier, c.quantity), c.repair);
  }
  // Stock and purse: the damaged count, then the price.
  Service().AddDamaged("Unit_Raider", 4, 140);
  EXPECT_EQ(Service().CanStartRepair("Unit_Raider", 4, 140), Result::Success);
  // Leaves exactly 100 metal. At 10 metal for a tier 1 raider, eleven cost 110 and are refused,
  // while ten cost 100 and pass, so spending the last unit of metal is allowed.
  ASSERT_TRUE(inventory.TrySpend(std::vector<Core::ResourceAmount>{{data.Metal(), inventory.Get(data.Metal()) - 100}}));
  EXPECT_EQ(Service().CanStartProduction("Unit_Raider", 1, 11), Result::CannotAfford);
  EXPECT_EQ(Service().CanStartProduction("Unit_Raider", 1, 10), Result::Success);
  // Uses TryStartRepair rather than the check, so that the next line can show that a refused start
  // leaves the damaged units where they were.
  EXPECT_EQ(Service().TryStartRepair("Unit_Raider", 4, 140), Result::CannotAfford);
  EXPECT_EQ(Service().DamagedOf("Unit_Raider", 4), 140);
  // The lane: busy, then awaiting collection.
  ASSERT_EQ(Service().TryStartProduction("Unit_Raider", 1, 10), Result::Success);
  // The job above spent the remaining metal, so one more raider could not be paid for either.
  // LaneBusy shows that the lane is checked before the price.
  EXPECT_EQ(Service().CanStartProduction("Unit_Raider", 1, 1), Result::LaneBusy);
  clock.Advance(100'000);
  Service().Settle();
  // A finished job keeps its lane until it is collected, so the lane is still closed to new work
  // but gives a different reason.
  EXPECT_EQ(Service().CanStartProduction("Unit_Raider", 1, 1), Result::LaneAwaitingCollection);
}

// The research stage gates new tier 10 units. Units of that tier already owned can be repaired
// without it, so the check must not move into the validation that both paths share.
TEST_F(UnitProductionTest, TheTierTenGateHoldsProductionOnly) {
  Producer("SpaceShipyard", 5);
  for (int32_t tier = 1; tier <= 10; ++tier) Service().AddDamaged("Unit_Raider", tier, 5);
  // Raider tiers above 3 ask producer level 1 here, and the Command Centre stands at 12.
  t10 = 9;
  // At stage 9 tier 10 is refused while tier 9 still starts; the gate asks for the full stage 10
  // and touches no lower tier.
  EXPECT_EQ(Service().CanStartProduction("Unit_Raider", 10, 1), Result::T10ResearchRequired);
  EXPECT_EQ(Service().CanStartProduction("Unit_Raider", 9, 1), Result::Success);
  EXPECT_EQ(Service().CanStartRepair("Unit_Raider", 10, 1), Result::Success);
  t10 = 10;
  EXPECT_EQ(Service().CanStartProduction("Unit_Raider", 10, 1), Result::Success);
  t10 = 99;
  // The stage is held to 0..10 whatever the hook returns: 99 reads as 10 and -4 as 0.
  EXPECT_EQ(Service().CompletedT10Stage(), 10);
  t10 = -4;
  EXPECT_EQ(Service().CompletedT10Stage(), 0);
}

TEST_F(UnitProductionTest, DurationsWithSpeedSharesAndVipLevels) {
  Producer("SpaceShipyard", 1);
  Producer("RobotFoundry", 1);
  Producer("CivilianShipyard", 1);
  // The arguments are quantity, batch size and tier. The batch of 200 is that of a level 1
  // shipyard, so the duration depends on the producer's level as well as on the order.
  const double raider = ProductionTime::WarshipSeconds208(150, 200, 6);
  EXPECT_DOUBLE_EQ(Service().NominalSeconds208("Unit_Raider", 150, 6, false), raider);
  // A repair takes seven tenths of the time of a batch measured against the repair capacity, here
  // 140. Passing the production capacity of 200 would give a different fill and a wrong time.
  EXPECT_DOUBLE_EQ(Service().NominalSeconds208("Unit_Raider", 100, 6, true),
                   0.7 * ProductionTime::WarshipSeconds208(100, 140, 6));
  // Without a tier the flat curve: robots and civilian ships have their own bases.
  EXPECT_DOUBLE_EQ(Service().NominalSeconds208("Unit_Raider", 150, 0, false),
                   ProductionTime::TotalSeconds(150, 200, 1130, 0.35));
  // Robots and civilian ships use the flat curve even when a tier is given, so the 4 passed here
  // has no effect on the expected value. Their batches at level 1 are 1000 and 50.
  EXPECT_DOUBLE_EQ(Service().NominalSeconds208("Unit_Robot", 10, 4, false),
                   ProductionTime::TotalSeconds(10, 1000, 1401, 0.35));
  EXPECT_DOUBLE_EQ(Service().NominalSeconds208("Unit_Hauler", 10, 4, false),
                   ProductionTime::TotalSeconds(10, 50, 1800, 0.35));
  EXPECT_EQ(Service().NominalSeconds208("Unit_Raider", 0, 6, false), 0);

  AddSpeed(Core::ModifierTarget::UnitProductionSpeed, 0.25f);
  AddSpeed(Core::ModifierTarget::RepairSpeed, 0.5f,
           Core::ModifierScope{Core::UnitFamily::Ship, Core::ShipClass::Raider});
  struct Case {
    int32_t vip;
    double training, repair;
  };
  // The training and repair columns are percentages that join the modifier shares in one sum. At
  // VIP 12 production divides by 1.25 + 0.08 = 1.33 and repair by 1.5 + 0.15 = 1.65. Multiplying
  // the bonuses instead would give 1.35 and 1.725. At VIP 3 training already gains 3 while repair
  // gains nothing.
  const Case cases[] = {{0, 0, 0}, {3, 3, 0}, {5, 3, 5}, {12, 8, 15}};
  const double repairNominal = Service().NominalSeconds208("Unit_Raider", 100, 6, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "VIP " << c.vip);
    vip = c.vip;
    EXPECT_EQ(Service().ProductionSeconds("Unit_Raider", 150, 6),
              static_cast<int64_t>(std::llround(raider / (1.25 + c.training / 100))));
    EXPECT_EQ(Service().RepairSeconds("Unit_Raider", 100, 6),
              static_cast<int64_t>(std::llround(repairNominal / (1.5 + c.repair / 100))));
  }
  // Robots repair at their nominal pace; the raider's repair bonus is not the guardian's.
  EXPECT_EQ(Service().RepairSeconds("Unit_Robot", 10, 1),
            std::llround(Service().NominalSeconds208("Unit_Robot", 10, 1, true)));
  // The loop leaves VIP at 12, so the guardian divides by 1 + 0.15, without the raider's 0.5. The
  // robot above gets no VIP share at all, although the level is the same.
  EXPECT_EQ(Service().RepairSeconds("Unit_Guardian", 100, 6),
            std::llround(Service().NominalSeconds208("Unit_Guardian", 100, 6, true) / 1.15));
  // An unknown unit takes 0 seconds instead of raising an error, so a caller must check the unit
  // before reading 0 as instant.
  EXPECT_EQ(Service().ProductionSeconds("Unit_Nothing", 10, 1), 0);
}

// A start does several things at once, and this test pins each of them down, since settling,
// saving and the energy grid all read what is recorded here.
TEST_F(UnitProductionTest, StartingPaysRecordsTheJobAndPricesItsEnergy) {
  Producer("SpaceShipyard", 2);
  int changes = 0;
  // Subscribed before the start, so the count of 1 further down means that one start raises
  // Changed once, not once for every field or payment.
  Service().Changed().Subscribe([&] { ++changes; });
  const double metal = inventory.Get(data.Metal());
  ASSERT_EQ(Service().TryStartProduction("Unit_Raider", 2, 100), Result::Success);
  const ProductionLane& lane = Lane(RaiderLane);
  // One hundred tier 2 raiders at 20 metal each are paid in full when the job starts, not when it
  // completes or is collected.
  EXPECT_DOUBLE_EQ(inventory.Get(data.Metal()), metal - 2000);
  EXPECT_EQ(lane.State(), ProductionLaneState::Active);
  EXPECT_EQ(lane.UnitId(), "Unit_Raider");
  EXPECT_EQ(lane.StartedAt(), LaneStart);
  EXPECT_EQ(lane.CompletesAt(), LaneStart + Service().ProductionSeconds("Unit_Raider", 100, 2));
  EXPECT_EQ(lane.ScheduledSeconds(), lane.CompletesAt() - lane.StartedAt());
  EXPECT_EQ(lane.JobId().size(), 32u);
  EXPECT_EQ(lane.ProductionCurve208(), 1);
  EXPECT_DOUBLE_EQ(lane.NominalSeconds208(), ProductionTime::WarshipSeconds208(100, 400, 2));
  // The batch size is recorded with the job. A level 2 shipyard gives 400, and the commitment
  // below is priced from the 100 of 400 that the job fills.
  EXPECT_EQ(lane.BatchCapacity(), 400);
  EXPECT_DOUBLE_EQ(lane.EnergyCommitment(),
                   EnergyCommitmentTables::ForUnitJob(Core::UnitFamily::Ship, Core::ShipClass::Raider,
                                                      ProductionLaneKind::Production, 2, 100, 400));
  EXPECT_EQ(changes, 1);
  const auto jobs = Service().EnergyJobs();
  ASSERT_EQ(jobs.size(), 1u);
  // The grid knows the job by its lane id, not by the JobId, which is a separate 32-character
  // string made for each job.
  EXPECT_EQ(jobs[0].Id(), RaiderLane);
  EXPECT_EQ(jobs[0].Cut(), EnergyCutOrder::WarshipProduction);
  EXPECT_EQ(jobs[0].StartedAt(), LaneStart);
  EXPECT_DOUBLE_EQ(Service().CommittedEnergy(), lane.EnergyCommitment());

  // A repair takes its units out of the damaged stock and prices with the repair batch.
  Service().AddDamaged("Unit_Raider", 2, 30);
  ASSERT_EQ(Service().TryStartRepair("Unit_Raider", 2, 30), Result::Success);
  EXPECT_EQ(Service().DamagedOf("Unit_Raider", 2), 0);
  // Seven tenths of 400. The production job is still running at this point, so the two kinds of
  // work for one group do not block each other.
  EXPECT_EQ(Lane(RaiderRepair).BatchCapacity(), 280);
  EXPECT_EQ(Lane(RaiderRepair).CompletesAt(), LaneStart + Service().RepairSeconds("Unit_Raider", 30, 2));
  EXPECT_EQ(Service().CutOrderFor(Lane(RaiderRepair)), EnergyCutOrder::WarshipRepair);
}

TEST_F(UnitProductionTest, CutOrdersByUnitAndKind) {
  Producer("RobotFoundry", 1);
  Producer("CivilianShipyard", 1);
  ASSERT_EQ(Service().TryStartProduction("Unit_Robot", 1, 1), Result::Success);
  ASSERT_EQ(Service().TryStartProduction("Unit_Hauler", 1, 1), Result::Success);
  EXPECT_EQ(Service().CutOrderFor(Lane(RobotLane)), EnergyCutOrder::RobotProduction);
  EXPECT_EQ(Service().CutOrderFor(Lane(HaulerLane)), EnergyCutOrder::CivilianProduction);
  Service().AddDamaged("Unit_Hauler", 1, 1);
  ASSERT_EQ(Service().TryStartRepair("Unit_Hauler", 1, 1), Result::Success);
  EXPECT_EQ(Service().CutOrderFor(Lane("CivilianShipyard:Civilian:Repair")), EnergyCutOrder::CivilianRepair);
  // An empty lane names no unit and counts as a warship's.
  EXPECT_EQ(Service().CutOrderFor(Lane("SpaceShipyard:Guardian:Repair")), EnergyCutOrder::WarshipRepair);
}

// A pause must stop both the time and the energy draw. If it stopped the time alone, an idle lane
// would still take power from the others.
TEST_F(UnitProductionTest, APausedLaneKeepsItsTimeAndDrawsNothing) {
  Producer("SpaceShipyard", 1);
  PowerWith(1e9);
  ASSERT_EQ(Service().TryStartProduction("Unit_Raider", 1, 10), Result::Success);
  const ProductionLane& lane = Lane(RaiderLane);
  clock.Advance(10);
  Service().Settle();
  // Measured before the pause and compared after every step. The completion time has to move along
  // with the clock for this difference to stay the same.
  const int64_t remaining = lane.RemainingSeconds(clock.Clock().Now());
  ASSERT_TRUE(Service().TrySetPaused(&lane, true));
  EXPECT_EQ(Service().CommittedEnergy(), 0);
  EXPECT_TRUE(Service().EnergyJobs().empty());
  // The last step is far longer than the job itself, so a pause that merely delayed the completion
  // check would show up here as a finished lane.
  for (const int64_t step : {1, 500, 100'000}) {
    clock.Advance(step);
    Service().Settle();
    EXPECT_TRUE(lane.IsActive());
    EXPECT_EQ(lane.RemainingSeconds(clock.Clock().Now()), remaining);
  }
  ASSERT_TRUE(Service().TrySetPaused(&lane, false));
  // Stops one second short of the end, so that the remaining time is proved exact on both sides:
  // still active at remaining - 1, finished at remaining.
  clock.Advance(remaining - 1);
  Service().Settle();
  EXPECT_TRUE(lane.IsActive());
  clock.Advance(1);
  Service().Settle();
  EXPECT_TRUE(lane.AwaitsCollection());
  // Only an active, local lane pauses.
  EXPECT_FALSE(Service().TrySetPaused(&lane, true));
  EXPECT_FALSE(Service().TrySetPaused(nullptr, true));
}

TEST_F(UnitProductionTest, AStalledLaneWaitsUntilAPoweredCompletionFreesItsEnergy) {
  Producer("SpaceShipyard", 1);
  Producer("RobotFoundry", 1);
  // A raider (40) and a robot (20 × 0.1 fill rounds to 2) cannot both run on 41.
  ASSERT_EQ(Service().TryStartProduction("Unit_Raider", 1, 200), Result::Success);
  // The raider starts five seconds earlier than the robot, so the two jobs have different start
  // times when they compete for energy.
  clock.Advance(5);
  ASSERT_EQ(Service().TryStartProduction("Unit_Robot", 1, 1), Result::Success);
  const ProductionLane& raider = Lane(RaiderLane);
  const ProductionLane& robot = Lane(RobotLane);
  ASSERT_DOUBLE_EQ(raider.EnergyCommitment(), 40);
  ASSERT_DOUBLE_EQ(robot.EnergyCommitment(), 2);
  // The two jobs ask for 42 together. With 41 the raider's 40 is covered, and the 1 left over is
  // less than the robot's 2.
  PowerWith(41);
  std::vector<std::pair<std::string, int64_t>> completed;
  Service().JobCompleted().Subscribe(
      [&](const ProductionLane& lane, int64_t at) { completed.emplace_back(lane.LaneId(), at); });
  const int64_t raiderEnd = raider.CompletesAt();
  // Taken before the long settle, while the robot has not run at all. It is the time that the
  // robot must still need when the raider finishes.
  const int64_t robotLeft = robot.RemainingSeconds(clock.Clock().Now());
  // One long settle: the robot stalls while the raider runs, then runs for its whole time.
  clock.Advance(raiderEnd - clock.Clock().Now() + robotLeft + 50);
  // A single call covers both completions, so the settle has to stop at the raider's end and ask
  // for the energy again. With one distribution for the whole span the robot would stay stalled to
  // the end.
  Service().Settle();
  ASSERT_EQ(completed.size(), 2u);
  EXPECT_EQ(completed[0], std::make_pair(std::string(RaiderLane), raiderEnd));
  // The event carries the moment of completion, not the time of the settle, which lies 50 seconds
  // later. Anything that dates a completion should use this argument and not the clock.
  EXPECT_EQ(completed[1], std::make_pair(std::string(RobotLane), raiderEnd + robotLeft));
  EXPECT_TRUE(raider.AwaitsCollection());
  EXPECT_TRUE(robot.AwaitsCollection());
}

TEST_F(UnitProductionTest, AStallFlagsTheLaneAndASpeedUpToNowCompletesItAnyway) {
  Producer("SpaceShipyard", 1);
  // With no supply the job may start but cannot run: energy is asked for while settling, not when
  // starting.
  PowerWith(0);
  ASSERT_EQ(Service().TryStartProduction("Unit_Raider", 1, 10), Result::Success);
  const ProductionLane& lane = Lane(RaiderLane);
  const int64_t end = lane.CompletesAt();
  clock.Advance(100);
  Service().Settle();
  EXPECT_TRUE(lane.EnergyStalled());
  EXPECT_FALSE(lane.IsRunning());
  // A stall of 100 seconds moves the completion by the same 100 seconds, so the work left is
  // unchanged.
  EXPECT_EQ(lane.CompletesAt(), end + 100);
  const std::string job = lane.JobId();
  // The job id must match the job now in the lane, so that a speed-up meant for an earlier job
  // does not shorten a later one. A stale id, zero seconds or an unknown lane is refused and
  // leaves the completion time as it was.
  EXPECT_FALSE(Service().TrySpeedUp(RaiderLane, "stale", 1'000'000));
  EXPECT_FALSE(Service().TrySpeedUp(RaiderLane, job, 0));
  EXPECT_FALSE(Service().TrySpeedUp("Nowhere:Lane:Production", job, 10));
  EXPECT_EQ(lane.CompletesAt(), end + 100);
  // The request is far longer than the time left. The completion is held at the present moment,
  // and the job finishes within this call, with no settle and although the lane is still stalled.
  ASSERT_TRUE(Service().TrySpeedUp(RaiderLane, job, 1'000'000));
  EXPECT_TRUE(lane.AwaitsCollection());
  EXPECT_EQ(lane.CompletesAt(), clock.Clock().Now());
}

TEST_F(UnitProductionTest, CollectingFillsTheStockOnce) {
  Producer("SpaceShipyard", 1);
  ASSERT_EQ(Service().TryStartProduction("Unit_Raider", 2, 5), Result::Success);
  const ProductionLane& lane = Lane(RaiderLane);
  // A running job, an unknown lane and an empty lane all give NothingToCollect, so this result
  // alone does not say which of them was met.
  EXPECT_EQ(Service().TryCollect(&lane), Result::NothingToCollect);
  EXPECT_EQ(Service().TryCollect("Unknown:Lane:Production"), Result::NothingToCollect);
  EXPECT_EQ(Service().TryCollect(Lane(RobotLane).LaneId()), Result::NothingToCollect);
  clock.Advance(lane.ScheduledSeconds());
  Service().Settle();
  ASSERT_EQ(Service().TryCollect(RaiderLane), Result::Success);
  EXPECT_EQ(Service().ReadyOf("Unit_Raider", 2), 5);
  EXPECT_TRUE(lane.IsEmpty());
  EXPECT_TRUE(lane.JobId().empty());
  // Collecting empties the lane along with filling the stock. A second call, such as a repeated
  // click, finds nothing and the stock stays at 5.
  EXPECT_EQ(Service().TryCollect(RaiderLane), Result::NothingToCollect);
  EXPECT_EQ(Service().ReadyOf("Unit_Raider", 2), 5);
}

// Collecting and adding treat the 32-bit limit differently. A collection that does not fit is
// refused whole and loses no units, while a plain addition fills up to the limit and drops the
// rest.
TEST_F(UnitProductionTest, ACollectionThatWouldPassTheCountLimitIsRefused) {
  Engine::LogCapture log;
  Producer("SpaceShipyard", 1);
  // Leaves room for 3 more raiders, so the batch of 5 cannot fit.
  Service().AddReady("Unit_Raider", 1, std::numeric_limits<int32_t>::max() - 3);
  ASSERT_EQ(Service().TryStartProduction("Unit_Raider", 1, 5), Result::Success);
  clock.Advance(100'000);
  Service().Settle();
  EXPECT_EQ(Service().TryCollect(RaiderLane), Result::NothingToCollect);
  // The units stay in the lane, so they can still be collected once there is room in the stock.
  EXPECT_TRUE(Lane(RaiderLane).AwaitsCollection());
  EXPECT_EQ(Service().ReadyOf("Unit_Raider", 1), std::numeric_limits<int32_t>::max() - 3);
  EXPECT_TRUE(log.Contains("[UnitProduction]"));
  // Other additions stop at the limit.
  Service().AddReady("Unit_Raider", 1, 100);
  Service().AddDamaged("Unit_Raider", 1, std::numeric_limits<int32_t>::max());
  Service().AddDamaged("Unit_Raider", 1, 1);
  EXPECT_EQ(Service().ReadyOf("Unit_Raider", 1), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Service().DamagedOf("Unit_Raider", 1), std::numeric_limits<int32_t>::max());
}

TEST_F(UnitProductionTest, StockTakesAndDamages) {
  Service().AddReady("Unit_Raider", 2, 10);
  // Adding zero or a negative count changes nothing, so AddReady cannot be used to take units
  // away.
  Service().AddReady("Unit_Raider", 2, 0);
  Service().AddReady("Unit_Raider", 2, -5);
  EXPECT_EQ(Service().ReadyOf("Unit_Raider", 2), 10);
  // Taking 0 succeeds, a negative count fails, and asking for more than there is takes nothing at
  // all: after the refused 11, the full 10 are still there for the take of 4.
  EXPECT_TRUE(Service().TakeReady("Unit_Raider", 2, 0));
  EXPECT_FALSE(Service().TakeReady("Unit_Raider", 2, -1));
  EXPECT_FALSE(Service().TakeReady("Unit_Raider", 2, 11));
  EXPECT_FALSE(Service().TakeReady("Unit_Raider", 3, 1));
  EXPECT_TRUE(Service().TakeReady("Unit_Raider", 2, 4));
  // Unlike TakeReady, this moves as many as there are and returns how many that was. Of the 100
  // asked for, the 6 left move from ready to damaged, and the number owned does not change.
  EXPECT_EQ(Service().DamageReady("Unit_Raider", 2, 100), 6);
  EXPECT_EQ(Service().DamageReady("Unit_Raider", 2, 1), 0);
  EXPECT_EQ(Service().DamageReady("Unit_Nothing", 2, 1), 0);
  EXPECT_EQ(Service().ReadyOf("Unit_Raider", 2), 0);
  EXPECT_EQ(Service().DamagedOf("Unit_Raider", 2), 6);
  EXPECT_EQ(Service().OwnedOf("Unit_Raider", 2), 6);
  // One entry remains, for the raider at tier 2. Failed takes and reads of other units or tiers
  // must not leave empty entries behind in the saved inventory.
  ASSERT_EQ(Service().Fleet().Inventory.size(), 1u);
}

// Builds an active tier 2 row that ran for 100 seconds before LaneStart and has 900 to go. A null
// id leaves LaneId unset. Job id, batch, commitment and ServerOwned are left unset too, so each
// test adds just what it is about.
ProductionLaneSaveData Row(const char* laneId, ProductionLaneKind kind, const char* unit, int32_t quantity) {
  ProductionLaneSaveData row;
  if (laneId) row.LaneId = laneId;
  row.Kind = kind;
  row.UnitId = unit;
  row.Tier = 2;
  row.Quantity = quantity;
  row.State = ProductionLaneState::Active;
  row.StartedAt = LaneStart - 100;
  row.CompletesAt = LaneStart + 900;
  return row;
}

// One load covers good, damaged, skipped and orphaned rows together, so that mending one is also
// shown not to disturb the others.
TEST_F(UnitProductionTest, LoadingRestoresLanesAndMendsBadRows) {
  Engine::LogCapture log;
  Producer("SpaceShipyard", 1);
  Core::FleetSaveData fleet;
  Core::UnitProductionSaveData saved;
  // No commitment recorded and no batch: priced again with the production batch.
  saved.Lanes.push_back(Row(RaiderLane, ProductionLaneKind::Production, "Unit_Raider", 50));
  // A recorded 0 stays 0; a bad number counts as not recorded.
  saved.Lanes.push_back(Row("SpaceShipyard:Guardian:Production", ProductionLaneKind::Production, "Unit_Guardian", 5));
  // Sets the row just added, as do the lines on back() below, so each must stay directly after its
  // own push_back.
  saved.Lanes.back().EnergyCommitment = 0;
  saved.Lanes.push_back(Row("SpaceShipyard:Warship:Production", ProductionLaneKind::Production, "Unit_Warship", 5));
  saved.Lanes.back().EnergyCommitment = std::nan("");
  saved.Lanes.back().BatchCapacity = 100;
  saved.Lanes.back().NominalSeconds208 = INFINITY;
  saved.Lanes.back().Tier = 14;
  // Skipped: no id, no units.
  saved.Lanes.push_back(Row(nullptr, ProductionLaneKind::Production, "Unit_Raider", 5));
  saved.Lanes.push_back(Row(RobotLane, ProductionLaneKind::Production, "Unit_Robot", 0));
  // Unknown lanes and a second row for a known one give their units back.
  saved.Lanes.push_back(Row("Old:Lane:Production", ProductionLaneKind::Production, "Unit_Raider", 7));
  saved.Lanes.push_back(Row("Old:Lane:Repair", ProductionLaneKind::Repair, "Unit_Raider", 3));
  saved.Lanes.push_back(Row(RaiderLane, ProductionLaneKind::Production, "Unit_Raider", 11));
  // The settle time lies before the rows' completion at LaneStart + 900, so the lanes load as
  // still running.
  Service().LoadFrom(&fleet, &saved, LaneStart - 50);

  EXPECT_EQ(&Service().Fleet(), &fleet);
  const ProductionLane& raider = Lane(RaiderLane);
  EXPECT_EQ(raider.Quantity(), 50);
  EXPECT_EQ(raider.BatchCapacity(), 200);
  EXPECT_DOUBLE_EQ(raider.EnergyCommitment(),
                   EnergyCommitmentTables::ForUnitJob(Core::UnitFamily::Ship, Core::ShipClass::Raider,
                                                      ProductionLaneKind::Production, 2, 50, 200));
  // A row without a job id gets one built from its lane and start time. The same row therefore
  // gets the same id on every load, and speed-ups can name it.
  EXPECT_EQ(raider.JobId(), "legacy:" + std::string(RaiderLane) + ":" + std::to_string(LaneStart - 100));
  // The row has no scheduled length, so it is taken from its two times: 900 + 100.
  EXPECT_EQ(raider.ScheduledSeconds(), 1000);
  EXPECT_EQ(Lane("SpaceShipyard:Guardian:Production").EnergyCommitment(), 0);
  const ProductionLane& warship = Lane("SpaceShipyard:Warship:Production");
  // Tier 14 is held to 10, and the price below uses that held tier along with the batch of 100 the
  // row recorded, not the shipyard's own batch.
  EXPECT_EQ(warship.Tier(), 10);
  EXPECT_EQ(warship.NominalSeconds208(), 0);
  EXPECT_DOUBLE_EQ(warship.EnergyCommitment(),
                   EnergyCommitmentTables::ForUnitJob(Core::UnitFamily::Ship, Core::ShipClass::Warship,
                                                      ProductionLaneKind::Production, 10, 5, 100));
  EXPECT_TRUE(Lane(RobotLane).IsEmpty());
  // The 7 from the unknown production lane and the 11 from the second raider row come back as
  // ready units. The repair row's 3 come back as damaged, because their repair was never finished.
  EXPECT_EQ(fleet.ReadyOf("Unit_Raider", 2), 7 + 11);
  EXPECT_EQ(fleet.DamagedOf("Unit_Raider", 2), 3);
  EXPECT_TRUE(
      log.Contains("[UnitProduction] Unknown lane 'Old:Lane:Production'; returning 7 x Unit_Raider to the "
                   "inventory."));
  EXPECT_TRUE(
      log.Contains("[UnitProduction] Unknown lane 'SpaceShipyard:Raider:Production'; returning 11 x "
                   "Unit_Raider to the inventory."));
  EXPECT_EQ(Service().EnergySettledAt(), LaneStart - 50);

  // The snapshot holds the lanes in use, in lane order, and loads back the same.
  const Core::UnitProductionSaveData snapshot = Service().ToSnapshot();
  // Five of the rows above did not reach a lane, so three are written. Empty lanes are left out,
  // and loading has to bring them back as empty.
  ASSERT_EQ(snapshot.Lanes.size(), 3u);
  EXPECT_EQ(*snapshot.Lanes[0].LaneId, RaiderLane);
  EXPECT_EQ(*snapshot.Lanes[2].LaneId, "SpaceShipyard:Warship:Production");
  Core::FleetSaveData other;
  UnitProductionService reloaded(&clock.Clock(), &data.Database(), &inventory, &manager);
  reloaded.LoadFrom(&other, &snapshot, LaneStart);
  for (size_t i = 0; i < 10; ++i) {
    const ProductionLane& a = Service().Lanes()[i];
    const ProductionLane& b = reloaded.Lanes()[i];
    EXPECT_EQ(a.State(), b.State());
    // The job id made up on the first load is saved like any other, so it is carried over rather
    // than built again.
    EXPECT_EQ(a.JobId(), b.JobId());
    EXPECT_EQ(a.CompletesAt(), b.CompletesAt());
    EXPECT_EQ(a.EnergyCommitment(), b.EnergyCommitment());
    EXPECT_EQ(a.BatchCapacity(), b.BatchCapacity());
  }
}

// A saved lane is in use, so a state this build cannot name loads as a running job, said once.
TEST_F(UnitProductionTest, ASavedLaneStateWithoutANameLoadsAsActive) {
  // Set up before the text is parsed, so that warnings from reading and from loading are both
  // counted.
  Engine::LogCapture log;
  Producer("SpaceShipyard", 1);
  const std::string text = std::string(R"({"Lanes":[{"LaneId":")") + RaiderLane +
                           R"(","Kind":"Production","UnitId":"Unit_Raider","Tier":2,"Quantity":5,"StartedAt":)" +
                           std::to_string(LaneStart - 100) + R"(,"CompletesAt":)" + std::to_string(LaneStart + 900) +
                           R"(,"State":7,"EnergyCommitment":0}]})";
  Core::UnitProductionSaveData saved;
  const Engine::Json::RecordReadResult read = Engine::Json::FromJsonText(text, saved);
  ASSERT_TRUE(read.ok) << read.error;
  // An unnamed state is not reported as an issue of the record. The log is where it can be
  // noticed.
  EXPECT_TRUE(read.Issues.empty());
  Core::FleetSaveData fleet;
  Service().LoadFrom(&fleet, &saved, LaneStart);
  EXPECT_TRUE(Lane(RaiderLane).IsActive());
  EXPECT_EQ(Lane(RaiderLane).Quantity(), 5);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[ProductionLaneSaveData] State 7 at Lanes[0].State names no value; it reads as Active."),
            1);
  // Counts every warning, so a second message about the same row, from whichever step, would fail
  // here.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

TEST_F(UnitProductionTest, LoadingWithoutASettleTimeSettlesToNow) {
  Core::UnitProductionSaveData saved;
  saved.Lanes.push_back(Row(RaiderLane, ProductionLaneKind::Production, "Unit_Raider", 5));
  // One second before the clock's present time. With no settle time passed, the load itself
  // settles to now and finds the job finished.
  saved.Lanes.back().CompletesAt = LaneStart - 1;
  Service().LoadFrom(nullptr, &saved);
  EXPECT_TRUE(Lane(RaiderLane).AwaitsCollection());
  // The null fleet gives the service a stock of its own. It is empty because finished units wait
  // in the lane until they are collected.
  EXPECT_TRUE(Service().Fleet().Inventory.empty());
}

// An accepted server order keeps the server's commitment, floored at 0: a row that recorded none
// is not priced here, as loading a save would price it.
TEST_F(UnitProductionTest, AServerOrderTakesItsCommitmentFlooredAtZero) {
  Producer("SpaceShipyard", 1);
  struct Case {
    const char* lane;
    const char* unit;
    double commitment;
    double taken;
  };
  // Each case uses its own lane, so no order meets a lane already filled by the one before. The
  // third row shows that the floor leaves a positive commitment as it is.
  const Case cases[] = {{RaiderLane, "Unit_Raider", -1, 0},
                        {"SpaceShipyard:Guardian:Production", "Unit_Guardian", -250, 0},
                        {"SpaceShipyard:Warship:Production", "Unit_Warship", 35, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lane);
    ProductionLaneSaveData order = Row(c.lane, ProductionLaneKind::Production, c.unit, 5);
    order.ServerOwned = true;
    order.JobId = std::string("server-") + c.lane;
    order.EnergyCommitment = c.commitment;
    ASSERT_TRUE(Service().AcceptServerOrder(&order));
    EXPECT_EQ(Lane(c.lane).EnergyCommitment(), c.taken);
  }
}

TEST_F(UnitProductionTest, ServerLanesDrawEnergyButNeverAdvanceHere) {
  Producer("SpaceShipyard", 1);
  PowerWith(1e9);
  ProductionLaneSaveData order = Row(RaiderLane, ProductionLaneKind::Production, "Unit_Raider", 5);
  order.ServerOwned = true;
  order.JobId = "server-job";
  order.EnergyCommitment = 40;
  EXPECT_FALSE(Service().AcceptServerOrder(nullptr));
  ProductionLaneSaveData repair = Row(RaiderRepair, ProductionLaneKind::Repair, "Unit_Raider", 5);
  // This row has neither ServerOwned nor a job id, and it is refused.
  EXPECT_FALSE(Service().AcceptServerOrder(&repair));
  ASSERT_TRUE(Service().AcceptServerOrder(&order));
  // Delivering the same order again is accepted and still leaves one energy job, so a repeated
  // server reply does no harm.
  EXPECT_TRUE(Service().AcceptServerOrder(&order));
  const ProductionLane& lane = Lane(RaiderLane);
  EXPECT_EQ(Service().EnergyJobs().size(), 1u);
  // Well past the completion at LaneStart + 900. Power is plentiful, so a stall cannot be the
  // reason that the lane stays active.
  clock.Advance(5000);
  Service().Settle();
  EXPECT_TRUE(lane.IsActive());
  // Ready by its time, yet still active: the local state does not change until the server says so.
  // Collecting, pausing and speeding up are refused for the same reason, even with the right job
  // id.
  EXPECT_TRUE(lane.IsReadyForCollection(clock.Clock().Now()));
  EXPECT_EQ(Service().TryCollect(&lane), Result::NothingToCollect);
  EXPECT_FALSE(Service().TrySetPaused(&lane, true));
  EXPECT_FALSE(Service().TrySpeedUp(RaiderLane, "server-job", 10));

  // The server's military reply: lanes it lists are restored, the rest cleared; credits add up
  // each time they are delivered.
  ProductionLaneSaveData guardian =
      Row("SpaceShipyard:Guardian:Production", ProductionLaneKind::Production, "Unit_Guardian", 3);
  guardian.ServerOwned = true;
  Core::UnitInventoryEntry credit;
  credit.UnitId = "Unit_Raider";
  credit.Tier = 2;
  credit.ReadyCount = 4;
  const std::vector<ProductionLaneSaveData> orders{guardian};
  const std::vector<Core::UnitInventoryEntry> credits{credit};
  Service().ApplyServerMilitary(orders, credits);
  // The same reply is applied twice on purpose. The guardian's lane is set again to 3, not raised
  // to 6, while the credit of 4 counts both times and gives 8, so a caller must not deliver the
  // same credits twice.
  Service().ApplyServerMilitary(orders, credits);
  EXPECT_TRUE(lane.IsEmpty());
  EXPECT_TRUE(Lane("SpaceShipyard:Guardian:Production").ServerOwned());
  EXPECT_EQ(Lane("SpaceShipyard:Guardian:Production").Quantity(), 3);
  // The server owns the row: a commitment it did not record is 0 here, never priced again.
  EXPECT_EQ(Lane("SpaceShipyard:Guardian:Production").EnergyCommitment(), 0);
  EXPECT_EQ(Service().ReadyOf("Unit_Raider", 2), 8);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
