/*
 * Checks the dispatch draft, and the suggestion offered for an empty slot, against a small
 * in-memory database of units with easy tonnages. Most tests are tables of cases: each builds a
 * draft through the fixture, applies an operation and compares the counts in row order.
 * ExpectBounded restates the bounds on stock and capacity, and a seeded random test applies it
 * after every edit. The closing tests feed inventories to DispatchFleetSuggestion using the same
 * units.
 */
#include "fleets/dispatch_draft_184.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "fleets/dispatch_fleet_suggestion.h"

namespace QuarnHalvane::Fleets {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int32_t Max = DispatchDraft184::MaxCount;

// A handful of hulls with tonnages chosen so that the sums are easy to follow.
class DispatchDraftTest : public ::testing::Test {
 protected:
  // Warship and Bulwark weigh the same, so they can compete as equal kinds. Only Warship has ten
  // tiers; the others stop at three, which makes tier 4 a missing tier for them. The last three
  // units carry tonnages of zero, NaN and infinity, which the draft has to leave out.
  DispatchDraftTest() {
    Add("Unit_Raider", Core::UnitFamily::Ship, Core::ShipClass::Raider, 1, 3);
    Add("Unit_Guardian", Core::UnitFamily::Ship, Core::ShipClass::Guardian, 1, 3);
    Add("Unit_Warship", Core::UnitFamily::Ship, Core::ShipClass::Warship, 3, 10);
    Add("Unit_Bulwark", Core::UnitFamily::Ship, Core::ShipClass::Guardian, 3, 3);
    Add("Unit_Robot", Core::UnitFamily::Robot, Core::ShipClass::Any, 1, 3);
    Add("Unit_Hauler", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 2, 3);
    Add("Unit_SpyDrone", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 1, 3);
    Add("Unit_Feather", Core::UnitFamily::Ship, Core::ShipClass::Raider, 0, 3);
    Add("Unit_Cloud", Core::UnitFamily::Ship, Core::ShipClass::Raider, NaN, 3);
    Add("Unit_Void", Core::UnitFamily::Ship, Core::ShipClass::Raider, Infinity, 3);
  }

  void Add(const char* id, Core::UnitFamily family, Core::ShipClass shipClass, double tonnage, int32_t tiers) {
    auto unit = std::make_unique<Core::UnitDefinition>();
    unit->id = id;
    unit->unitFamily = family;
    unit->shipClass = shipClass;
    unit->tonnage = tonnage;
    // The tiers are default entries, since these tests only depend on how many there are.
    unit->tiers.resize(static_cast<size_t>(tiers));
    database.AddUnit(std::move(unit));
  }

  DispatchDraft184 Draft(double capacity, const std::vector<FleetUnitRequest>& available,
                         const std::vector<FleetUnitRequest>& selected = {}) const {
    return DispatchDraft184(database, capacity, available, selected);
  }

  static std::vector<int32_t> Counts(const DispatchDraft184& draft) {
    std::vector<int32_t> counts;
    for (const DispatchDraftRow184& row : draft.Rows()) counts.push_back(row.Count());
    return counts;
  }

  // Gives the row order as one readable string, such as "Unit_Raider:2 Unit_Robot:1", so a wrong
  // order shows up whole in the failure message.
  static std::string Keys(const DispatchDraft184& draft) {
    std::string keys;
    for (const DispatchDraftRow184& row : draft.Rows())
      keys += (keys.empty() ? "" : " ") + row.UnitId() + ":" + std::to_string(row.Tier());
    return keys;
  }

  // The invariant, summed as the draft defines it.
  static void ExpectBounded(const DispatchDraft184& draft) {
    double used = 0;
    for (const DispatchDraftRow184& row : draft.Rows()) {
      EXPECT_GE(row.Count(), 0) << row.UnitId();
      EXPECT_LE(row.Count(), row.Available()) << row.UnitId();
      used += row.Tonnage() * row.Count();
    }
    // No tolerance is needed: the products are added in the same row order as in UsedWith, so this
    // is the very sum that Fits held to the capacity.
    EXPECT_LE(used, draft.Capacity());
  }

  Core::GameDatabase database;
};

TEST_F(DispatchDraftTest, ACapacityThatIsNotAFiniteNonNegativeNumberCarriesNothing) {
  // Positive infinity is in the list on purpose: it does not mean unlimited, it becomes 0 like the
  // others.
  for (const double capacity : {NaN, -1.0, -Infinity, Infinity, 0.0}) {
    SCOPED_TRACE(capacity);
    DispatchDraft184 draft = Draft(capacity, {{"Unit_Raider", 1, 10}}, {{"Unit_Raider", 1, 4}});
    EXPECT_EQ(draft.Capacity(), 0);
    EXPECT_EQ(draft.TotalCount(), 0);
    // The constructor has already been tried with a selection of 4; these calls take the other
    // routes by which a count could rise.
    draft.Fill();
    draft.Equalize();
    draft.SetCount("Unit_Raider", 1, 3);
    EXPECT_EQ(draft.TotalCount(), 0);
    ASSERT_EQ(draft.Rows().size(), 1u) << "the row is listed, only nothing fits";
  }
}

TEST_F(DispatchDraftTest, UnusableAvailableLinesMakeNoRow) {
  struct Case {
    const char* name;
    FleetUnitRequest request;
  };
  const std::vector<Case> cases = {
      {"no hulls", {"Unit_Raider", 1, 0}},        {"a negative count", {"Unit_Raider", 1, -4}},
      {"an unknown unit", {"Unit_Nobody", 1, 5}}, {"tier 0", {"Unit_Raider", 0, 5}},
      {"tier 11", {"Unit_Warship", 11, 5}},       {"a tier the unit lacks", {"Unit_Raider", 4, 5}},
      {"zero tonnage", {"Unit_Feather", 1, 5}},   {"tonnage that is not a number", {"Unit_Cloud", 1, 5}},
      {"infinite tonnage", {"Unit_Void", 1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The line serves as stock and as selection at once, so the case also shows that a selected
    // line without a row is dropped. Tier 11 fails the general tier limit, while tier 4 of the
    // raider passes it and fails on the unit's own tiers.
    const DispatchDraft184 draft = Draft(100, {c.request}, {c.request});
    EXPECT_TRUE(draft.Rows().empty());
    EXPECT_TRUE(draft.Requests().empty());
  }
  // No lists at all: nothing to select, and nothing breaks.
  DispatchDraft184 none(database, 10, {}, {});
  // With no rows there are no groups either, so Equalize has to return on its first pass.
  none.Equalize();
  none.Fill();
  none.SetAvailablePercent(100);
  EXPECT_TRUE(none.Rows().empty());
  EXPECT_EQ(none.TotalCount(), 0);
  EXPECT_EQ(none.UsedTonnage(), 0);
  // The highest tier the unit has is a row.
  EXPECT_EQ(Keys(Draft(100, {{"Unit_Warship", 10, 1}})), "Unit_Warship:10");
}

TEST_F(DispatchDraftTest, RowsAreMergedCappedAndInDraftOrder) {
  // The two raider lines of tier 1 merge to 5 + 7 = 12, and the guardian lines of tier 2 stay at
  // Max instead of wrapping when 9 is added.
  const DispatchDraft184 draft = Draft(10, {{"Unit_Robot", 3, 2},
                                            {"Unit_Raider", 1, 5},
                                            {"Unit_Raider", 1, 7},
                                            {"Unit_Guardian", 2, Max},
                                            {"Unit_Guardian", 2, 9},
                                            {"Unit_Raider", 2, 1},
                                            {"Unit_Guardian", 1, 1}});
  // The robot comes last although its tier 3 is the highest here, because ships go before robots
  // whatever the tier. Within tier 2 the id decides, which puts the guardian ahead of the raider.
  EXPECT_EQ(Keys(draft), "Unit_Guardian:2 Unit_Raider:2 Unit_Guardian:1 Unit_Raider:1 Unit_Robot:3");
  std::vector<int32_t> available;
  for (const DispatchDraftRow184& row : draft.Rows()) available.push_back(row.Available());
  EXPECT_EQ(available, (std::vector<int32_t>{Max, 1, 1, 12, 2}));
  EXPECT_TRUE(draft.Rows().back().IsRobot());
}

TEST_F(DispatchDraftTest, TheSelectionIsCutToStockThenToCapacityFromTheLastRows) {
  struct Case {
    const char* name;
    double capacity;
    std::vector<FleetUnitRequest> selected;
    // Warship:2, Raider:1, Robot:1 (tonnage 3, 1, 1; stock 4, 10, 10).
    std::vector<int32_t> counts;
  };
  // Two raider lines of 6 ask for 12 and get the stock of 10. Two robot lines of Max are held at
  // Max while they are summed and then cut to 10. The overweight case names the robots first to
  // show that the order of the selected lines has no influence; only the row order does.
  const std::vector<Case> cases = {
      {"fits whole", 100, {{"Unit_Warship", 2, 2}, {"Unit_Raider", 1, 3}, {"Unit_Robot", 1, 1}}, {2, 3, 1}},
      {"an unknown key is ignored", 100, {{"Unit_Raider", 3, 5}, {"Unit_Hauler", 1, 2}}, {0, 0, 0}},
      {"non-positive lines are ignored", 100, {{"Unit_Raider", 1, -3}, {"Unit_Raider", 1, 0}}, {0, 0, 0}},
      {"summed per key, then cut to the stock", 100, {{"Unit_Raider", 1, 6}, {"Unit_Raider", 1, 6}}, {0, 10, 0}},
      {"sums past the 32-bit range stay at the stock",
       1e12,
       {{"Unit_Robot", 1, Max}, {"Unit_Robot", 1, Max}},
       {0, 0, 10}},
      // 14 tonnes: the warships take 12, the raiders 2 of 5, the robots none.
      {"too heavy: later rows lose first",
       14,
       {{"Unit_Robot", 1, 4}, {"Unit_Raider", 1, 5}, {"Unit_Warship", 2, 4}},
       {4, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stock is also listed in reverse, so the expected counts rely on the draft's own sorting.
    const DispatchDraft184 draft =
        Draft(c.capacity, {{"Unit_Robot", 1, 10}, {"Unit_Raider", 1, 10}, {"Unit_Warship", 2, 4}}, c.selected);
    EXPECT_EQ(Counts(draft), c.counts);
    ExpectBounded(draft);
  }
}

TEST_F(DispatchDraftTest, PercentIsClampedRoundedDownAndComputedWithoutOverflow) {
  struct Case {
    int32_t percent;
    int32_t available;
    int32_t expected;
  };
  // Fractions are dropped, not rounded: 33% of 10 is 3.3 and gives 3, and 50% of Max is
  // 1,073,741,823.5 and gives 1,073,741,823.
  const std::vector<Case> cases = {
      {150, 10, 10},
      {-5, 10, 0},
      {33, 10, 3},
      {100, 10, 10},
      {0, 10, 0},
      // 100 × 2,147,483,647 wraps in 32 bits.
      {100, Max, Max},
      {50, Max, 1'073'741'823},
      {99, Max, 2'126'008'810},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + "% of " + std::to_string(c.available));
    // The capacity of 1e12 is far above Max one-tonne hulls, so only the percentage limits the
    // result. One raider is selected beforehand; the cases that expect 0 fail if that old count
    // survives.
    DispatchDraft184 draft = Draft(1e12, {{"Unit_Raider", 1, c.available}}, {{"Unit_Raider", 1, 1}});
    draft.SetAvailablePercent(c.percent);
    EXPECT_EQ(draft.Rows()[0].Count(), c.expected);
  }
  // The share is taken row by row until the capacity is spent.
  DispatchDraft184 draft = Draft(10, {{"Unit_Warship", 2, 4}, {"Unit_Raider", 1, 10}});
  // Half of the warships is 2 hulls and 6 tonnes. Half of the raiders would be 5, but only 4
  // tonnes are left.
  draft.SetAvailablePercent(50);
  EXPECT_EQ(Counts(draft), (std::vector<int32_t>{2, 4}));
}

TEST_F(DispatchDraftTest, SetCountFillAndClearActOnlyOnRowsThatExist) {
  DispatchDraft184 draft = Draft(10, {{"Unit_Warship", 2, 2}, {"Unit_Raider", 1, 10}});
  draft.SetCount("Unit_Raider", 1, 4);
  EXPECT_EQ(Counts(draft), (std::vector<int32_t>{0, 4}));
  // These keys miss in different ways: a tier that is not in stock, a unit the database knows but
  // the draft has no row for, and an id that differs only in case. None of them may disturb the 4
  // raiders already chosen.
  for (const auto& [id, tier] : std::vector<std::pair<std::string, int32_t>>{
           {"Unit_Raider", 2}, {"Unit_Hauler", 1}, {"unit_raider", 1}, {"", 1}}) {
    draft.SetCount(id, tier, 9);
    EXPECT_EQ(Counts(draft), (std::vector<int32_t>{0, 4})) << id << ":" << tier;
  }
  // The request is cut to the stock of 10, which also fills the 10 tonnes exactly; a load equal to
  // the capacity still fits.
  draft.SetCount("Unit_Raider", 1, Max);
  EXPECT_EQ(Counts(draft), (std::vector<int32_t>{0, 10}));
  draft.SetCount("Unit_Raider", 1, -1);
  EXPECT_EQ(Counts(draft), (std::vector<int32_t>{0, 0}));
  draft.Fill();
  EXPECT_EQ(Counts(draft), (std::vector<int32_t>{2, 4})) << "earlier rows take the capacity first";
  EXPECT_DOUBLE_EQ(draft.UsedTonnage(), 10);
  draft.Clear();
  EXPECT_EQ(draft.TotalCount(), 0);
  // A row of another draft is not this draft's.
  const DispatchDraft184 other = Draft(10, {{"Unit_Raider", 1, 10}});
  // The other draft's row has the same unit and tier as one here, yet it is ignored, because a row
  // is matched by its place in the draft's own storage and not by its key.
  draft.Select(other.Rows()[0], 3);
  EXPECT_EQ(draft.TotalCount(), 0);
}

TEST_F(DispatchDraftTest, EqualizeSharesTheCapacityBetweenKinds) {
  struct Case {
    const char* name;
    double capacity;
    std::vector<FleetUnitRequest> available;
    // In draft order.
    std::vector<int32_t> counts;
  };
  // With 101 tonnes each kind gets a quota of 50.5 and buys 50. The last tonne splits into two
  // halves that buy nothing, so the guardians, first in row order, take it. In the 30-tonne case
  // both kinds get 15: the raiders spend 4 on tier 2 and 11 on tier 1, and the warships buy 5
  // hulls of 3 tonnes.
  const std::vector<Case> cases = {
      {"two equal kinds take half each", 100, {{"Unit_Raider", 1, 1000}, {"Unit_Guardian", 1, 1000}}, {50, 50}},
      {"an odd capacity leaves a hull between them",
       101,
       {{"Unit_Raider", 1, 1000}, {"Unit_Guardian", 1, 1000}},
       {51, 50}},
      {"a small kind is filled, the other takes the rest",
       100,
       {{"Unit_Raider", 1, 1000}, {"Unit_Guardian", 1, 7}},
       {7, 93}},
      // Tier 2 before tier 1 of the same kind; the warships' 3-tonne hulls share with the raiders.
      {"a kind's rows fill highest tier first",
       30,
       {{"Unit_Raider", 1, 100}, {"Unit_Raider", 2, 4}, {"Unit_Warship", 1, 100}},
       {4, 11, 5}},
      {"everything fits: every hull", 1000, {{"Unit_Raider", 1, 3}, {"Unit_Robot", 1, 2}}, {3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DispatchDraft184 draft = Draft(c.capacity, c.available);
    draft.Equalize();
    EXPECT_EQ(Counts(draft), c.counts) << Keys(draft);
    ExpectBounded(draft);
  }
}

TEST_F(DispatchDraftTest, EqualizeBuysAHullNoQuotaCouldAfford) {
  // 5 tonnes between two 3-tonne kinds: a quota of 2.5 buys neither, so the first kind with the
  // least aboard takes one, and the 2 tonnes left hold no other.
  DispatchDraft184 draft = Draft(5, {{"Unit_Warship", 1, 5}, {"Unit_Bulwark", 1, 5}});
  draft.Equalize();
  EXPECT_EQ(Keys(draft), "Unit_Bulwark:1 Unit_Warship:1");
  EXPECT_EQ(Counts(draft), (std::vector<int32_t>{1, 0}));
  // With a raider beside them the spare tonnes go to it instead.
  DispatchDraft184 mixed = Draft(5, {{"Unit_Warship", 1, 5}, {"Unit_Raider", 1, 5}});
  // The first quotas of 2.5 buy 2 raiders and no warship. Of the 3 tonnes left, 1.5 buys a third
  // raider. Now a warship no longer fits, so the raiders are the only kind still open and receive
  // the last 2 tonnes.
  mixed.Equalize();
  EXPECT_EQ(Counts(mixed), (std::vector<int32_t>{5, 0}));
  ExpectBounded(mixed);
}

TEST_F(DispatchDraftTest, RequestsListRowsWithHullsInDraftOrder) {
  DispatchDraft184 draft = Draft(100, {{"Unit_Robot", 1, 5}, {"Unit_Raider", 1, 5}, {"Unit_Warship", 3, 5}},
                                 {{"Unit_Robot", 1, 2}, {"Unit_Warship", 3, 1}});
  // The raiders have a row but no hulls selected, so they must not appear. The warship comes first
  // although the selection named the robots first.
  const std::vector<FleetUnitRequest> requests = draft.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].UnitId, "Unit_Warship");
  EXPECT_EQ(requests[0].Tier, 3);
  EXPECT_EQ(requests[0].Count, 1);
  EXPECT_EQ(requests[1].UnitId, "Unit_Robot");
  EXPECT_EQ(requests[1].Count, 2);
  // A rebuild over the same stock with these requests is the same selection.
  EXPECT_EQ(Counts(Draft(100, {{"Unit_Robot", 1, 5}, {"Unit_Raider", 1, 5}, {"Unit_Warship", 3, 5}}, requests)),
            Counts(draft));
}

TEST_F(DispatchDraftTest, AffordableAndRemainingTonnage) {
  EXPECT_EQ(DispatchDraft184::Affordable(10, 3, 100), 3);
  EXPECT_EQ(DispatchDraft184::Affordable(10, 3, 2), 2);
  // A price equal to the budget is still affordable: 3 × 3 = 9.
  EXPECT_EQ(DispatchDraft184::Affordable(9, 3, 100), 3);
  EXPECT_EQ(DispatchDraft184::Affordable(2.9, 3, 100), 0);
  EXPECT_EQ(DispatchDraft184::Affordable(100, 3, 0), 0);
  EXPECT_EQ(DispatchDraft184::Affordable(100, 3, -5), 0);
  // The budget never limits this search, so it has to climb all the way to the largest 32-bit
  // count without its midpoint wrapping.
  EXPECT_EQ(DispatchDraft184::Affordable(1e300, 1, Max), Max);
  EXPECT_FALSE(DispatchDraft184::IsFinite(NaN));
  EXPECT_FALSE(DispatchDraft184::IsFinite(-Infinity));
  // IsFinite says nothing about the sign; negative capacities are turned away by a separate test
  // in the constructor.
  EXPECT_TRUE(DispatchDraft184::IsFinite(-1e308));

  // One of the 5 raiders is already selected, so only 4 of them still count towards what could be
  // added.
  const DispatchDraft184 draft = Draft(20, {{"Unit_Warship", 1, 2}, {"Unit_Raider", 1, 5}}, {{"Unit_Raider", 1, 1}});
  std::vector<const DispatchDraftRow184*> rows;
  for (const DispatchDraftRow184& row : draft.Rows()) rows.push_back(&row);
  EXPECT_DOUBLE_EQ(draft.RemainingTonnage(rows), 10) << "6 for the warships, 4 for the raiders left";
  // The warships alone could add 6 tonnes, which is already past the capacity of 5, so the sum
  // stops there and the raiders are not looked at.
  const DispatchDraft184 small = Draft(5, {{"Unit_Warship", 1, 2}, {"Unit_Raider", 1, 5}});
  rows.clear();
  for (const DispatchDraftRow184& row : small.Rows()) rows.push_back(&row);
  EXPECT_DOUBLE_EQ(small.RemainingTonnage(rows), 5) << "held to the capacity";
}

// Random edits never break the invariant, whatever order they come in.
TEST_F(DispatchDraftTest, RandomEditsKeepEveryCountWithinStockAndTonnageWithinCapacity) {
  const std::vector<const char*> units = {"Unit_Raider", "Unit_Guardian", "Unit_Warship", "Unit_Robot", "Unit_Hauler"};
  // NaN and −3 act as a capacity of 0. The values 0.5 and 33.3 leave a remainder that no whole
  // hull can use, and 1e12 leaves stock as the main limit.
  const std::vector<double> capacities = {0, 0.5, 7, 33.3, 1000, 1e9, 1e12, NaN, -3};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each seed starts its own generator, so a failing seed named in the trace can be run alone.
    // The standard does not fix how uniform_int_distribution maps its values, so another library
    // may produce other edits from the same seed.
    std::mt19937 random(seed);
    const auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
    const auto stock = [&] {
      std::vector<FleetUnitRequest> lines;
      for (int32_t i = pick(0, 7); i > 0; --i) {
        // About one line in four holds a stock near Max, so merging such lines reaches the cap.
        // The rest run from −2 to 60 and include counts that make no row.
        const int32_t count = pick(0, 3) == 0 ? pick(Max - 10, Max) : pick(-2, 60);
        // Tier 0 is never valid, and tier 4 exists only for the warship, so some lines are dropped
        // by the tier checks.
        lines.push_back({units[static_cast<size_t>(pick(0, 4))], pick(0, 4), count});
      }
      return lines;
    };
    std::vector<FleetUnitRequest> available = stock();
    DispatchDraft184 draft = Draft(capacities[static_cast<size_t>(pick(0, 8))], available, stock());
    ExpectBounded(draft);
    // The steps stop at the first failure, so the report shows the edit that caused it and not a
    // string of later ones.
    for (int step = 0; step < 30 && !HasFailure(); ++step) {
      switch (pick(0, 6)) {
        case 0:
          // Without rows the upper bound would be −1, and a distribution from 0 to −1 is not
          // allowed.
          if (!draft.Rows().empty()) {
            const auto& row = draft.Rows()[static_cast<size_t>(pick(0, static_cast<int32_t>(draft.Rows().size()) - 1))];
            draft.Select(row, pick(-5, 80));
          }
          break;
        case 1:
          draft.SetCount(units[static_cast<size_t>(pick(0, 4))], pick(1, 3), pick(0, 3) == 0 ? Max : pick(-1, 70));
          break;
        case 2:
          draft.Fill();
          break;
        case 3:
          draft.Equalize();
          break;
        case 4:
          draft.SetAvailablePercent(pick(-20, 130));
          break;
        case 5:
          draft.Clear();
          break;
        default: {
          // A rebase: the same selection over new stock and a new capacity.
          const std::vector<FleetUnitRequest> selection = draft.Requests();
          // The selection was made over the old stock, so it can name rows that the new one lacks
          // or counts above it. The constructor has to drop or cut these for the new draft to stay
          // within its bounds.
          available = stock();
          draft = Draft(capacities[static_cast<size_t>(pick(0, 8))], available, selection);
          break;
        }
      }
      ExpectBounded(draft);
    }
  }
}

// Suggestions for an empty slot.

Core::UnitInventoryEntry Ready(const char* unit, int32_t tier, int32_t count) {
  Core::UnitInventoryEntry entry;
  entry.UnitId = unit;
  entry.Tier = tier;
  entry.ReadyCount = count;
  return entry;
}

TEST_F(DispatchDraftTest, NoSuggestionForASlotThatIsNotEmpty) {
  const std::vector<Core::UnitInventoryEntry> inventory = {Ready("Unit_Raider", 1, 5)};
  struct Case {
    const char* name;
    Core::FleetSlotState state;
    bool units;
    std::optional<Core::FleetCargo> cargo;
    std::optional<Core::FleetCargo> legacyCargo;
  };
  // Each case departs from an empty slot in a single respect, so a failure points to the condition
  // that was missed.
  const std::vector<Case> cases = {
      {"allocated", Core::FleetSlotState::Allocated, false, std::nullopt, std::nullopt},
      {"returning", Core::FleetSlotState::Returning, false, std::nullopt, std::nullopt},
      {"holds units", Core::FleetSlotState::Empty, true, std::nullopt, std::nullopt},
      {"carries cargo", Core::FleetSlotState::Empty, false, Core::FleetCargo{0, 1, 0, 0}, std::nullopt},
      {"carries older cargo", Core::FleetSlotState::Empty, false, std::nullopt, Core::FleetCargo{0, 0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::FleetSlotSaveData slot;
    slot.State = c.state;
    // A default entry is enough: the slot counts as holding units because the list is not empty.
    if (c.units) slot.Entries.push_back({});
    slot.Cargo = c.cargo;
    slot.LegacyCargo = c.legacyCargo;
    EXPECT_TRUE(DispatchFleetSuggestion::ForEmptySlot(&slot, inventory, database, 100, false).empty());
  }
  EXPECT_TRUE(DispatchFleetSuggestion::ForEmptySlot(nullptr, inventory, database, 100, false).empty());
  Core::FleetSlotSaveData empty;
  // The cargo is present but all its amounts are zero. The suggestion has to look at the amounts
  // and not just at whether a record exists.
  empty.Cargo = Core::FleetCargo{};
  EXPECT_EQ(DispatchFleetSuggestion::ForEmptySlot(&empty, inventory, database, 100, false).size(), 1u)
      << "an empty cargo record is no cargo";
}

TEST_F(DispatchDraftTest, TheSuggestionFillsTheCapacityAndNeedsAWarshipForAHunt) {
  const Core::FleetSlotSaveData slot;
  struct Case {
    const char* name;
    std::vector<Core::UnitInventoryEntry> inventory;
    double capacity;
    bool gather;
    std::string expected;
  };
  // In the first case the ships weigh 1 + 9 + 4 = 14 of 15 tonnes, which leaves room for one robot
  // out of 50. When gathering with 9 tonnes, the tier 2 hauler takes 2 and three of tier 1 take 6;
  // the last tonne is too little for another. The 3-tonne warship cannot enter a 2-tonne slot, and
  // the robots that would fit are not enough for a hunt without it.
  const std::vector<Case> cases = {
      {"ships by tier, then robots, to the capacity",
       {Ready("Unit_Robot", 3, 50), Ready("Unit_Raider", 1, 4), Ready("Unit_Warship", 2, 3),
        Ready("Unit_Guardian", 2, 1)},
       15,
       false,
       "Unit_Guardian:2×1 Unit_Warship:2×3 Unit_Raider:1×4 Unit_Robot:3×1"},
      {"robots and civilian hulls alone are no hunt",
       {Ready("Unit_Robot", 1, 9), Ready("Unit_SpyDrone", 1, 9), Ready("Unit_Hauler", 1, 9)},
       100,
       false,
       ""},
      {"a robot ahead of a warship in the list still waits for it",
       {Ready("Unit_Robot", 3, 2), Ready("Unit_Raider", 1, 1)},
       100,
       false,
       "Unit_Raider:1×1 Unit_Robot:3×2"},
      {"a hunt leaves civilian hulls home",
       {Ready("Unit_Hauler", 1, 9), Ready("Unit_Raider", 1, 2)},
       100,
       false,
       "Unit_Raider:1×2"},
      {"gathering takes haulers only",
       {Ready("Unit_Raider", 3, 9), Ready("Unit_Hauler", 1, 9), Ready("Unit_Hauler", 2, 1)},
       9,
       true,
       "Unit_Hauler:2×1 Unit_Hauler:1×3"},
      {"gathering without haulers", {Ready("Unit_Raider", 1, 9)}, 100, true, ""},
      {"unknown units, tiers the unit lacks and none ready are passed over",
       {Ready("Unit_Nobody", 1, 9), Ready("Unit_Warship", 11, 9), Ready("Unit_Raider", 4, 9),
        Ready("Unit_Raider", 2, 0), Ready("Unit_Feather", 1, 9), Ready("Unit_Raider", 1, 1)},
       100,
       false,
       "Unit_Raider:1×1"},
      {"a warship too heavy for the slot does not count",
       {Ready("Unit_Warship", 1, 3), Ready("Unit_Robot", 1, 3)},
       2,
       false,
       ""},
      {"no capacity", {Ready("Unit_Raider", 1, 3)}, 0, false, ""},
      {"a capacity that is not a number", {Ready("Unit_Raider", 1, 3)}, NaN, false, ""},
      {"an unbounded capacity", {Ready("Unit_Raider", 1, 3)}, Infinity, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string got;
    // Joining the requests into one string compares order, tiers and counts together.
    for (const FleetUnitRequest& r :
         DispatchFleetSuggestion::ForEmptySlot(&slot, c.inventory, database, c.capacity, c.gather))
      got += (got.empty() ? "" : " ") + r.UnitId + ":" + std::to_string(r.Tier) + "×" + std::to_string(r.Count);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
