/*
 * Exercises a settlement through its public calls: level caps, the single raise queue, production
 * into limited stores, spending, packing and deploying, restoring and the text form. Time is an
 * argument in whole seconds, so a test moves the clock by passing a later value. The queue is
 * driven by BeginRaise and then SettleQueueUpTo, TrySpeedUp or Pack, while SettleProductionUpTo
 * fills the stores separately. Expected amounts follow from the test data's hourly references,
 * such as 3600 Metal and 7200 Ionex, multiplied by a share for level and region.
 */
#include "settlements/settlement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "engine/core/argument_error.h"
#include "settlements/settlement_production.h"
#include "settlements/settlement_rules.h"
#include "settlements/settlement_test_support.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Settlements {
namespace {

using Kind = ColonyBuildingKind;
using Result = SettlementBuildResult;

// A base in seconds, so Start + 3600 is one hour later.
constexpr int64_t Start = 1'800'000'000;
// Also the answer of NextStorageBoundaryAfter when no store is going to fill.
constexpr int64_t EndOfTime = std::numeric_limits<int64_t>::max();

// Each call founds a separate settlement with its own id, at site object 7 and by default on a
// square of the Outer region.
Settlement Founded(Core::WorldCoordinate square = OuterSquare) { return Settlement::FoundedByArk(7, square); }

TEST(SettlementTest, FoundedByArkStartsEstablishedWithFiveBuildingsAndAFreshId) {
  const Settlement settlement = Founded();
  EXPECT_FALSE(settlement.IsPacked());
  EXPECT_EQ(settlement.SiteObjectId(), 7);
  EXPECT_EQ(settlement.BuildingsStanding(), 5);
  for (Kind kind : SettlementRules::ArkFounded) EXPECT_EQ(settlement.LevelOf(kind), 1);
  EXPECT_EQ(settlement.LevelOf(Kind::Warehouse), 0);
  // 0 means production has not been settled yet; the first settle treats it as a starting signal,
  // not as a time to produce from.
  EXPECT_EQ(settlement.ProducedUpTo(), 0);
  EXPECT_TRUE(settlement.Stored().empty());
  // The four characters of "col_" and twelve hex digits make 16.
  EXPECT_EQ(settlement.SettlementId().size(), 16u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(settlement.SettlementId().rfind("col_", 0), 0u);
  // The search begins at index 4, behind the prefix, and npos means that nothing but lower-case
  // hex digits follows.
  EXPECT_EQ(settlement.SettlementId().find_first_not_of("0123456789abcdef", 4), std::string::npos);
  EXPECT_NE(settlement.SettlementId(), Founded().SettlementId());
}

TEST(SettlementTest, CapsFollowTheHeadquartersAndRefusalsComeInOrder) {
  struct Case {
    const char* name;
    int32_t headquarters;
    Kind kind;
    int32_t level;
    Result expected;
  };
  // At Headquarters 5 the cap and the top level of other kinds are both 10, so the SentinelTower
  // row at 10 also fixes the order: AlreadyAtMaxLevel is reported ahead of CapReached.
  const Case cases[] = {
      {"mine below twice the headquarters", 2, Kind::MetalMine, 3, Result::Success},
      {"mine at twice the headquarters", 2, Kind::MetalMine, 4, Result::CapReached},
      {"no headquarters caps at 0", 0, Kind::Warehouse, 0, Result::CapReached},
      {"headquarters below its top", 4, Kind::Headquarters, 4, Result::Success},
      {"headquarters at 5", 5, Kind::Headquarters, 5, Result::AlreadyAtMaxLevel},
      {"other kinds at 10", 5, Kind::SentinelTower, 10, Result::AlreadyAtMaxLevel},
      {"other kinds below 10", 5, Kind::SentinelTower, 9, Result::Success},
  };
  for (const Case& c : cases) {
    Settlement settlement("col_a", 1, OuterSquare);
    settlement.RestoreLevel(Kind::Headquarters, c.headquarters);
    // In the Headquarters rows the level was already set by the line above.
    if (c.kind != Kind::Headquarters) settlement.RestoreLevel(c.kind, c.level);
    EXPECT_EQ(settlement.CanRaise(c.kind), c.expected) << c.name;
  }
  // The Headquarters does not depend on its own level, so even 0 gives its fixed cap of 5.
  EXPECT_EQ(SettlementRules::CapFor(Kind::Headquarters, 0), 5);
  EXPECT_EQ(SettlementRules::CapFor(Kind::MetalMine, 3), 6);
  // Twice 9 is 18, which is held to BuildingMaxLevel.
  EXPECT_EQ(SettlementRules::CapFor(Kind::MetalMine, 9), 10);

  // One settlement gathers several reasons for refusal in turn, and the answer shows which wins:
  // Packed goes before QueueBusy, and InvalidBuilding goes before both.
  Settlement busy = Founded();
  busy.BeginRaise(Kind::MetalMine, Start + 60);
  EXPECT_EQ(busy.CanRaise(Kind::IonexExtractor), Result::QueueBusy);
  busy.Pack(Start);
  EXPECT_EQ(busy.CanRaise(Kind::IonexExtractor), Result::Packed);
  EXPECT_EQ(busy.CanRaise(static_cast<Kind>(11)), Result::InvalidBuilding);
  EXPECT_EQ(busy.CanRaise(static_cast<Kind>(-1)), Result::InvalidBuilding);
}

TEST(SettlementTest, ProductionStartsAtTheFirstSettleAndStopsAtCapacity) {
  const SettlementTestData data;
  Settlement settlement = Founded();
  // The settled time is still 0, so this call only sets the clock. Producing from 0 would fill the
  // stores at once.
  settlement.SettleProductionUpTo(data.References(), Start);
  EXPECT_EQ(settlement.ProducedUpTo(), Start);
  EXPECT_TRUE(settlement.Stored().empty());

  // Level 1 in the Outer region: 0.04 of the reference.
  settlement.SettleProductionUpTo(data.References(), Start + 3600);
  // One hour at 0.04 of the references: 3600 gives 144 and 7200 gives 288.
  EXPECT_DOUBLE_EQ(settlement.StoredOf("Metal"), 144.0);
  EXPECT_DOUBLE_EQ(settlement.StoredOf("Ionex"), 288.0);
  EXPECT_DOUBLE_EQ(settlement.StoredOf("EnergyCrystal"), 36.0);

  // Headquarters 1, no Warehouse: 4 × reference × 0.08.
  const double metalCap = 3600.0 * 4 * 0.08;
  // Headquarters 1 caps a mine at level 2, and 2 / 10 * 0.4 is the 0.08 share, so the Metal store
  // holds 1152.
  EXPECT_DOUBLE_EQ(settlement.CapacityFor(data.References(), Kind::MetalMine), metalCap);
  // Twenty hours at 144 would be 2880 Metal, well past the 1152 that fit.
  settlement.SettleProductionUpTo(data.References(), Start + 20 * 3600);
  EXPECT_DOUBLE_EQ(settlement.StoredOf("Metal"), metalCap);
  // The actual rate drops to 0 in a full store, while the potential rate ignores how full the
  // store is and stays at 144.
  EXPECT_EQ(settlement.ActualPerHour(data.References(), Kind::MetalMine), 0.0);
  EXPECT_DOUBLE_EQ(settlement.PotentialPerHour(data.References(), Kind::MetalMine), 144.0);
  // Every store has filled by now, so no later boundary is left.
  EXPECT_EQ(settlement.NextStorageBoundaryAfter(data.References(), Start + 20 * 3600), EndOfTime);

  // A store above a capacity (an older save) is kept, never cut down.
  settlement.RestoreStored("Metal", metalCap * 2);
  settlement.SettleProductionUpTo(data.References(), Start + 21 * 3600);
  EXPECT_DOUBLE_EQ(settlement.StoredOf("Metal"), metalCap * 2);

  // Kinds that produce no resource answer 0 for both rate and capacity.
  EXPECT_EQ(settlement.ActualPerHour(data.References(), Kind::Warehouse), 0.0);
  EXPECT_EQ(settlement.CapacityFor(data.References(), Kind::Headquarters), 0.0);
}

TEST(SettlementTest, PackedSettlementProducesNothingAndItsRaiseResumesWithTheTimeLeft) {
  const SettlementTestData data;
  Settlement settlement = Founded();
  settlement.SettleProductionUpTo(data.References(), Start);
  const int64_t packedAt = Start + 3600;
  settlement.BeginRaise(Kind::Headquarters, packedAt + 300);
  // Production is settled up to the packing time first, so the hour before it is credited while
  // the settlement still stands.
  settlement.SettleProductionUpTo(data.References(), packedAt);
  settlement.Pack(packedAt);
  const double metal = settlement.StoredOf("Metal");
  ASSERT_TRUE(settlement.IsPacked());
  // A packed settlement has no site: the object id becomes -1 and the square invalid.
  EXPECT_EQ(settlement.SiteObjectId(), -1);
  EXPECT_FALSE(settlement.Coordinate().IsValid());
  // The finish time is replaced by what was left of it: packedAt + 300 less packedAt.
  EXPECT_EQ(settlement.PausedQueueSeconds(), 300);

  const int64_t deployedAt = packedAt + 86'400;
  // The raise would have finished long before this if its clock had kept running. Neither settle
  // call may credit Metal or complete the raise while the settlement is packed.
  settlement.SettleProductionUpTo(data.References(), deployedAt - 10);
  EXPECT_FALSE(settlement.SettleQueueUpTo(deployedAt));
  EXPECT_EQ(settlement.PotentialPerHour(data.References(), Kind::MetalMine), 0.0);
  settlement.Deploy(9, CoreSquare, deployedAt);
  // The 300 saved seconds are counted again from the moment of deployment.
  EXPECT_EQ(settlement.QueueCompletesAt(), deployedAt + 300);
  EXPECT_FALSE(settlement.PausedQueueSeconds().has_value());
  // Deploying sets the settled time to now, so a later settle cannot pay out the day spent packed.
  EXPECT_EQ(settlement.ProducedUpTo(), deployedAt);
  EXPECT_EQ(settlement.StoredOf("Metal"), metal);
  EXPECT_EQ(settlement.SiteObjectId(), 9);
  EXPECT_EQ(settlement.Region(), WorldRegion::Core);
  // One second early leaves the raise queued, and the exact finish time completes it.
  EXPECT_FALSE(settlement.SettleQueueUpTo(deployedAt + 299));
  EXPECT_TRUE(settlement.SettleQueueUpTo(deployedAt + 300));
  EXPECT_EQ(settlement.HeadquartersLevel(), 2);
  EXPECT_FALSE(settlement.QueueJobId().has_value());
}

// Without a time argument, Pack and Deploy both measure against the settled time, which stays at
// Start here. The remaining 500 seconds therefore lead back to the same finish time.
TEST(SettlementTest, PackingWithoutATimestampFreezesTheRaiseAgainstProducedUpTo) {
  Settlement settlement = Founded();
  settlement.RestoreProducedUpTo(Start);
  settlement.BeginRaise(Kind::MetalMine, Start + 500);
  settlement.Pack();
  EXPECT_EQ(settlement.PausedQueueSeconds(), 500);
  settlement.Deploy(3, OuterSquare);
  EXPECT_EQ(settlement.QueueCompletesAt(), Start + 500);

  // A raise already overdue keeps 0, and one due by the packing time completes first.
  Settlement overdue = Founded();
  overdue.RestoreProducedUpTo(Start);
  overdue.BeginRaise(Kind::MetalMine, Start - 50);
  overdue.Pack();
  // The rest would be -50 seconds and is held at 0; the raise stays queued.
  EXPECT_EQ(overdue.PausedQueueSeconds(), 0);
  Settlement due = Founded();
  due.BeginRaise(Kind::MetalMine, Start);
  // Given a time, Pack first completes what is due by then. The mine goes from level 1 to 2, and
  // nothing is left to freeze.
  due.Pack(Start + 1);
  EXPECT_EQ(due.LevelOf(Kind::MetalMine), 2);
  EXPECT_FALSE(due.IsBusy());
  EXPECT_FALSE(due.PausedQueueSeconds().has_value());
}

TEST(SettlementTest, SpeedUpShortensOnlyTheRunningRaise) {
  struct Case {
    const char* name;
    bool staleId;
    int64_t now;
    int64_t seconds;
    bool accepted;
    int64_t completesAt;  // 0: completed
  };
  // With 600 seconds to run, 100 moves the finish to Start + 500, while 10,000 completes the raise
  // on the spot. The largest amount must do the same without overflowing. A raise that is already
  // due has nothing left to shorten and stays queued, since a refused speed-up does not settle it.
  const Case cases[] = {
      {"stale id", true, Start, 100, false, Start + 600},
      {"0 seconds", false, Start, 0, false, Start + 600},
      {"already due", false, Start + 600, 100, false, Start + 600},
      {"part of the rest", false, Start, 100, true, Start + 500},
      {"more than remains", false, Start, 10'000, true, 0},
      {"the largest amount", false, Start, EndOfTime, true, 0},
  };
  for (const Case& c : cases) {
    Settlement settlement = Founded();
    settlement.BeginRaise(Kind::MetalMine, Start + 600);
    const std::string jobId = c.staleId ? std::string(32, '0') : *settlement.QueueJobId();
    EXPECT_EQ(settlement.TrySpeedUp(jobId, c.now, c.seconds), c.accepted) << c.name;
    EXPECT_EQ(settlement.QueueCompletesAt(), c.completesAt) << c.name;
    // The level tells a completed raise from a refused one: the mine reaches 2 only where the
    // finish time has gone to 0.
    EXPECT_EQ(settlement.LevelOf(Kind::MetalMine), c.completesAt == 0 ? 2 : 1) << c.name;
  }
  Settlement packed = Founded();
  packed.BeginRaise(Kind::MetalMine, Start + 600);
  const std::string jobId = *packed.QueueJobId();
  packed.Pack(Start);
  // The id is the right one, but a packed raise is frozen and cannot be shortened.
  EXPECT_FALSE(packed.TrySpeedUp(jobId, Start, 100));
  EXPECT_FALSE(Founded().TrySpeedUp("", Start, 100));
}

// A spend is all of the amount or nothing: the store never goes below empty.
TEST(SettlementTest, SpendingTakesOnlyWhatIsStored) {
  // NaN compares false with everything, so a plain "more than stored" test would let it through;
  // it has to be refused explicitly.
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    const char* resourceId;
    double amount;
    bool spent;
    std::map<std::string, double> left;
  };
  // Spending 0 succeeds even for a resource that is not stored, but a resource id is still
  // required. Spending exactly what is there erases the entry instead of leaving a 0 behind.
  const Case cases[] = {
      {"part of the store", "Metal", 4, true, {{"Metal", 6}, {"Water", 2}}},
      {"all of it removes the entry", "Metal", 10, true, {{"Water", 2}}},
      {"nothing changes nothing", "Metal", 0, true, {{"Metal", 10}, {"Water", 2}}},
      {"more than is stored", "Metal", 10.5, false, {{"Metal", 10}, {"Water", 2}}},
      {"a resource not stored", "Ionex", 1, false, {{"Metal", 10}, {"Water", 2}}},
      {"nothing of a resource not stored", "Ionex", 0, true, {{"Metal", 10}, {"Water", 2}}},
      {"a negative amount", "Metal", -1, false, {{"Metal", 10}, {"Water", 2}}},
      {"an amount that is not a number", "Metal", NaN, false, {{"Metal", 10}, {"Water", 2}}},
      {"an infinite amount", "Metal", Infinity, false, {{"Metal", 10}, {"Water", 2}}},
      {"no resource", "", 0, false, {{"Metal", 10}, {"Water", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settlement settlement = Founded();
    settlement.RestoreStored("Metal", 10);
    settlement.RestoreStored("Water", 2);
    EXPECT_EQ(settlement.SpendFromStore(c.resourceId, c.amount), c.spent);
    // Comparing the whole map also shows that Water was left alone and that a refused spend
    // changed nothing.
    EXPECT_EQ(settlement.Stored(), c.left);
  }
}

// Help is asked with the running raise only, and goes with it.
TEST(SettlementTest, HelpIsAskedOnlyWithTheRunningRaise) {
  // With no raise queued there is no job to help, whatever id is given.
  Settlement idle = Founded();
  EXPECT_FALSE(idle.AskForHelp(std::string(32, '0')));
  EXPECT_FALSE(idle.AskForHelp(""));
  EXPECT_FALSE(idle.PendingHelpJobId().has_value());

  Settlement settlement = Founded();
  settlement.BeginRaise(Kind::MetalMine, Start + 600);
  const std::string jobId = *settlement.QueueJobId();
  for (const std::string& other : {std::string(32, '0'), std::string()}) {
    EXPECT_FALSE(settlement.AskForHelp(other)) << other;
    EXPECT_FALSE(settlement.PendingHelpJobId().has_value()) << other;
  }
  EXPECT_TRUE(settlement.AskForHelp(jobId));
  EXPECT_EQ(settlement.PendingHelpJobId(), jobId);
  // Asking for help only records the request; the job and its finish time stay as they were.
  EXPECT_EQ(settlement.QueueJobId(), jobId);
  EXPECT_EQ(settlement.QueueCompletesAt(), Start + 600);

  // The completed raise takes its help along; its id no longer asks for any.
  ASSERT_TRUE(settlement.SettleQueueUpTo(Start + 600));
  EXPECT_FALSE(settlement.PendingHelpJobId().has_value());
  EXPECT_FALSE(settlement.AskForHelp(jobId));
  // A further BeginRaise does not bring the finished job's id back to life.
  settlement.BeginRaise(Kind::MetalMine, Start + 1200);
  EXPECT_FALSE(settlement.AskForHelp(jobId));
  EXPECT_FALSE(settlement.PendingHelpJobId().has_value());
}

TEST(SettlementTest, TimeArithmeticSaturatesAtTheEndsOfTime) {
  Settlement settlement = Founded();
  settlement.BeginRaise(Kind::MetalMine, EndOfTime);
  // The true distance from here to EndOfTime does not fit in 64 bits, so the paused seconds stop
  // at the largest value.
  settlement.Pack(std::numeric_limits<int64_t>::min() + 10);
  EXPECT_EQ(settlement.PausedQueueSeconds(), EndOfTime);
  // Adding the saved seconds to a time five seconds before the end would overflow; the finish time
  // stops at EndOfTime instead.
  settlement.Deploy(1, OuterSquare, EndOfTime - 5);
  EXPECT_EQ(settlement.QueueCompletesAt(), EndOfTime);

  Settlement early = Founded();
  early.BeginRaise(Kind::MetalMine, std::numeric_limits<int64_t>::min() + 100);
  // Only 90 seconds remain, at the lowest end of the range. The huge speed-up must still be
  // compared with them without wrapping, and it completes the raise.
  EXPECT_TRUE(early.TrySpeedUp(*early.QueueJobId(), std::numeric_limits<int64_t>::min() + 10, EndOfTime));
  EXPECT_FALSE(early.IsBusy());
}

TEST(SettlementTest, WithoutResearchBonusEveryFactorIsExactlyOne) {
  const SettlementTestData data;
  Settlement settlement = Founded();
  settlement.SetEnergy({5, 10});
  // Compared exactly, not within a tolerance: without a bonus source the factors must leave the
  // base figures bit for bit unchanged.
  EXPECT_EQ(settlement.ResearchProductionMultiplier(), 1.0);
  EXPECT_EQ(settlement.Energy().TargetDemand, 10.0);
  EXPECT_EQ(settlement.CapacityFor(data.References(), Kind::MetalMine),
            SettlementRules::StorageCapacity(data.Database(), Kind::MetalMine, 1, 0));
  EXPECT_EQ(settlement.Bonus(ModifierTarget::ColonyProduction), 0.0);

  // The four colony targets get distinct values, and the default of 9.0 would visibly distort a
  // result that asked for some other target.
  settlement.SetResearchBonus([](ModifierTarget target) {
    switch (target) {
      case ModifierTarget::ColonyProduction:
        return 0.10;
      case ModifierTarget::ColonyNetwork:
        return 0.05;
      case ModifierTarget::ColonyStorage:
        return 0.25;
      case ModifierTarget::ColonyEnergySaving:
        return 0.5;
      default:
        return 9.0;
    }
  });
  // The production and network bonuses are added, 1 + 0.10 + 0.05; multiplying them would give
  // 1.155.
  EXPECT_DOUBLE_EQ(settlement.ResearchProductionMultiplier(), 1.15);
  EXPECT_DOUBLE_EQ(settlement.CapacityFor(data.References(), Kind::MetalMine), 3600.0 * 4 * 0.08 * 1.25);
  // The saving is held to 20 %.
  EXPECT_DOUBLE_EQ(settlement.Energy().TargetDemand, 8.0);
  // Supply 5 against the reduced demand of 8 works at 0.625, so 144 * 0.625 * 1.15 comes to 103.5
  // per hour.
  EXPECT_DOUBLE_EQ(settlement.PotentialPerHour(data.References(), Kind::MetalMine), 144.0 * 5 / 8 * 1.15);
}

TEST(SettlementTest, EnergyRatioAndText) {
  struct Case {
    SettlementEnergy energy;
    double ratio;
    bool isShort;
    const char* text;
  };
  // No demand counts as fully supplied, which avoids dividing by zero, and a surplus is held at 1.
  // In the text 62.5 rounds up to 63 %, and 1.005 prints as 1.01 although its nearest double lies
  // slightly below.
  const Case cases[] = {
      {{0, 0}, 1.0, false, "0/0 = 100 %"},
      {{0, 4}, 0.0, true, "0/4 = 0 %"},
      {{12.5, 20}, 0.625, true, "12.5/20 = 63 %"},
      {{30, 20}, 1.0, false, "30/20 = 100 %"},
      {{1.005, 3.333}, 1.005 / 3.333, true, "1.01/3.33 = 30 %"},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.energy.WorkingRatio(), c.ratio) << c.text;
    EXPECT_EQ(c.energy.IsShort(), c.isShort) << c.text;
    EXPECT_EQ(c.energy.ToString(), c.text);
  }
  // No supply against a demand credits nothing and still moves the settled time.
  const SettlementTestData data;
  Settlement settlement = Founded();
  settlement.RestoreProducedUpTo(Start);
  settlement.SetEnergy({0, 4});
  settlement.SettleProductionUpTo(data.References(), Start + 3600);
  EXPECT_TRUE(settlement.Stored().empty());
  // If the settled time stood still, this hour would be paid out later, once energy returned.
  EXPECT_EQ(settlement.ProducedUpTo(), Start + 3600);
}

TEST(SettlementTest, ReferenceProductionOfLevelAndSubUnitProducers) {
  // The real game data is used for the first figure: 231,566.5 * 4 / 3 is about 308,755.3 per
  // hour.
  const auto shipped = Testing::ShippedDatabase();
  ASSERT_NE(shipped, nullptr);
  const Core::ResourceDefinition* resource = nullptr;
  // The shipped mines have 30 levels, above 20: 4/3 of the top level.
  EXPECT_DOUBLE_EQ(SettlementProduction::MainLv30BaseProduction(shipped.get(), Kind::MetalMine, resource),
                   231'566.5 * 4 / 3);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->id, "Metal");

  SettlementTestData data;
  EXPECT_EQ(SettlementProduction::MainLv30BaseProduction(data.Database(), Kind::WaterFacility, resource), 1800.0);
  EXPECT_EQ(resource->id, "Water");
  EXPECT_EQ(SettlementProduction::MainLv30BaseProduction(data.Database(), Kind::Warehouse, resource), 0.0);
  // The out parameter is cleared for a kind without a resource, so the Water definition from the
  // call before does not linger.
  EXPECT_EQ(resource, nullptr);
  EXPECT_EQ(SettlementProduction::MainLv30BaseProduction(nullptr, Kind::MetalMine, resource), 0.0);

  // A sub-unit producer: four of its top sub-units at the top level's multiplier. Entries
  // without a resource or with nothing to yield are left out.
  Core::GameDatabase wells;
  auto metal = std::make_unique<Core::ResourceDefinition>();
  metal->id = "Metal";
  // The definition is moved into the database, so the level entries below must use the returned
  // pointer; metal is empty from here on.
  const Core::ResourceDefinition* wellMetal = wells.AddResource(std::move(metal));
  auto mine = std::make_unique<Core::BuildingDefinition>();
  mine->id = "MetalMine";
  mine->usesSubUnits = true;
  Core::BuildingLevelData top;
  top.subUnitEfficiencyBonus = 0.58f;
  // Only the last level counts: the first has no bonus, and the 0.58 of the second is the one
  // applied.
  mine->levels = {Core::BuildingLevelData{}, top};
  Core::SubUnitLevelData low;
  low.productionPerHour = {{wellMetal, 1.0}};
  Core::SubUnitLevelData high;
  // Just the first entry may count. The null resource would add 500, and the negative amount would
  // take 3 away.
  high.productionPerHour = {{wellMetal, 48'853.7}, {nullptr, 500.0}, {wellMetal, -3.0}};
  mine->subUnitLevels = {low, high};
  wells.AddBuilding(std::move(mine));
  // The sum is formed in float and widened afterwards, because adding in double would give a
  // slightly different multiplier.
  const double multiplier = static_cast<double>(1.0f + 0.58f);
  EXPECT_DOUBLE_EQ(SettlementProduction::MainLv30RoofMultiplier(&wells, Kind::MetalMine), multiplier);
  EXPECT_DOUBLE_EQ(SettlementProduction::MainLv30BaseProduction(&wells, Kind::MetalMine, resource),
                   48'853.7 * 4 * multiplier);
  // The multiplier is single precision, as authored.
  EXPECT_NEAR(SettlementProduction::MainLv30BaseProduction(&wells, Kind::MetalMine, resource), 48'853.7 * 4 * 1.58,
              0.05);
  EXPECT_EQ(resource, wellMetal);
  // A kind without a level bonus gets the neutral factor 1.
  EXPECT_EQ(SettlementProduction::MainLv30RoofMultiplier(data.Database(), Kind::Warehouse), 1.0);
}

TEST(SettlementTest, SharesAndStorageByLevelAndRegion) {
  const SettlementTestData data;
  const Core::ResourceDefinition* resource = nullptr;
  struct Case {
    int32_t level;
    WorldRegion region;
    double share;
  };
  // Each share is level / 10 times a regional factor: 0.7 in Core, 0.6 in Inner, 0.5 in Middle and
  // 0.4 in Outer. Level 4 in Inner gives 0.4 * 0.6 = 0.24, and level 0 or an invalid region gives
  // 0.
  const Case cases[] = {
      {10, WorldRegion::Core, 0.7},  {1, WorldRegion::Outer, 0.04}, {5, WorldRegion::Middle, 0.25},
      {4, WorldRegion::Inner, 0.24}, {0, WorldRegion::Core, 0.0},   {10, WorldRegion::Invalid, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(SettlementProduction::ShareOfMainLv30(c.level, c.region), c.share) << c.level;
    EXPECT_DOUBLE_EQ(SettlementProduction::PerHour(data.Database(), Kind::MetalMine, c.level, c.region, resource),
                     3600 * c.share)
        << c.level;
  }
  // Headquarters 5 and Warehouse 10 hold 3.2 hours of the reference.
  EXPECT_DOUBLE_EQ(SettlementRules::StorageCapacity(data.Database(), Kind::IonexExtractor, 5, 10), 7200 * 3.2);
  EXPECT_DOUBLE_EQ(SettlementRules::StorageCapacity(data.Database(), Kind::IonexExtractor, 0, 0), 0.0);
  // The Warehouse share counts even without a Headquarters: 5 / 10 * 0.4 is 0.2, which makes 5760
  // Ionex.
  EXPECT_DOUBLE_EQ(SettlementRules::StorageCapacity(data.Database(), Kind::IonexExtractor, 0, 5), 7200 * 4 * 0.2);
}

TEST(SettlementTest, StorageBoundaryIsWhenTheFirstStoreFills) {
  const SettlementTestData data;
  Settlement settlement = Founded();
  // At level 1 under Headquarters 1 every store fills in 8 h (1152 Metal at 144/h).
  EXPECT_EQ(settlement.NextStorageBoundaryAfter(data.References(), Start), Start + 28'800);
  // Some Metal already stored makes Metal the nearest; the seconds are rounded up.
  settlement.RestoreStored("Metal", 0.5);
  // 1151.5 Metal at 144 per hour takes 28,787.5 seconds. Rounding down would name a moment when
  // the store is not yet full.
  EXPECT_EQ(settlement.NextStorageBoundaryAfter(data.References(), Start), Start + 28'788);
  // A tiny remainder still costs a whole second, so the boundary lies after the time asked about
  // and a caller stepping from one to the next moves on.
  settlement.RestoreStored("Metal", 1152 - 1e-9);
  EXPECT_EQ(settlement.NextStorageBoundaryAfter(data.References(), Start), Start + 1);

  Settlement fresh = Founded();
  struct Case {
    int64_t after;
    int64_t expected;
  };
  // The first two rows lie on either side of the last boundary that fits, 28,800 seconds before
  // the end; beyond it the sum stops at EndOfTime. The lowest time is an ordinary start, not a
  // special value.
  const Case cases[] = {
      {EndOfTime - 28'801, EndOfTime - 1},
      {EndOfTime - 28'800, EndOfTime},
      {EndOfTime, EndOfTime},
      {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min() + 28'800},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fresh.NextStorageBoundaryAfter(data.References(), c.after), c.expected) << c.after;
  // Without a database there is no capacity and no rate, so no store ever fills.
  EXPECT_EQ(fresh.NextStorageBoundaryAfter(SettlementReferences(nullptr), Start), EndOfTime);
}

// The boundary is asked twice at one time by the colony chain, and the store is read through
// slots: whatever changes between two asks must reach the second answer.
TEST(SettlementTest, ARepeatedBoundaryQuestionSeesEveryChangeBetween) {
  const SettlementTestData data;
  const SettlementReferences& references = data.References();
  struct Case {
    const char* change;
    std::function<void(Settlement&)> apply;
  };
  const Case cases[] = {
      {"store restored", [](Settlement& s) { s.RestoreStored("Metal", 600); }},
      {"store emptied", [](Settlement& s) { s.RestoreStored("Metal", 0); }},
      {"store spent", [](Settlement& s) { s.SpendFromStore("Metal", 0.25); }},
      {"store spent to nothing", [](Settlement& s) { s.SpendFromStore("Metal", 0.5); }},
      {"an hour produced",
       [&references](Settlement& s) {
         // Two settles are needed, since the first only starts the clock and the second credits
         // the hour.
         s.SettleProductionUpTo(references, Start);
         s.SettleProductionUpTo(references, Start + 3600);
       }},
      {"Warehouse restored", [](Settlement& s) { s.RestoreLevel(Kind::Warehouse, 1); }},
      {"raise completed",
       [](Settlement& s) {
         s.BeginRaise(Kind::Warehouse, Start + 10);
         s.SettleQueueUpTo(Start + 10);
       }},
      {"storage bonus", [](Settlement& s) { s.SetResearchBonus([](ModifierTarget) { return 0.5; }); }},
      {"moved to the core",
       [](Settlement& s) {
         // Deploying follows Pack, and the new region raises the share at level 1 from 0.04 to
         // 0.07, so Metal fills at 252 per hour.
         s.Pack();
         s.Deploy(9, CoreSquare);
       }},
  };
  // One settlement is asked before and after the change, its twin only after it. An answer
  // remembered from the first ask would make the two differ.
  for (const Case& c : cases) {
    Settlement asked = Founded();
    asked.RestoreStored("Metal", 0.5);
    const int64_t before = asked.NextStorageBoundaryAfter(references, Start);
    c.apply(asked);
    Settlement fresh = Founded();
    fresh.RestoreStored("Metal", 0.5);
    c.apply(fresh);
    const int64_t expected = fresh.NextStorageBoundaryAfter(references, Start);
    // Guards the case itself: a change that left the boundary alone could not reveal a stale
    // answer.
    EXPECT_NE(expected, before) << c.change;
    EXPECT_EQ(asked.NextStorageBoundaryAfter(references, Start), expected) << c.change;
  }

  // A copy produces into its own store, never into the one its slots were found in.
  Settlement original = Founded();
  original.SettleProductionUpTo(references, Start);
  original.SettleProductionUpTo(references, Start + 3600);
  // The answer is not needed; asking makes the original look up its store before it is copied.
  original.NextStorageBoundaryAfter(references, Start + 3600);
  const auto kept = original.Stored();
  Settlement copy = original;
  copy.SettleProductionUpTo(references, Start + 2 * 3600);
  EXPECT_EQ(original.Stored(), kept);
  // The copy has two hours of Metal, 288, while the original keeps the 144 of its first hour.
  EXPECT_DOUBLE_EQ(copy.StoredOf("Metal"), 2 * kept.at("Metal"));
}

TEST(SettlementTest, PositionConstructorAndTextForm) {
  // A settlement built from a position has a region but no site object and no square.
  const Settlement free("col_x", WorldPoint(500.2, 480.0));
  EXPECT_EQ(free.Region(), WorldRegion::Core);
  EXPECT_EQ(free.SiteObjectId(), -1);
  EXPECT_FALSE(free.Coordinate().IsValid());
  for (const WorldPoint& point : {WorldPoint(std::nan(""), 3), WorldPoint(-1, 500), WorldPoint(1001, 500)}) {
    // The error is caught by hand so that its parameter name and message can be checked. The
    // failure line is reached only when the constructor accepts the NaN, negative or too large
    // coordinate.
    try {
      Settlement bad("col_y", point);
      ADD_FAILURE() << point.ToString();
    } catch (const Engine::ArgumentError& error) {
      EXPECT_EQ(error.ParamName(), "position");
      EXPECT_EQ(error.Message(), "Invalid settlement position.");
    }
  }

  Settlement settlement("col_0123456789ab", 4, Core::WorldCoordinate::At(12, 40));
  settlement.RestoreLevel(Kind::Headquarters, 3);
  settlement.RestoreLevel(Kind::Warehouse, 2);
  // The text gives the id, state, square and Headquarters level; the 2 counts the standing
  // buildings, here Headquarters and Warehouse.
  EXPECT_EQ(settlement.ToString(), "col_0123456789ab Established (12, 40) hq3 (2/11)");
  settlement.Pack();
  // Packing changes the state and the square but keeps the levels.
  EXPECT_EQ(settlement.ToString(), "col_0123456789ab Packed (invalid) hq3 (2/11)");
}

TEST(SettlementTest, RestoreHelpersKeepOnlyWhatIsThere) {
  Settlement settlement = Founded();
  // Restoring level 0 erases the entry, so the map lists only standing buildings.
  settlement.RestoreLevel(Kind::MetalMine, 0);
  EXPECT_FALSE(settlement.Levels().contains(Kind::MetalMine));
  EXPECT_EQ(settlement.LevelOf(Kind::MetalMine), 0);
  // A kind this build does not know is kept as given.
  const auto unknown = static_cast<Kind>(42);
  settlement.RestoreLevel(unknown, 3);
  EXPECT_EQ(settlement.LevelOf(unknown), 3);
  settlement.RestoreLevel(unknown, 0);
  settlement.RestoreStored("", 5);
  settlement.RestoreStored("Metal", 5);
  // A value that is not positive removes what was stored before, here the 5 Metal.
  settlement.RestoreStored("Metal", -1);
  EXPECT_TRUE(settlement.Stored().empty());
  EXPECT_EQ(settlement.StoredOf(std::nullopt), 0.0);

  // Job state only matters with a raise queued; paused seconds only while packed.
  settlement.RestoreJobState("job", "help", 40);
  EXPECT_FALSE(settlement.QueueJobId().has_value());
  EXPECT_FALSE(settlement.PendingHelpJobId().has_value());
  settlement.BeginRaise(Kind::Headquarters, Start + 100);
  const std::string fresh = *settlement.QueueJobId();
  EXPECT_EQ(fresh.size(), 32u);
  // The empty job id leaves the generated one in place, the help id is taken over, and the 40
  // seconds are dropped because the settlement is not packed.
  settlement.RestoreJobState("", "help", 40);
  EXPECT_EQ(settlement.QueueJobId(), fresh);
  EXPECT_EQ(settlement.PendingHelpJobId(), "help");
  EXPECT_FALSE(settlement.PausedQueueSeconds().has_value());
  // Gives the Pack below, which gets no time, a moment to measure the raise against.
  settlement.RestoreProducedUpTo(Start);
  settlement.Pack();
  // Once packed, the paused seconds are accepted, and a negative number is held at 0.
  settlement.RestoreJobState("saved", std::nullopt, -7);
  EXPECT_EQ(settlement.QueueJobId(), "saved");
  EXPECT_EQ(settlement.PausedQueueSeconds(), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Settlements
