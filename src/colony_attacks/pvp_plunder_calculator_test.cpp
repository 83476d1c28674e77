/*
 * Tests the plunder quote from its refusals to the sharing of the hold, then the conversion to
 * whole units, the march cost behind the entitlements and the ledger. The quote tests go through a
 * fixture that fixes the Command Centre at level 1, so Metal and Ionex entitlements are the same
 * throughout and the cases vary outcome, hold, stock and production. Expected amounts depend on
 * the prices and cargo values of the shared game data; changing those means working the numbers
 * out again.
 */
#include "colony_attacks/pvp_plunder_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/save/fleet_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "testing/colony_attack_game_data.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

using Combat::CombatOutcome;

// The integer division cuts the timestamp to the start of its UTC day, and 43,200 seconds lead to
// midday. A minute later is therefore the same day, and another 43,200 seconds land exactly on the
// next midnight.
constexpr int64_t Noon = 1'800'000'000 / 86'400 * 86'400 + 43'200;

// Healthy and damaged hulls are set apart because damaged ones add nothing to the hold.
Core::FleetUnitEntry Hulls(const char* unit, int32_t tier, int32_t healthy, int32_t damaged = 0) {
  Core::FleetUnitEntry entry;
  entry.UnitId = unit;
  entry.Tier = tier;
  entry.HealthyCount = healthy;
  entry.DamagedCount = damaged;
  return entry;
}

Core::FleetSlotSaveData Slot(std::vector<Core::FleetUnitEntry> entries) {
  Core::FleetSlotSaveData slot;
  slot.Entries = std::move(entries);
  return slot;
}

// Holds, with the game data's prices: a tier-1 hauler 20, a tier-1 warship 1, a tier-2 one 0.7.
const Core::FleetSlotSaveData HoldOf20 = Slot({Hulls("Unit_Hauler", 1, 1)});
// Ten warships at 1 each. Half the size of the hauler's hold, it is small enough to force the
// candidates below to share.
const Core::FleetSlotSaveData HoldOf10 = Slot({Hulls("Unit_Warship", 1, 10)});
// Above zero but below one unit: it passes the check for a surviving hold and still cannot carry
// anything.
const Core::FleetSlotSaveData HoldOfSevenTenths = Slot({Hulls("Unit_Warship", 2, 1)});
const Core::FleetSlotSaveData OnlyDamagedHulls = Slot({Hulls("Unit_Hauler", 1, 0, 4), Hulls("Unit_Warship", 1, 0, 9)});

class PvpPlunderCalculatorTest : public ::testing::Test {
 protected:
  // Leaves out protection and production by default, which makes the whole stock exposed and the
  // water and crystal entitlements 0.
  PlunderResult Quote(CombatOutcome outcome, const Core::FleetSlotSaveData* slot, int32_t previous,
                      const ResourceAmounts& stored, const ResourceAmounts& protectedAmounts = {},
                      const ResourceAmounts& net = {}) {
    return PvpPlunderCalculator::Quote(&data.Database(), outcome, slot, 1, previous, stored, protectedAmounts, net);
  }

  Testing::ColonyAttackGameData data;
};

// Looks resources up with at(), so a key missing from the loot throws instead of passing as 0.
void ExpectLoot(const PlunderResult& result, int64_t metal, int64_t ionex, int64_t water, int64_t crystal) {
  EXPECT_EQ(result.ActualLoot.at("Metal"), metal);
  EXPECT_EQ(result.ActualLoot.at("Ionex"), ionex);
  EXPECT_EQ(result.ActualLoot.at("Water"), water);
  EXPECT_EQ(result.ActualLoot.at("EnergyCrystal"), crystal);
}

// A quarter of the march cost at Command Centre 1 entitles to 50 Metal and 16.67 Ionex; plenty
// of everything is stored.
const ResourceAmounts Plenty{{"Metal", 1e6}, {"Ionex", 1e6}, {"Water", 1e6}, {"EnergyCrystal", 1e6}};

// Each row passes the checks before the one it is meant to fail, so the expected reason also pins
// their order. The row without a slot is eligible by its victory and still reports
// OutcomeNotEligible.
TEST_F(PvpPlunderCalculatorTest, WhyNothingIsTaken) {
  struct Case {
    const char* name;
    CombatOutcome outcome;
    const Core::FleetSlotSaveData* slot;
    int32_t previous;
    ResourceAmounts stored;
    ResourceAmounts protectedAmounts;
    bool eligible;
    PlunderZeroReason reason;
  };
  const Case cases[] = {
      {"a draw", CombatOutcome::Draw, &HoldOf20, 0, Plenty, {}, false, PlunderZeroReason::OutcomeNotEligible},
      {"a defeat", CombatOutcome::Defeat, &HoldOf20, 0, Plenty, {}, false, PlunderZeroReason::OutcomeNotEligible},
      {"a defeat by retreat",
       CombatOutcome::DefeatByRetreat,
       &HoldOf20,
       0,
       Plenty,
       {},
       false,
       PlunderZeroReason::OutcomeNotEligible},
      {"no slot", CombatOutcome::Victory, nullptr, 0, Plenty, {}, true, PlunderZeroReason::OutcomeNotEligible},
      {"a third victory that day",
       CombatOutcome::Victory,
       &HoldOf20,
       2,
       Plenty,
       {},
       true,
       PlunderZeroReason::RepeatExhausted},
      {"only damaged hulls",
       CombatOutcome::VictoryByRetreat,
       &OnlyDamagedHulls,
       0,
       Plenty,
       {},
       true,
       PlunderZeroReason::NoSurvivingCargo},
      {"water 500 against 600 protected",
       CombatOutcome::Victory,
       &HoldOf20,
       0,
       {{"Water", 500}},
       {{"Water", 600}},
       true,
       PlunderZeroReason::NothingExposed},
      // Water and crystal are owed by the hour, and this colony produces neither.
      {"exposed but not owed",
       CombatOutcome::Victory,
       &HoldOf20,
       0,
       {{"Water", 500}, {"EnergyCrystal", 80}},
       {},
       true,
       PlunderZeroReason::NoEntitlement},
      {"a hold below one unit",
       CombatOutcome::Victory,
       &HoldOfSevenTenths,
       0,
       Plenty,
       {},
       true,
       PlunderZeroReason::NoSurvivingCargo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlunderResult result = Quote(c.outcome, c.slot, c.previous, c.stored, c.protectedAmounts);
    EXPECT_EQ(result.EligibleOutcome, c.eligible);
    EXPECT_EQ(result.ZeroReason, c.reason);
    EXPECT_EQ(result.TotalActualLoot(), 0);
    EXPECT_FALSE(result.Plundered());
    // A quote that takes nothing must not count as a plunder, so the ledger count is the same
    // before and after.
    EXPECT_EQ(result.LedgerCountBefore, c.previous);
    EXPECT_EQ(result.LedgerCountAfter, c.previous);
    // Even the earliest return carries an entry for each of the four resources, so readers need
    // not check for missing keys.
    EXPECT_EQ(result.ActualLoot.size(), 4u);
  }
  EXPECT_DOUBLE_EQ(Quote(CombatOutcome::Victory, &HoldOf20, 0, {{"Water", 500}}, {{"Water", 600}}).Exposed.at("Water"),
                   0);
  // The hold is reported as 0.7, unrounded: the loot is nothing because floor(0.7) leaves no unit
  // to share out, not because the capacity was read as 0.
  EXPECT_DOUBLE_EQ(Quote(CombatOutcome::Victory, &HoldOfSevenTenths, 0, Plenty).SurvivingCargoCapacity, 0.7);
}

// Water is owed for one hour of production and crystal for two, so 100 and 30 an hour give 100 and
// 60. With one earlier plunder everything is halved, Metal from 50 to 25.
TEST_F(PvpPlunderCalculatorTest, EntitlementsHalveWithTheDaysSecondPlunder) {
  // The negative Metal rate is there to show that production has no say in what is owed of Metal.
  const ResourceAmounts net{{"Water", 100}, {"EnergyCrystal", 30}, {"Metal", -500}};
  struct Case {
    int32_t previous;
    double share;
    double water;
    double crystal;
    double metal;
  };
  for (const Case& c : {Case{0, 1, 100, 60, 50}, Case{1, 0.5, 50, 30, 25}}) {
    SCOPED_TRACE(c.previous);
    const PlunderResult result = Quote(CombatOutcome::Victory, &HoldOf20, c.previous, Plenty, {}, net);
    EXPECT_DOUBLE_EQ(result.RepeatShare, c.share);
    EXPECT_DOUBLE_EQ(result.Entitlement.at("Water"), c.water);
    EXPECT_DOUBLE_EQ(result.Entitlement.at("EnergyCrystal"), c.crystal);
    // Metal and Ionex come from the march cost, whatever the colony produces.
    EXPECT_DOUBLE_EQ(result.Entitlement.at("Metal"), c.metal);
    // The march costs 200 Metal and 66.67 Ionex, a ratio of three to one that the quarter share
    // and the halving both keep.
    EXPECT_NEAR(result.Entitlement.at("Ionex"), c.metal / 3, 1e-9);
    EXPECT_EQ(result.ZeroReason, PlunderZeroReason::None);
  }
}

// With a hold of 20 the candidates of 20.2 floor to 10, 5 and 3. Two units are left, but no
// candidate has room for another whole one, so 18 are taken. With a hold of 10 the shares 5.25,
// 2.82 and 1.93 floor to 5, 2 and 1, and the two left go to Metal and Ionex; crystal comes later
// in the order and gets none despite its larger fraction.
TEST_F(PvpPlunderCalculatorTest, TheHoldIsSharedByCandidateAndTheLeftoverOnlyGoesWhereAWholeUnitFits) {
  // Exposed × 0.8 makes the candidates 10.6, 5.7, 0 and 3.9; crystal is owed 20 for 10 an hour.
  const ResourceAmounts stored{{"Metal", 13.25}, {"Ionex", 7.125}, {"EnergyCrystal", 4.875}};
  // Candidates 6.5 and 5.5: a hold of 10 shares them as 5.42 and 4.58, and the leftover unit fits
  // Metal's 6.5 with nothing to spare.
  const ResourceAmounts tight{{"Metal", 8.125}, {"Ionex", 6.875}};
  // Ten crystals an hour owe 20, well above the 3.9 exposed, so the stock and not the entitlement
  // sets the crystal candidate.
  const ResourceAmounts net{{"EnergyCrystal", 10}};
  struct Case {
    const char* name;
    const Core::FleetSlotSaveData* slot;
    const ResourceAmounts* stored;
    double candidateMetal, candidateIonex, candidateCrystal;
    int64_t metal, ionex, crystal, total;
  };
  const Case cases[] = {
      {"a hold of 20", &HoldOf20, &stored, 10.6, 5.7, 3.9, 10, 5, 3, 18},
      {"a hold of 10", &HoldOf10, &stored, 10.6, 5.7, 3.9, 6, 3, 1, 10},
      {"6.5 floored to 5", &HoldOf10, &tight, 6.5, 5.5, 0, 6, 4, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlunderResult result = Quote(CombatOutcome::Victory, c.slot, 0, *c.stored, {}, net);
    // Candidates are compared before the hold is applied, so they are equal in the first two rows
    // while the loot differs.
    EXPECT_NEAR(result.Candidate.at("Metal"), c.candidateMetal, 1e-9);
    EXPECT_NEAR(result.Candidate.at("Ionex"), c.candidateIonex, 1e-9);
    EXPECT_DOUBLE_EQ(result.Candidate.at("Water"), 0);
    EXPECT_NEAR(result.Candidate.at("EnergyCrystal"), c.candidateCrystal, 1e-9);
    ExpectLoot(result, c.metal, c.ionex, 0, c.crystal);
    EXPECT_EQ(result.TotalActualLoot(), c.total);
    EXPECT_EQ(result.ZeroReason, PlunderZeroReason::None);
  }
}

// Puts NaN and infinity in stock, protection and rate in turn. An unreadable protection counts as
// none, so all 100 Ionex are exposed; 80 could go, but 16.67 are owed, hence 16. Crystal is
// exposed but its rate reads as 0, so nothing of it is owed.
TEST_F(PvpPlunderCalculatorTest, WhatIsNotAFiniteNumberReadsAsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const ResourceAmounts stored{{"Metal", nan}, {"Ionex", 100}, {"Water", inf}, {"EnergyCrystal", 100}};
  const ResourceAmounts protectedAmounts{{"Ionex", nan}};
  const ResourceAmounts net{{"Water", inf}, {"EnergyCrystal", nan}};
  const PlunderResult result = Quote(CombatOutcome::Victory, &HoldOf20, 0, stored, protectedAmounts, net);
  EXPECT_DOUBLE_EQ(result.Exposed.at("Metal"), 0);
  EXPECT_DOUBLE_EQ(result.Exposed.at("Water"), 0);
  EXPECT_DOUBLE_EQ(result.Exposed.at("Ionex"), 100);
  EXPECT_DOUBLE_EQ(result.Entitlement.at("Water"), 0);
  EXPECT_DOUBLE_EQ(result.Entitlement.at("EnergyCrystal"), 0);
  // Only Ionex is both exposed and owed.
  ExpectLoot(result, 0, 16, 0, 0);
}

// Infinity gives 0 while the finite 1e30 gives the 64-bit maximum. 9.2e18 lies just under 2^63,
// about 9.22e18, and must still convert exactly.
TEST(PvpPlunderCalculatorUnitsTest, WholeUnitsStayWithin64Bits) {
  struct Case {
    double amount;
    int64_t units;
  };
  const Case cases[] = {{3.99, 3},
                        {0.7, 0},
                        {-2, 0},
                        {std::numeric_limits<double>::quiet_NaN(), 0},
                        {std::numeric_limits<double>::infinity(), 0},
                        {9.2e18, 9'200'000'000'000'000'000},
                        {1e30, std::numeric_limits<int64_t>::max()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(PvpPlunderCalculator::WholeUnits(c.amount), c.units);
  }
}

// The cost is tonnage / 30 hulls times the price per hull, without rounding the hulls: 1000 / 30 =
// 33.33 at 6 Metal gives 200, at 2 Ionex 66.67.
TEST(PvpPlunderRulesTest, TheMarchCostNeedsAReferenceWarshipWithTonnageAndATier) {
  Testing::ColonyAttackGameData data;
  // 1,000 t of 30 t hulls at tier 1 (tier 2 needs Command Centre 99); level 0 counts as 1.
  for (int32_t level : {0, 1}) {
    const ResourceAmounts cost = PlunderRules::FullCombatMarchCost(&data.Database(), level);
    EXPECT_NEAR(cost.at("Metal"), 200, 1e-9);
    EXPECT_NEAR(cost.at("Ionex"), 1000.0 / 15, 1e-9);
    EXPECT_EQ(cost.count("Water"), 0u);
  }
  // Level 99 adds 170 t for each of the 98 levels above the first, 17,660 t in all, and reaches
  // tier 2, where a hull costs 4.2 Metal instead of 6.
  EXPECT_NEAR(PlunderRules::FullCombatMarchCost(&data.Database(), 99).at("Metal"), (1000 + 170 * 98) / 30.0 * 4.2,
              1e-6);
  EXPECT_TRUE(PlunderRules::FullCombatMarchCost(nullptr, 1).empty());
  // Changes the game data for the rest of the test, so it has to come last. A hull without tonnage
  // would mean dividing by zero; the cost comes back empty instead.
  data.warship->tonnage = 0;
  EXPECT_TRUE(PlunderRules::FullCombatMarchCost(&data.Database(), 1).empty());
}

// Starts with an entry from the day before, one already at the 32-bit maximum and an empty one.
// The first recording drops the old and the empty entry and adds a new one, the second raises it
// to 2, and the third finds its count full and leaves it, so two entries remain.
TEST(PvpPlunderLedgerTest, RecordingKeepsOnlyTheDayAndSaturates) {
  Core::PlunderLedgerSaveData ledger;
  const int64_t today = Core::PlunderLedgerSaveData::DayKeyOf(Noon);
  ledger.Entries.push_back(Core::PlunderLedgerEntry{"player:a", "player:b", today - 1, 1});
  ledger.Entries.push_back(
      Core::PlunderLedgerEntry{"player:a", "player:c", today, std::numeric_limits<int32_t>::max()});
  ledger.Entries.push_back(std::nullopt);

  PvpPlunderCalculator::RecordSuccess(&ledger, "player:a", "player:b", Noon);
  PvpPlunderCalculator::RecordSuccess(&ledger, "player:a", "player:b", Noon + 60);
  PvpPlunderCalculator::RecordSuccess(&ledger, "player:a", "player:c", Noon);
  ASSERT_EQ(ledger.Entries.size(), 2u);
  EXPECT_EQ(ledger.CountFor("player:a", "player:b", today), 2);
  EXPECT_EQ(ledger.CountFor("player:a", "player:b", today - 1), 0);
  EXPECT_EQ(ledger.CountFor("player:a", "player:c", today), std::numeric_limits<int32_t>::max());

  // Past midnight the next plunder starts the new day alone.
  PvpPlunderCalculator::RecordSuccess(&ledger, "player:a", "player:b", Noon + 43'200);
  ASSERT_EQ(ledger.Entries.size(), 1u);
  EXPECT_EQ(ledger.CountFor("player:a", "player:b", today + 1), 1);

  // The first pass has an empty attacker, the second an empty defender; neither may add an entry.
  for (const char* empty : {"", "x"}) {
    PvpPlunderCalculator::RecordSuccess(&ledger, empty, std::string(empty) == "x" ? "" : "player:b", Noon + 43'200);
  }
  EXPECT_EQ(ledger.Entries.size(), 1u);
  // Passes if it simply returns, as there is no ledger to look at.
  PvpPlunderCalculator::RecordSuccess(nullptr, "player:a", "player:b", Noon);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
