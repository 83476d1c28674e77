/*
 * Checks the price and time rules on their own, then follows one repair job from validation and
 * payment through energy stalls to completion, saving and restoring. The fixture wires a repair
 * service to a test colony and steers it by two inputs: the clock, and the energy result that the
 * attached hook hands back. Tests that let time pass set the power, move the clock, settle, and
 * then read the job, the health and the recorded completions. Stall lengths are counted from one
 * settlement to the next, so the order of those steps decides the numbers expected.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "defence/colony_defense_service.h"
#include "defence/defence_test_support.h"
#include "defence/defense_repair_rules.h"
#include "defence/defense_repair_service.h"
#include "economy/energy/energy_commitment_tables.h"
#include "economy/energy/energy_distribution.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Defence {
namespace {

using Core::DefenseRepairTarget;

TEST(DefenseRepairRulesTest, RepairsArePricedAndTimedAsReferenceHulls) {
  // Level 0 counts as level 1, so a batch holds at least 140 orders; level 3 holds 3 x 140 = 420.
  EXPECT_EQ(DefenseRepairRules::BatchCapacity(0), 140);
  EXPECT_EQ(DefenseRepairRules::BatchCapacity(3), 420);
  EXPECT_EQ(DefenseRepairRules::EquivalentHulls(1'000, 400), 2.5);
  // A reference hull without health gives no hulls instead of a division by zero.
  EXPECT_EQ(DefenseRepairRules::EquivalentHulls(1'000, 0), 0);
  // 2.5 hulls x 100 x 0.7 = 175. A negative unit price costs nothing, so a repair cannot pay the
  // colony.
  EXPECT_EQ(DefenseRepairRules::ResourceCost(2.5, 100), 175);
  EXPECT_EQ(DefenseRepairRules::ResourceCost(2.5, -1), 0);
  // ceil(2.5) = 3 orders in one batch.
  EXPECT_DOUBLE_EQ(DefenseRepairRules::BaseSeconds(2.5, 1), 0.7 * std::pow(3.0, 0.35) * 1'130);
  // 141 orders at Command Centre 1: one full batch of 140 and one order left over.
  EXPECT_DOUBLE_EQ(DefenseRepairRules::BaseSeconds(141, 1), 0.7 * (1'130 * std::pow(140.0, 0.35) + 1'130));
  // No damage takes no time, and a colony without Defense Control has the plain speed of 1.
  EXPECT_EQ(DefenseRepairRules::BaseSeconds(0, 1), 0);
  EXPECT_EQ(DefenseRepairRules::SpeedMultiplier(0), 1);
  EXPECT_EQ(DefenseRepairRules::SpeedMultiplier(30), 2);
  // 0.7 x 3^0.35 x 1,130 is about 1,161.9, which rounds to 1,162 seconds. At level 30 the speed is
  // 2 and the unrounded time is halved, about 580.95, giving 581.
  const int64_t atOne = DefenseRepairRules::Seconds(2.5, 1, 1);
  EXPECT_EQ(atOne, std::llround(0.7 * std::pow(3.0, 0.35) * 1'130));
  EXPECT_EQ(DefenseRepairRules::Seconds(2.5, 1, 30), std::llround(0.7 * std::pow(3.0, 0.35) * 1'130 / 2));
  // Damage beyond any count of orders still gives a time, and one that is not a number none.
  for (const double hulls : {1e300, std::numeric_limits<double>::infinity()}) {
    // Both values take the time of INT32_MAX hulls: the count is held to that limit, because a
    // double beyond the range has no defined conversion to a 32-bit integer.
    const int64_t seconds = DefenseRepairRules::Seconds(hulls, 1, 1);
    EXPECT_GT(seconds, 0) << hulls;
    EXPECT_EQ(seconds, DefenseRepairRules::Seconds(static_cast<double>(INT32_MAX), 1, 1)) << hulls;
  }
  // NaN fails every ordered comparison, so a plain upper limit would let it through; it has to end
  // as 0 seconds.
  EXPECT_EQ(DefenseRepairRules::Seconds(std::numeric_limits<double>::quiet_NaN(), 1, 1), 0);
}

// A colony with nothing damaged and no Defense Control. Each test places the buildings it needs,
// since their levels decide the speed and the energy.
class DefenseRepairTest : public ::testing::Test {
 protected:
  DefenseRepairTest() {
    // The hook reads the energy member at the time of the call, so a later Power takes effect
    // without attaching again.
    repair.AttachEnergy([this] { return energy; });
    repair.RepairCompleted().Subscribe([this](const std::string& key, int64_t at) {
      completions.push_back({key, at});
    });
  }

  // The grant is keyed by the job's energy id and is far above any request used here. Without the
  // entry the job counts as uncovered. The change is noticed at the next settlement, which judges
  // the whole span since the one before.
  void Power(bool covered) {
    Economy::EnergyDistributionResult::AllocationMap granted;
    if (covered) granted["defence-repair"] = 1e9;
    energy = Economy::EnergyDistributionResult(1e9, 0, 1, granted, {}, 0);
  }
  // The command centre 1,000 below its 100,000, with Metal for the 175 it costs.
  void DamageCentre() {
    // 1,000 missing health is 2.5 hulls and costs 175, so a start leaves 25 of the 200 Metal.
    defense.SetCommandCentreHealth(99'000);
    colony.inventory.ForceAdd(colony.data.Metal(), 200);
  }

  // The order of these members matters: the defence service is built from the colony, and the
  // repair service from both, so they must be declared first and are destroyed last.
  DefenceColony colony;
  ColonyDefenseService defense{&colony.data.Database(), &colony.manager};
  DefenseRepairService repair{&colony.data.Database(), &colony.manager, &defense, &colony.inventory,
                              &colony.clock.Clock()};
  Economy::EnergyDistributionResult energy;
  // The completion key and the time reported with it, in the order the events arrive.
  std::vector<std::pair<std::string, int64_t>> completions;
};

// One argument is null at a time and the others are valid, so the name in the error can come from
// that argument alone.
TEST_F(DefenseRepairTest, ConstructionNamesTheMissingCollaborator) {
  const auto nameOf = [](auto build) {
    try {
      build();
    } catch (const Engine::ArgumentNullError& e) {
      return e.ParamName();
    }
    // Reached when the constructor accepts the null; the text matches no parameter name, so the
    // comparison fails with a readable message.
    return std::string("nothing thrown");
  };
  auto* database = &colony.data.Database();
  auto* clock = &colony.clock.Clock();
  EXPECT_EQ(nameOf([&] { DefenseRepairService(nullptr, &colony.manager, &defense, &colony.inventory, clock); }),
            "database");
  EXPECT_EQ(nameOf([&] { DefenseRepairService(database, nullptr, &defense, &colony.inventory, clock); }), "buildings");
  EXPECT_EQ(nameOf([&] { DefenseRepairService(database, &colony.manager, nullptr, &colony.inventory, clock); }),
            "defense");
  EXPECT_EQ(nameOf([&] { DefenseRepairService(database, &colony.manager, &defense, nullptr, clock); }), "inventory");
  EXPECT_EQ(nameOf([&] { DefenseRepairService(database, &colony.manager, &defense, &colony.inventory, nullptr); }),
            "clock");
}

// Defense Control is asked for first, so without it even a target that does not exist gets
// DefenseControlRequired. With it the checks go on to the target's validity, then whether it is
// built, then whether it is damaged.
TEST_F(DefenseRepairTest, ValidationRefusesInOrder) {
  colony.Place(colony.tower, 1);
  colony.Place(colony.tower, 1);
  // Two towers stand, at index 0 and 1. Tower 0 lacks 19,900 of its 20,000, tower 1 is whole, and
  // index 2 is a valid slot with nothing on it.
  defense.SetTowerHealth(0, 100);
  struct Case {
    DefenseRepairTarget target;
    int32_t tower;
    DefenseRepairResult withoutControl;
    DefenseRepairResult withControl;
  };
  const auto required = DefenseRepairResult::DefenseControlRequired;
  const Case cases[] = {
      {DefenseRepairTarget::None, 0, required, DefenseRepairResult::InvalidTarget},
      {DefenseRepairTarget::Tower, 4, required, DefenseRepairResult::InvalidTarget},
      {DefenseRepairTarget::Tower, -1, required, DefenseRepairResult::InvalidTarget},
      {DefenseRepairTarget::Tower, 2, required, DefenseRepairResult::TargetNotBuilt},
      {DefenseRepairTarget::Tower, 1, required, DefenseRepairResult::NothingToRepair},
      {DefenseRepairTarget::Tower, 0, required, DefenseRepairResult::Success},
      {DefenseRepairTarget::Barrier, 0, required, DefenseRepairResult::TargetNotBuilt},
      {DefenseRepairTarget::CommandCentre, 0, required, DefenseRepairResult::NothingToRepair},
      {static_cast<DefenseRepairTarget>(9), 0, required, DefenseRepairResult::InvalidTarget},
  };
  // The pass without Defense Control has to come first, because the building stays once it is
  // placed.
  for (bool control : {false, true}) {
    if (control) colony.Place(colony.defenseControl, 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(c.target) << " " << c.tower << " " << control);
      // Starting from -1 shows that Validate writes both outputs on a refusal too, instead of
      // leaving the caller's values.
      double missing = -1;
      int32_t tier = -1;
      const DefenseRepairResult expected = control ? c.withControl : c.withoutControl;
      EXPECT_EQ(repair.Validate(c.target, c.tower, missing, tier), expected);
      // Tower 0 with Defense Control is the one case that succeeds, with 20,000 - 100 = 19,900
      // missing.
      EXPECT_EQ(missing, expected == DefenseRepairResult::Success ? 19'900 : 0);
      EXPECT_EQ(tier, 1);
    }
  }
}

TEST_F(DefenseRepairTest, StartPaysUpFrontAndRecordsTheJob) {
  colony.Place(colony.defenseControl, 1);
  DamageCentre();
  std::vector<Core::ResourceAmount> cost;
  int64_t seconds = 0;
  double amount = 0;
  // The tower index 3 has no meaning for the command centre: the quote ignores it, and the job
  // started below records 0.
  ASSERT_EQ(repair.Quote(DefenseRepairTarget::CommandCentre, 3, cost, seconds, amount), DefenseRepairResult::Success);
  ASSERT_EQ(cost.size(), 1u);
  EXPECT_EQ(cost[0].resource, colony.data.Metal());
  EXPECT_EQ(cost[0].amount, 175);
  EXPECT_EQ(seconds, DefenseRepairRules::Seconds(2.5, 1, 1));
  EXPECT_EQ(amount, 1'000);

  ASSERT_EQ(repair.TryStart(DefenseRepairTarget::CommandCentre, 3), DefenseRepairResult::Success);
  // 200 - 175 = 25: the price leaves the inventory at the start, not at completion.
  EXPECT_EQ(colony.inventory.Get(colony.data.Metal()), 25);
  const Core::DefenseRepairSaveData& job = *repair.ActiveJob();
  EXPECT_EQ(job.TowerIndex, 0);
  EXPECT_EQ(job.StartedAt, DefenceStart);
  EXPECT_EQ(job.CompletesAt, DefenceStart + seconds);
  EXPECT_EQ(job.RepairAmountHealth, 1'000);
  ASSERT_EQ(job.Cost.size(), 1u);
  // The saved job carries its price by resource id and amount, not by a pointer into the database.
  EXPECT_EQ(job.Cost[0].ResourceId, "Metal");
  EXPECT_EQ(job.Cost[0].Amount, 175);
  // The commitment is fixed in the job at the start, 50 at Defense Control level 1, and the grid
  // is asked for the same amount.
  EXPECT_EQ(job.EnergyCommitment, 50);
  EXPECT_EQ(repair.CommittedEnergy(), 50);
  const std::vector<Economy::EnergyConsumer> jobs = repair.EnergyJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].Id(), "defence-repair");
  EXPECT_EQ(jobs[0].Cut(), Economy::EnergyCutOrder::DefenceRepair);
  EXPECT_EQ(jobs[0].Request(), 50);
  EXPECT_EQ(jobs[0].StartedAt(), DefenceStart);

  // A running job refuses a second one before the price matters; the 25 Metal left could not pay
  // for it either.
  EXPECT_EQ(repair.TryStart(DefenseRepairTarget::CommandCentre, 0), DefenseRepairResult::AlreadyRepairing);
  EXPECT_EQ(repair.Quote(DefenseRepairTarget::CommandCentre, 0, cost, seconds, amount),
            DefenseRepairResult::AlreadyRepairing);
  // The vector still held the first quote, so a refused quote has to empty it.
  EXPECT_TRUE(cost.empty());
}

TEST_F(DefenseRepairTest, UnpaidRepairChangesNothing) {
  colony.Place(colony.defenseControl, 1);
  defense.SetCommandCentreHealth(99'000);
  // One Metal short of the 175, the closest amount that must be refused.
  colony.inventory.ForceAdd(colony.data.Metal(), 174);
  EXPECT_EQ(repair.TryStart(DefenseRepairTarget::CommandCentre, 0), DefenseRepairResult::NotEnoughResources);
  EXPECT_FALSE(repair.IsRepairing());
  EXPECT_EQ(colony.inventory.Get(colony.data.Metal()), 174);
  EXPECT_TRUE(repair.EnergyJobs().empty());
  // The colony action's port: the same price, and a start that fails without the Metal.
  ASSERT_EQ(repair.Quote(1, 0).size(), 1u);
  // With no tower or barrier built, target 1 can be quoted because it is the command centre. The
  // start still fails on the 174 Metal, and this port tells the caller no reason.
  EXPECT_FALSE(repair.TryStart(1, 0));
  // A number that names no target gives an empty price instead of an error.
  EXPECT_TRUE(repair.Quote(7, 0).empty());
}

// Level 30 doubles the speed, so the 1,162 seconds of level 1 become 581, while the energy asked
// for rises from 50 to 10,000.
TEST_F(DefenseRepairTest, HigherDefenseControlRepairsInHalfTheTime) {
  colony.Place(colony.defenseControl, 30);
  DamageCentre();
  ASSERT_EQ(repair.TryStart(DefenseRepairTarget::CommandCentre, 0), DefenseRepairResult::Success);
  EXPECT_EQ(repair.ActiveJob()->CompletesAt - DefenceStart, DefenseRepairRules::Seconds(2.5, 1, 30));
  EXPECT_EQ(repair.ActiveJob()->EnergyCommitment, 10'000);
}

// The job is about 1,162 seconds long, so the 120 uncovered and 10 covered seconds all fall inside
// it.
TEST_F(DefenseRepairTest, UncoveredEnergyPostponesTheEndAndCompletionAddsTheFixedAmount) {
  colony.Place(colony.defenseControl, 1);
  DamageCentre();
  Power(true);
  ASSERT_EQ(repair.TryStart(DefenseRepairTarget::CommandCentre, 0), DefenseRepairResult::Success);
  const int64_t planned = repair.ActiveJob()->CompletesAt;
  Power(false);
  colony.clock.Advance(120);
  repair.Settle();
  EXPECT_TRUE(repair.EnergyStalled());
  // All 120 uncovered seconds are added to the end. Settling before the power returns matters, as
  // the span is judged by the energy result in force when it is settled.
  EXPECT_EQ(repair.ActiveJob()->CompletesAt, planned + 120);
  Power(true);
  colony.clock.Advance(10);
  repair.Settle();
  // The stall flag clears on a covered settlement, but the 120 seconds already added stay.
  EXPECT_FALSE(repair.EnergyStalled());
  // Damaged again meanwhile: only the 1,000 fixed at the start comes back.
  defense.SetCommandCentreHealth(50'000);
  // One second before the postponed end, and well past the planned one: the job must still be
  // running.
  colony.clock.SetNow(planned + 119);
  repair.Settle();
  EXPECT_TRUE(repair.IsRepairing());
  colony.clock.SetNow(planned + 500);
  repair.Settle();
  EXPECT_FALSE(repair.IsRepairing());
  // 50,000 + 1,000: the new damage is not repaired along with the old.
  EXPECT_EQ(defense.CommandCentreCurrentHealth(), 51'000);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].first, "defence:CommandCentre:0:" + std::to_string(DefenceStart));
  // The event carries the moment the job ended, planned + 120, although it was settled at planned
  // + 500.
  EXPECT_EQ(completions[0].second, planned + 120);
}

// Tower 1 lacks 400 of 20,000, one reference hull, and the repair brings it back to exactly its
// maximum.
TEST_F(DefenseRepairTest, TowerRepairEndsAtItsMaximum) {
  colony.Place(colony.defenseControl, 1);
  colony.Place(colony.tower, 1);
  colony.Place(colony.tower, 1);
  defense.SetTowerHealth(1, 19'600);
  colony.inventory.ForceAdd(colony.data.Metal(), 1'000);
  Power(true);
  ASSERT_EQ(repair.TryStart(DefenseRepairTarget::Tower, 1), DefenseRepairResult::Success);
  EXPECT_EQ(repair.ActiveJob()->TowerIndex, 1);
  // Settling up to the end itself is enough to complete the job, and the timestamp passed counts
  // here, not the clock, which has not moved.
  repair.SettleUpTo(repair.ActiveJob()->CompletesAt);
  EXPECT_EQ(defense.TowerCurrentHealth(1), 20'000);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].first, "defence:Tower:1:" + std::to_string(DefenceStart));
}

// A job from a save: its target may have gone (a tower beyond the four, a structure no longer
// built) or its amount be unusable. It still completes, so that the colony is not left with a
// job it cannot end, but adds nothing where there is nothing, and never takes health away.
TEST_F(DefenseRepairTest, RestoredJobsOnNothingCompleteAndAddNothing) {
  colony.Place(colony.defenseControl, 1);
  colony.Place(colony.tower, 1);
  defense.SetTowerHealth(0, 5'000);
  defense.SetCommandCentreHealth(60'000);
  struct Case {
    const char* name;
    DefenseRepairTarget target;
    int32_t tower;
    double amount;
    // Health expected after the job, for the centre and for tower 0, whichever the job aimed at;
    // this catches a repair added to the wrong structure.
    double centreAfter;
    double towerAfter;
    int warnings;
  };
  // A target that is not there brings one warning. An unusable amount on a standing structure is
  // passed over without one: -1,000 leaves the centre at 60,000, and NaN leaves the tower at
  // 5,000.
  const Case cases[] = {
      {"a tower beyond the four", DefenseRepairTarget::Tower, 5, 1'000, 60'000, 5'000, 1},
      {"a negative tower", DefenseRepairTarget::Tower, -1, 1'000, 60'000, 5'000, 1},
      {"a tower not built", DefenseRepairTarget::Tower, 2, 1'000, 60'000, 5'000, 1},
      {"a barrier not built", DefenseRepairTarget::Barrier, 0, 1'000, 60'000, 5'000, 1},
      {"a negative amount", DefenseRepairTarget::CommandCentre, 0, -1'000, 60'000, 5'000, 0},
      {"an amount that is not a number", DefenseRepairTarget::Tower, 0, std::nan(""), 60'000, 5'000, 0},
      {"a sound job", DefenseRepairTarget::Tower, 0, 1'000, 60'000, 6'000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::DefenseRepairSaveData saved;
    saved.Target = c.target;
    saved.TowerIndex = c.tower;
    saved.RepairAmountHealth = c.amount;
    saved.StartedAt = DefenceStart;
    saved.CompletesAt = DefenceStart + 10;
    saved.EnergyCommitment = 0;
    // Loading replaces the job outright, so one service can run all the cases in turn.
    repair.LoadFrom(saved);
    completions.clear();
    // Opened after the load, so that the count holds just the warnings of the completion.
    Engine::LogCapture log;
    EXPECT_NO_THROW(repair.SettleUpTo(DefenceStart + 10));
    EXPECT_FALSE(repair.IsRepairing());
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(defense.CommandCentreCurrentHealth(), c.centreAfter);
    EXPECT_EQ(defense.TowerCurrentHealth(0), c.towerAfter);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warnings);
    // The sound job lifts tower 0 to 6,000; putting it back keeps the cases independent of their
    // order.
    defense.SetTowerHealth(0, 5'000);
  }
  // The unbuilt structures were not touched: once built they stand at full health.
  colony.Place(colony.tower, 1);
  // Tower 0 stands already, so the two new towers take index 1 and 2, and 2 is the slot a saved
  // job aimed at.
  colony.Place(colony.tower, 1);
  colony.Place(colony.barrier, 1);
  EXPECT_EQ(defense.TowerCurrentHealth(2), defense.TowerMaxHealth(2));
  EXPECT_EQ(defense.BarrierCurrentHealth(), defense.BarrierMaxHealth());
}

// A clock or a saved end near the end of the 64-bit range: the end stops there rather than wrap
// into the past, which would complete the repair at once.
TEST_F(DefenseRepairTest, TimesNearTheEndOfTheRangeStopThere) {
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  colony.Place(colony.defenseControl, 1);
  DamageCentre();
  colony.clock.SetNow(Max - 5);
  ASSERT_EQ(repair.TryStart(DefenseRepairTarget::CommandCentre, 0), DefenseRepairResult::Success);
  // The repair needs about 1,162 seconds and just 5 are left in the range, so the end is held at
  // Max.
  EXPECT_EQ(repair.ActiveJob()->CompletesAt, Max);
  // Max minus the lowest value does not fit into 64 bits either, so the remaining time is held at
  // Max as well.
  EXPECT_EQ(repair.RemainingSeconds(std::numeric_limits<int64_t>::min()), Max);

  Core::DefenseRepairSaveData saved = *repair.ActiveJob();
  saved.CompletesAt = Max - 100;
  colony.clock.SetNow(Max - 1'000);
  repair.LoadFrom(saved);
  Power(false);
  // The 999 uncovered seconds since the load would carry the end from Max - 100 past the range. It
  // stops at Max, and since Max - 1 is still before it, the job goes on.
  repair.SettleUpTo(Max - 1);
  EXPECT_TRUE(repair.EnergyStalled());
  EXPECT_EQ(repair.ActiveJob()->CompletesAt, Max);
  EXPECT_TRUE(repair.IsRepairing());
  EXPECT_TRUE(completions.empty());
}

TEST_F(DefenseRepairTest, ServerAuthorityHoldsTheJobCompletelyStill) {
  colony.Place(colony.defenseControl, 1);
  DamageCentre();
  Power(false);
  ASSERT_EQ(repair.TryStart(DefenseRepairTarget::CommandCentre, 0), DefenseRepairResult::Success);
  const int64_t planned = repair.ActiveJob()->CompletesAt;
  // The job starts under local control and the server takes over afterwards, so the job has an end
  // that could pass and an energy request that is not covered.
  repair.SetRemoteAuthority([] { return true; });
  colony.clock.SetNow(planned + 1'000);
  repair.Settle();
  EXPECT_TRUE(repair.IsRepairing());
  EXPECT_EQ(repair.ActiveJob()->CompletesAt, planned);
  // Neither path runs: the end is long past without a completion, and the missing energy does not
  // count as a stall.
  EXPECT_FALSE(repair.EnergyStalled());
  EXPECT_EQ(defense.CommandCentreCurrentHealth(), 99'000);
  EXPECT_TRUE(completions.empty());
}

TEST_F(DefenseRepairTest, TimeUnderTheServerIsNoStallOnceHandedBack) {
  colony.Place(colony.defenseControl, 1);
  DamageCentre();
  Power(false);
  ASSERT_EQ(repair.TryStart(DefenseRepairTarget::CommandCentre, 0), DefenseRepairResult::Success);
  const int64_t planned = repair.ActiveJob()->CompletesAt;
  bool serverOwns = true;
  // Captured by reference, so the test can hand the authority back without setting a new hook.
  repair.SetRemoteAuthority([&serverOwns] { return serverOwns; });
  colony.clock.Advance(500);
  // This settlement leaves the job as it is, yet the 500 seconds count as dealt with, so they are
  // not charged as a stall later.
  repair.Settle();
  serverOwns = false;
  colony.clock.Advance(10);
  repair.Settle();
  EXPECT_TRUE(repair.EnergyStalled());
  // Just the 10 seconds after the handover are added; planned + 510 would mean that the server's
  // time had been counted too.
  EXPECT_EQ(repair.ActiveJob()->CompletesAt, planned + 10);
}

TEST_F(DefenseRepairTest, RestoreKeepsOnlyAnActiveJobAndFillsWhatOlderSavesLack) {
  colony.Place(colony.defenseControl, 2);
  // The record sets no energy commitment, so the load takes the value for Defense Control level 2
  // and says so in one warning.
  Core::DefenseRepairSaveData old;
  old.Target = DefenseRepairTarget::Barrier;
  old.CompletesAt = DefenceStart + 60;
  old.RepairAmountHealth = 10;
  Engine::LogCapture log;
  repair.LoadFrom(old);
  ASSERT_TRUE(repair.IsRepairing());
  EXPECT_EQ(repair.ActiveJob()->EnergyCommitment, Economy::EnergyCommitmentTables::ForDefenceRepair(2));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "energy commitment"), 1);
  EXPECT_EQ(repair.Capture(), repair.ActiveJob());
  // The service keeps its own job: what it hands out, and what it was given, are copies.
  std::optional<Core::DefenseRepairSaveData> handedOut = repair.Capture();
  handedOut->CompletesAt = 0;
  old.CompletesAt = 1;
  EXPECT_EQ(repair.ActiveJob()->CompletesAt, DefenceStart + 60);
  // A second service shows that a captured job survives the round trip unchanged. Its energy is
  // known by now, so this load has nothing to fill in and warns of nothing.
  DefenseRepairService reloaded{&colony.data.Database(), &colony.manager, &defense, &colony.inventory,
                                &colony.clock.Clock()};
  log.Clear();
  reloaded.LoadFrom(repair.Capture());
  EXPECT_EQ(reloaded.Capture(), repair.Capture());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

  // A record without a target is no active job. Loading it also removes the job the service was
  // running.
  old.Target = DefenseRepairTarget::None;
  repair.LoadFrom(old);
  EXPECT_FALSE(repair.IsRepairing());
  EXPECT_FALSE(repair.Capture().has_value());
  // Loading no record at all is valid too and leaves an idle service that asks the grid for
  // nothing.
  repair.LoadFrom(std::nullopt);
  EXPECT_EQ(repair.CommittedEnergy(), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Defence
