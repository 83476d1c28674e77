/*
 * Runs SettlementConstruction against a real registry and the full catalogue, with a fake clock
 * and a VIP level the tests can change. The early tests cover price, duration and the order of
 * refusals; the later ones follow a raise to completion, feed in steps that cannot be paid, and
 * drive automation. Most figures come from the MetalMine's level 2 step: 965 seconds, 13,484
 * Metal, 6,742 Ionex and 2,697 Water. Refusals are checked for leaving the store and queue as they
 * were.
 */
#include "settlements/settlement_construction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/game_database.h"
#include "core/modifiers/modifier_target.h"
#include "core/resource_definition.h"
#include "settlements/settlement.h"
#include "settlements/settlement_building_catalog.h"
#include "settlements/settlement_registry.h"
#include "settlements/settlement_test_support.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Settlements {
namespace {

using Kind = ColonyBuildingKind;
using Result = SettlementBuildResult;
using Automation = SettlementConstruction::AutomationState;

// Also the fake clock's time, so TryRaise and a TryRaiseAt given Start begin at the same moment.
constexpr int64_t Start = 1'800'000'000;

// One settlement as an ark founds it, in a registry whose construction holds the catalogue.
class SettlementConstructionTest : public ::testing::Test {
 protected:
  // The pointer must be the one Restore returns, because CanRaiseAt accepts only the instance the
  // registry holds.
  SettlementConstructionTest() {
    SettlementBuildingCatalog::Register(construction, data.Database());
    settlement = registry.Restore(Settlement::FoundedByArk(1, OuterSquare));
  }

  // Sets all four amounts, so nothing from an earlier call is left over. EnergyCrystal may stay at
  // 0 for steps up to level 2, which cost none.
  void Store(double metal, double ionex, double water, double crystal = 0) {
    settlement->RestoreStored("Metal", metal);
    settlement->RestoreStored("Ionex", ionex);
    settlement->RestoreStored("Water", water);
    settlement->RestoreStored("EnergyCrystal", crystal);
  }
  // Answers 0 for other targets, so a quote that asked for the wrong modifier would show the
  // unshortened time.
  void BuildSpeed(double bonus) {
    registry.SetResearchBonus([bonus](Core::ModifierTarget target) {
      return target == Core::ModifierTarget::ColonyBuildSpeed ? bonus : 0.0;
    });
  }

  // Members are built in this order and destroyed in reverse: the registry needs the data, and the
  // construction holds pointers to the registry and the clock.
  SettlementTestData data;
  Testing::FakeClock clock{Start};
  SettlementRegistry registry{"player:local", data.Database()};
  int32_t vip = 5;
  // The lambda reads vip at each call, so a test can change the level after the construction is
  // built.
  SettlementConstruction construction{&registry, &clock.Clock(), [this] { return vip; }};
  Settlement* settlement = nullptr;
};

TEST_F(SettlementConstructionTest, ARaiseCostsExactlyItsQuoteAndOneUnitShortOfAnyIsRefused) {
  struct Case {
    const char* name;
    double metal, ionex, water;
    Result expected;
  };
  // Each refused case lacks one unit of a single resource. Totals are checked in id order, with
  // Water last, so the Water case also shows that nothing is spent while earlier resources pass.
  const Case cases[] = {
      {"exactly the quote", 13'484, 6'742, 2'697, Result::Success},
      {"a Metal short", 13'483, 6'742, 2'697, Result::InsufficientResources},
      {"an Ionex short", 13'484, 6'741, 2'697, Result::InsufficientResources},
      {"a Water short", 13'484, 6'742, 2'696, Result::InsufficientResources},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    registry.LoadFrom(nullptr);
    // Taken anew in each round, since the pointer from the previous round need not be the
    // registry's instance any more.
    settlement = registry.Restore(Settlement::FoundedByArk(1, OuterSquare));
    Store(c.metal, c.ionex, c.water);
    // A copy, so that a partly paid raise would show up as a difference.
    const std::map<std::string, double> before = settlement->Stored();

    EXPECT_EQ(construction.TryRaiseAt(settlement, Kind::MetalMine, Start), c.expected);
    if (c.expected == Result::Success) {
      // The amounts match the quote exactly, so spending leaves no entry behind, not even one of
      // zero.
      EXPECT_TRUE(settlement->Stored().empty());
      EXPECT_EQ(settlement->QueuedKind(), Kind::MetalMine);
      EXPECT_EQ(settlement->QueueCompletesAt(), Start + 965);
      EXPECT_TRUE(settlement->QueueJobId().has_value());
      // Help is requested by SettleAutomaticAt, not by a raise started directly.
      EXPECT_FALSE(settlement->PendingHelpJobId().has_value());
    } else {
      EXPECT_EQ(settlement->Stored(), before);
      EXPECT_FALSE(settlement->IsBusy());
    }
  }
}

TEST_F(SettlementConstructionTest, TheBuildSpeedBonusShortensARaiseToNoLessThanASecond) {
  struct Case {
    const char* name;
    double bonus;
    int64_t seconds;
  };
  // The huge bonus brings 965 seconds down to a tiny fraction, which rounds up to 1. Dividing by 1
  // + bonus with -0.5 would double the time to 1,930, and with infinity would give 0, so both are
  // treated as no bonus.
  const Case cases[] = {
      {"no bonus", 0.0, 965},
      {"half again as fast, rounded up", 0.5, 644},
      {"a huge bonus", 1e12, 1},
      {"a negative bonus counts nothing", -0.5, 965},
      {"a bonus that is not a number counts nothing", std::nan(""), 965},
      {"an infinite bonus counts nothing", std::numeric_limits<double>::infinity(), 965},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildSpeed(c.bonus);
    const auto quote = construction.Quote(settlement, Kind::MetalMine);
    ASSERT_TRUE(quote.has_value());
    EXPECT_EQ(quote->Seconds(), c.seconds);
    ASSERT_EQ(quote->Cost().size(), 4u);
    // The bonus shortens the time only; the price stays the same.
    EXPECT_EQ(quote->Cost()[0].amount, 13'484);
  }
  // The free founding rows stay at 0 seconds whatever the bonus.
  BuildSpeed(0.5);
  // Its MetalMine is at level 0, so the quote is for the free level 1 row. Quote does not consult
  // the registry, so this settlement need not be in it.
  Settlement bare("col_bare", 2, OuterSquare);
  bare.RestoreLevel(Kind::Headquarters, 1);
  EXPECT_EQ(construction.Quote(&bare, Kind::MetalMine)->Seconds(), 0);
  EXPECT_EQ(construction.Quote(nullptr, Kind::MetalMine), std::nullopt);
}

TEST_F(SettlementConstructionTest, RefusalsComeInOrderAndChangeNothing) {
  Store(1e9, 1e9, 1e9, 1e9);
  // Copied after the store is filled: it has the id and the means of the original and differs only
  // in address.
  Settlement stale = *settlement;
  Settlement* bare = registry.Restore(Settlement("col_bare", 2, OuterSquare));
  // Has a Headquarters but no MetalMine yet, which makes the MetalMine's next step the founding
  // row of 0 seconds.
  bare->RestoreLevel(Kind::Headquarters, 1);
  bare->RestoreStored("Metal", 1e9);
  Settlement* packed = registry.Restore(Settlement::FoundedByArk(3, OuterSquare));
  packed->RestoreStored("Metal", 1e9);
  packed->RestoreStored("Ionex", 1e9);
  packed->RestoreStored("Water", 1e9);
  // Packed only after its store is full, so being packed is the only thing that can refuse it.
  packed->Pack(Start);

  struct Case {
    const char* name;
    const Settlement* target;
    Kind kind;
    Result expected;
  };
  // CanRaise changes nothing, so the successful Headquarters case does not occupy the queue for
  // the checks after it. Kind 11 lies one past the last kind.
  const Case cases[] = {
      {"no settlement", nullptr, Kind::MetalMine, Result::SettlementUnavailable},
      {"a stale copy", &stale, Kind::MetalMine, Result::SettlementUnavailable},
      {"packed, with a step and the store", packed, Kind::MetalMine, Result::Packed},
      {"an undefined kind", settlement, static_cast<Kind>(11), Result::InvalidBuilding},
      {"the Headquarters, paid from the store", settlement, Kind::Headquarters, Result::Success},
      {"a free founding row cannot be raised", bare, Kind::MetalMine, Result::CostNotAuthored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(construction.CanRaise(c.target, c.kind), c.expected);
  }
  // The Headquarters' level 1 lets the other kinds reach level 2 only.
  settlement->RestoreLevel(Kind::MetalMine, 2);
  // Level 3 has a step and the store could pay for it, so this answer shows that the settlement's
  // own limits are asked before the cost.
  EXPECT_EQ(construction.CanRaise(settlement, Kind::MetalMine), Result::CapReached);
  // A raise whose end would pass the end of time.
  settlement->RestoreLevel(Kind::MetalMine, 1);
  // Leaves 964 seconds before the largest int64_t, one fewer than the raise needs. The next call
  // leaves exactly 965 and passes, ending on that largest value.
  EXPECT_EQ(construction.TryRaiseAt(settlement, Kind::MetalMine, std::numeric_limits<int64_t>::max() - 964),
            Result::CostNotAuthored);
  EXPECT_EQ(construction.TryRaiseAt(settlement, Kind::MetalMine, std::numeric_limits<int64_t>::max() - 965),
            Result::Success);
  // The raise just started holds the queue, so a second kind is refused although the store could
  // still pay for it.
  EXPECT_EQ(construction.TryRaiseAt(settlement, Kind::IonexExtractor, Start), Result::QueueBusy);
}

TEST_F(SettlementConstructionTest, ANewSettlementBuildsItsWarehouseFromTheLevelOneStep) {
  // Exactly the level 1 price: a fifth of 135,956 is 27,191.2 and a twentieth is 6,797.8, rounded
  // to 27,191 and 6,798.
  Store(135'956, 27'191, 6'798);
  const auto quote = construction.Quote(settlement, Kind::Warehouse);
  ASSERT_TRUE(quote.has_value());
  EXPECT_EQ(quote->Seconds(), 571);
  std::map<std::string, double> totals;
  ASSERT_TRUE(SettlementConstruction::Totals(&*quote, totals));
  // EnergyCrystal stays in the totals at 0, and a zero total is met by a store that holds none.
  EXPECT_EQ(totals, (std::map<std::string, double>{
                        {"EnergyCrystal", 0}, {"Ionex", 27'191}, {"Metal", 135'956}, {"Water", 6'798}}));
  ASSERT_EQ(construction.TryRaise(settlement, Kind::Warehouse), Result::Success);
  EXPECT_EQ(settlement->QueueCompletesAt(), Start + 571);
  EXPECT_TRUE(settlement->Stored().empty());
  // One second early the level must still be 0; settling up to the completion time itself counts
  // as reaching it.
  registry.SettleUpTo(Start + 570);
  EXPECT_EQ(settlement->LevelOf(Kind::Warehouse), 0);
  registry.SettleUpTo(Start + 571);
  EXPECT_EQ(settlement->LevelOf(Kind::Warehouse), 1);
}

TEST_F(SettlementConstructionTest, StepsThatCannotBePaidAreNotAuthored) {
  // No step registered for the next level.
  SettlementConstruction empty(&registry, &clock.Clock(), [] { return 5; });
  Store(1e9, 1e9, 1e9, 1e9);
  EXPECT_EQ(empty.CanRaise(settlement, Kind::MetalMine), Result::CostNotAuthored);

  // Static data without "EnergyCrystal": every step has an entry no store can pay.
  Core::GameDatabase partial;
  for (const char* id : {"Metal", "Ionex", "Water"}) {
    auto resource = std::make_unique<Core::ResourceDefinition>();
    resource->id = id;
    partial.AddResource(std::move(resource));
  }
  SettlementConstruction lacking(&registry, &clock.Clock(), [] { return 5; });
  SettlementBuildingCatalog::Register(lacking, &partial);
  // The next steps of these four kinds cost 0 EnergyCrystal, yet they are refused: Totals rejects
  // an entry without a resource before it looks at the amount.
  for (const Kind kind : {Kind::Headquarters, Kind::MetalMine, Kind::Warehouse, Kind::SentinelTower}) {
    EXPECT_EQ(lacking.CanRaise(settlement, kind), Result::CostNotAuthored);
  }

  struct Case {
    const char* name;
    std::optional<SettlementConstruction::Step> step;
    bool expected;
  };
  const Core::ResourceDefinition* metal = data.Metal();
  // Each failing step breaks one condition. In the overflow case both amounts are finite, but
  // 1e308 twice exceeds the range of a double, so only the check on the running sum can catch it.
  const Case cases[] = {
      {"no step", std::nullopt, false},
      {"under a second", SettlementConstruction::Step(0, {{metal, 1}}), false},
      {"no cost", SettlementConstruction::Step(5, {}), false},
      {"an entry without a resource", SettlementConstruction::Step(5, {{nullptr, 1}}), false},
      {"a negative amount", SettlementConstruction::Step(5, {{metal, -1}}), false},
      {"an amount that is not a number", SettlementConstruction::Step(5, {{metal, std::nan("")}}), false},
      {"a sum that overflows", SettlementConstruction::Step(5, {{metal, 1e308}, {metal, 1e308}}), false},
      {"two entries of one resource add up", SettlementConstruction::Step(5, {{metal, 2}, {metal, 3}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with an unrelated entry to show that Totals clears the map whether it succeeds or
    // fails.
    std::map<std::string, double> totals{{"stale", 1}};
    EXPECT_EQ(SettlementConstruction::Totals(c.step ? &*c.step : nullptr, totals), c.expected);
    if (c.expected) {
      EXPECT_EQ(totals, (std::map<std::string, double>{{"Metal", 5}}));
    } else {
      // Looks only for the old entry, because a failed call may leave sums it had already made.
      EXPECT_FALSE(totals.contains("stale"));
    }
  }
}

// Removes one obstacle at a time in the order AutomationFor tests them, then adds the queue and
// packing back.
TEST_F(SettlementConstructionTest, AutomationOpensOnlyForVipFiveOnAnIdleDeployedSettlement) {
  EXPECT_EQ(construction.AutomationFor(nullptr), Automation::Disabled);
  EXPECT_EQ(construction.AutomationFor(settlement), Automation::Disabled);
  settlement->SetAutoUpgradeEnabled(true);
  vip = 4;
  EXPECT_EQ(construction.AutomationFor(settlement), Automation::VipRequired);
  // An empty VIP function is treated like a level that is too low, not as an unlimited one.
  SettlementConstruction withoutVip(&registry, &clock.Clock(), nullptr);
  EXPECT_EQ(withoutVip.AutomationFor(settlement), Automation::VipRequired);
  vip = 5;
  // Nothing in the game approves a priority: automation waits here.
  EXPECT_EQ(construction.AutomationFor(settlement), Automation::PriorityNotApproved);
  construction.ApprovedPriority = [](const Settlement&) { return std::optional<Kind>(Kind::MetalMine); };
  EXPECT_EQ(construction.AutomationFor(settlement), Automation::NoEligibleStep);
  // Fills the queue directly, without quote or payment, because only the busy state matters here.
  settlement->BeginRaise(Kind::IonexExtractor, Start + 10);
  EXPECT_EQ(construction.AutomationFor(settlement), Automation::QueueBusy);
  // The raise is still queued, so the answer shows that packing is tested before the queue.
  settlement->Pack(Start);
  EXPECT_EQ(construction.AutomationFor(settlement), Automation::Packed);
}

// The road a future priority takes: each settle step starts the approved raise of every open
// settlement and asks the alliance's help with it; a raise after a completion starts at its time.
TEST_F(SettlementConstructionTest, AnApprovedPriorityRaisesAtEachSettleAndAsksForHelp) {
  Settlement* other = registry.Restore(Settlement::FoundedByArk(2, OuterSquare));
  for (Settlement* each : {settlement, other}) {
    each->SetAutoUpgradeEnabled(true);
    // Enough for two raises in a row, the MetalMine's and then the IonexExtractor's level 2. Half
    // of 18,877 is 9,438.5 and is charged as 9,438, so one Ionex is left at the end.
    each->RestoreStored("Metal", 13'484 + 18'877);
    each->RestoreStored("Ionex", 6'742 + 9'439);
    each->RestoreStored("Water", 2'697 + 3'775);
  }
  // The two settlements hold the same stock, so only this switch can explain why the other one
  // stays idle.
  other->SetAutoUpgradeEnabled(false);
  construction.SettleAutomaticAt(Start);
  EXPECT_FALSE(settlement->IsBusy()) << "no priority, no raise";

  // Chooses by the current level, so the same function moves on to the IonexExtractor once the
  // MetalMine has reached level 2.
  construction.ApprovedPriority = [](const Settlement& asked) {
    return asked.LevelOf(Kind::MetalMine) < 2 ? std::optional<Kind>(Kind::MetalMine)
                                              : std::optional<Kind>(Kind::IonexExtractor);
  };
  construction.SettleAutomaticAt(Start);
  ASSERT_EQ(settlement->QueuedKind(), Kind::MetalMine);
  EXPECT_EQ(settlement->PendingHelpJobId(), settlement->QueueJobId());
  EXPECT_FALSE(other->IsBusy());

  // The registry completes the raise at its time, and construction starts the next one there.
  const int64_t done = settlement->QueueCompletesAt();
  EXPECT_EQ(registry.NextBoundaryAfter(Start), done);
  // Settling must come first: while the finished raise still sits in the queue, AutomationFor
  // answers QueueBusy and no new raise starts.
  registry.SettleUpTo(done);
  construction.SettleAutomaticAt(done);
  EXPECT_EQ(settlement->LevelOf(Kind::MetalMine), 2);
  ASSERT_EQ(settlement->QueuedKind(), Kind::IonexExtractor);
  // Counted from the time passed in. The fake clock still stands at Start, so a raise timed by the
  // clock would end too early.
  EXPECT_EQ(settlement->QueueCompletesAt(), done + 965);
  EXPECT_EQ(settlement->PendingHelpJobId(), settlement->QueueJobId());

  // A refused raise waits for the next settle step and changes nothing.
  registry.SettleUpTo(done + 965);
  const auto stored = settlement->Stored();
  // The Warehouse's first level needs 135,956 Metal, far more than the two raises have left, so
  // TryRaiseAt refuses and no help is asked.
  construction.ApprovedPriority = [](const Settlement&) { return std::optional<Kind>(Kind::Warehouse); };
  construction.SettleAutomaticAt(done + 965);
  EXPECT_FALSE(settlement->IsBusy());
  EXPECT_EQ(settlement->Stored(), stored);
}

}  // namespace
}  // namespace QuarnHalvane::Settlements
