/*
 * Checks the debris sums against worked costs, the losses that must leave nothing, and the text of
 * an outcome. Units are built on the spot with a single tier, so each expected number follows from
 * 0.4 times cost times count.
 */
#include "fleets/debris_calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resource_definition.h"
#include "core/unit_definition.h"

namespace QuarnHalvane::Fleets {
namespace {

using Loss = DebrisCalculator::Loss;

// The units hold pointers to these resource members, so a Costs object must outlive each unit it
// makes.
struct Costs {
  Core::ResourceDefinition metal, ionex, crystal, water;
  Costs() {
    metal.id = "Metal";
    ionex.id = "Ionex";
    crystal.id = "EnergyCrystal";
    water.id = "Water";
  }
  // One tier costing the amounts.
  Core::UnitDefinition Unit(double m, double i, double c, double w = 0) {
    Core::UnitDefinition unit;
    unit.id = "Unit_Test";
    Core::UnitTierData tier;
    // Amounts of 0 add no entry, so Unit(0, 0, 0) ends up with an empty cost list, which is how
    // the unpriced unit below is made.
    for (auto [resource, amount] : {std::pair{&metal, m}, {&ionex, i}, {&crystal, c}, {&water, w}})
      if (amount != 0) tier.cost.push_back({resource, amount});
    unit.tiers.push_back(tier);
    return unit;
  }
};

TEST(DebrisCalculatorTest, FortyPercentOfTheCostRoundedAwayFromZeroAndTheThresholdOnTheRoundedTotal) {
  Costs costs;
  struct Case {
    double metal, ionex, crystal;
    int32_t count;
    Core::DebrisOutcome expected;
  };
  const Case cases[] = {
      {1000, 500, 375, 1, {400, 200, 150, true}},
      // 399.6 rounds to 400: still 750.
      {999, 500, 375, 1, {400, 200, 150, true}},
      {1870, 0, 0, 1, {748, 0, 0, false}},
      // 2.5 rounds away from zero.
      {6.25, 0, 0, 1, {3, 0, 0, false}},
      // The count multiplies every cost; water is no debris.
      {625, 300, 0, 3, {750, 360, 0, true}},
  };
  for (const Case& c : cases) {
    // Each unit also costs 99 Water, which must never show up in the outcome.
    const Core::UnitDefinition unit = costs.Unit(c.metal, c.ionex, c.crystal, 99);
    const std::vector<Loss> losses{{&unit, 1, c.count}};
    EXPECT_EQ(DebrisCalculator::For(losses), c.expected) << c.metal << " Metal × " << c.count;
  }
}

TEST(DebrisCalculatorTest, LossesThatCannotBePricedLeaveNothing) {
  Costs costs;
  const Core::UnitDefinition priced = costs.Unit(1000, 0, 0);
  Core::UnitDefinition unpriced = costs.Unit(0, 0, 0);
  const std::vector<Loss> losses{
      {nullptr, 1, 5},    // no unit
      {&priced, 2, 5},    // no such tier
      {&priced, 1, 0},    // nothing lost
      {&priced, 1, -3},   // nor a negative count
      {&unpriced, 1, 5},  // no canonical cost
  };
  EXPECT_EQ(DebrisCalculator::For(losses), Core::DebrisOutcome::None());
  EXPECT_EQ(DebrisCalculator::For({}), Core::DebrisOutcome::None());
  // Sums add up across losses before rounding: 2 × 1.25 = 2.5 → 1 (0.4 × 2.5 = 1.0).
  const Core::UnitDefinition small = costs.Unit(1.25, 0, 0);
  // Rounding each loss alone would give 0.5 → 1 twice, so 2; the expected 1 proves that the sum is
  // rounded only once.
  const std::vector<Loss> two{{&small, 1, 1}, {&small, 1, 1}};
  EXPECT_EQ(DebrisCalculator::For(two).Metal, 1);
}

// The totals in the text are the sums of the three parts, 750 and 748, either side of the
// threshold.
TEST(DebrisCalculatorTest, TheTextSaysWhetherTheOutcomeSpawns) {
  EXPECT_EQ((Core::DebrisOutcome{400, 200, 150, true}).ToString(), "Debris 400M/200I/150C = 750 (spawns)");
  EXPECT_EQ((Core::DebrisOutcome{748, 0, 0, false}).ToString(), "Debris 748M/0I/0C = 748 (discarded)");
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
