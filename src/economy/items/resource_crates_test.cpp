/*
 * Runs ResourceCrates against fake pack owners and a ResourceInventory, checking which crates get
 * planned, what packs and storage hold after an execution, and that a refusal or failed action
 * changes nothing. A test fills the fixture's owners and inventory first, then builds a
 * ResourceCrates over them, quotes a cost and, where execution matters, hands the plan back with a
 * current cost and an action. Tables of cases cover ties between options, changed costs and
 * altered plans. A second, plainly written planner is compared with Quote on 300 seeded random
 * colonies.
 */
#include "economy/items/resource_crates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/items/item_economy_refusal.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"
#include "testing/fake_crate_owner.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ResourceAmount;
using Core::ResourceDefinition;
using Pack = Testing::FakeCrateOwner::Pack;

// Four stored resources of 10,000 each and Population without a storage limit.
class ResourceCratesTest : public ::testing::Test {
 protected:
  ResourceCratesTest() {
    Engine::Log::SetEchoToStderr(false);
    metal = AddResource("Metal", 1, true);
    ionex = AddResource("Ionex", 2, true);
    water = AddResource("Water", 3, true);
    crystal = AddResource("EnergyCrystal", 4, true);
    population = AddResource("Population", 5, false);
    inventory = std::make_unique<ResourceInventory>(&database, &clock.Clock());
  }

  // The database takes over the definition and the returned raw pointer stays a view into it, so
  // the fixture's resource pointers are valid only as long as the database member. Population gets
  // the same baseCapacity as the others; isStorable alone sets it apart.
  const ResourceDefinition* AddResource(std::string id, int32_t order, bool storable) {
    auto resource = std::make_unique<ResourceDefinition>();
    resource->id = std::move(id);
    resource->sortOrder = order;
    resource->baseCapacity = 10'000.0;
    resource->isStorable = storable;
    return database.AddResource(std::move(resource));
  }

  // Fill the owners before calling this: the stocks are built over the packs as they are at
  // construction. The result keeps raw pointers to the fixture's members, so it must not outlive
  // the test.
  ResourceCrates Crates() { return ResourceCrates(inventory.get(), &quest, &event, &choice); }

  Core::ResourceInventorySnapshot Snapshot() const { return inventory->ToSnapshot(); }

  // The inventory is built with pointers to the database and the clock, so both are declared
  // before it and are destroyed after it.
  Core::GameDatabase database;
  Testing::FakeClock clock{1'700'000'000};
  const ResourceDefinition* metal = nullptr;
  const ResourceDefinition* ionex = nullptr;
  const ResourceDefinition* water = nullptr;
  const ResourceDefinition* crystal = nullptr;
  const ResourceDefinition* population = nullptr;
  std::unique_ptr<ResourceInventory> inventory;
  // Only the quest owner is built with the flag set. The tests give its packs a count of 1, and a
  // pack opened there is expected to vanish from Packs() instead of staying with a count of 0.
  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner event;
  Testing::FakeCrateOwner choice;
};

// Water sums to 5 + 2.5 = 7.5 and Metal to 10 + 1 = 11. The entry without a resource, the zero and
// the negative one drop out, so the -4 does not turn into a credit.
TEST_F(ResourceCratesTest, CostOfSumsPositiveEntriesInFirstOrder) {
  const std::vector<ResourceAmount> cost = {{water, 5}, {metal, 10},   {nullptr, 99}, {water, 2.5},
                                            {ionex, 0}, {crystal, -4}, {metal, 1}};
  const auto summed = ResourceCrates::CostOf(cost);
  const Engine::Json::InsertionOrderedMap<double> expected = {{"Water", 7.5}, {"Metal", 11}};
  EXPECT_EQ(summed, expected);
  EXPECT_TRUE(ResourceCrates::CostOf({}).empty());
}

// With 1'000 Metal in stock a cost of 800 leaves nothing missing. Such a plan is not Ready, yet
// Execute must accept it, so callers can send paid-for commands through the same path without
// touching a pack.
TEST_F(ResourceCratesTest, AffordableCostNeedsNoCratesAndJustRunsTheAction) {
  inventory->Add(metal, 1'000);
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  ResourceCrates crates = Crates();
  const std::vector<ResourceAmount> cost = {{metal, 800}};
  const ResourceCratePlan plan = crates.Quote(cost);
  EXPECT_TRUE(plan.Uses.empty());
  EXPECT_FALSE(plan.Error.has_value());
  EXPECT_FALSE(plan.Ready());

  int ran = 0;
  // The action returns true only on its first run, so a second run would show both in the result
  // and in the counter.
  EXPECT_TRUE(crates.Execute(plan, cost, [&] { return ++ran == 1; }));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(quest.Writes(), 0);
  EXPECT_EQ(quest.Packs().size(), 1u);
}

// The batch is floor(2'500 / 1'000) = 2 crates, which leaves 500 missing. That rest is smaller
// than a crate and takes one more, so 3'000 is added for a need of 2'500.
TEST_F(ResourceCratesTest, MissingAmountTakesWholeCratesThenOneForTheRest) {
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  quest.Put("q2", Pack{1, {{"Metal", 1'000}}});
  quest.Put("q3", Pack{1, {{"Metal", 1'000}}});
  quest.Put("q4", Pack{1, {{"Metal", 1'000}}});
  const std::vector<ResourceAmount> cost = {{metal, 2'500}};
  const ResourceCratePlan plan = Crates().Quote(cost);
  ASSERT_TRUE(plan.Ready()) << plan.Error.value_or("");
  // Two crates pooled from two keys in the first pass, one more in the second, the fourth kept.
  ASSERT_EQ(plan.Uses.size(), 3u);
  const std::vector<std::string> ids = {plan.Uses[0].Id, plan.Uses[1].Id, plan.Uses[2].Id};
  EXPECT_EQ(ids, (std::vector<std::string>{"q1", "q2", "q3"}));
  for (const ResourceCrateUse& use : plan.Uses) {
    EXPECT_EQ(use.Source, "quest");
    EXPECT_EQ(use.Count, 1);
    EXPECT_FALSE(use.Choice.has_value());
  }
  EXPECT_EQ(*plan.Added.Find("Metal"), 3'000);
}

// The crates are found in two passes, two for the whole part and one for the remaining 500. Both
// passes take the same pack with the same choice, so they must merge into a single use with a
// count of 3.
TEST_F(ResourceCratesTest, EventPackTakesSeveralCratesIntoOneUse) {
  event.Put("e1", Pack{5, {{"Metal", 1'000}}});
  const std::vector<ResourceAmount> cost = {{metal, 2'500}};
  const ResourceCratePlan plan = Crates().Quote(cost);
  ASSERT_EQ(plan.Uses.size(), 1u);
  EXPECT_EQ(plan.Uses[0].Count, 3);
  EXPECT_EQ(plan.Uses[0].Source, "event");
}

// Both crates together give 2'000 and 500 stays missing. The uses found so far remain in the plan
// next to the error, so a caller has to check Ready and not just whether Uses is empty.
TEST_F(ResourceCratesTest, TooFewCratesLeaveTheUsesFoundButNotReady) {
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  quest.Put("q2", Pack{1, {{"Metal", 1'000}}});
  const std::vector<ResourceAmount> cost = {{metal, 2'500}};
  const ResourceCratePlan plan = Crates().Quote(cost);
  EXPECT_EQ(plan.Error, std::string(ResourceCrates::NotCoveredText));
  EXPECT_EQ(plan.Uses.size(), 2u);
  EXPECT_FALSE(plan.Ready());
}

// Costs name resources by id because the definitions come into being only when a fixture is
// constructed; the test body looks them up in its own database.
struct TieCase {
  const char* name;
  std::vector<std::pair<std::string, Pack>> eventPacks;
  std::vector<std::pair<std::string, Pack>> choicePacks;
  std::vector<std::pair<std::string, double>> cost;
  std::string firstId;
  std::optional<std::string> firstChoice;
};

// googletest finds this overload through the parameter's namespace and prints the case name in
// failure messages instead of the bytes of the struct.
void PrintTo(const TieCase& row, std::ostream* out) { *out << row.name; }

class ResourceCratesTieTest : public ResourceCratesTest, public ::testing::WithParamInterface<TieCase> {};

// Only the first use is compared, because that is where the ranking of options shows; later uses
// depend on what the first one left missing.
TEST_P(ResourceCratesTieTest, BestOptionComesFirst) {
  const TieCase& tie = GetParam();
  for (const auto& [id, pack] : tie.eventPacks) event.Put(id, pack);
  for (const auto& [id, pack] : tie.choicePacks) choice.Put(id, pack);
  std::vector<ResourceAmount> cost;
  for (const auto& [id, amount] : tie.cost) cost.push_back({database.GetResource(id), amount});
  const ResourceCratePlan plan = Crates().Quote(cost);
  ASSERT_FALSE(plan.Uses.empty());
  EXPECT_EQ(plan.Uses[0].Id, tie.firstId);
  EXPECT_EQ(plan.Uses[0].Choice, tie.firstChoice);
}

// Options rank by score, the useful share of a crate's contents, and then by useful amount. In
// ChoicePacksLast the plain crate scores 300 / (300 + 700) = 0.3 and the choice crate 1, yet the
// plain one comes first because plain packs are worked through before choice packs. The case names
// become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ties, ResourceCratesTieTest,
                         ::testing::Values(
                             // Both score 1: the larger useful amount wins although it comes later.
                             TieCase{"LargerUsefulWins",
                                     {{"a", Pack{1, {{"Metal", 500}}}}, {"b", Pack{1, {{"Metal", 1'000}}}}},
                                     {},
                                     {{"Metal", 2'000}},
                                     "b",
                                     std::nullopt},
                             // Equal score and useful amount: the stock visited first.
                             TieCase{"FirstStockWins",
                                     {{"a", Pack{1, {{"Ionex", 1'000}}}}, {"b", Pack{1, {{"Metal", 1'000}}}}},
                                     {},
                                     {{"Metal", 1'000}, {"Ionex", 1'000}},
                                     "a",
                                     std::nullopt},
                             // Within a choice pack the resources are visited in ordinal order.
                             TieCase{"FirstChoiceWins",
                                     {},
                                     {{"c", Pack{1, {{"Metal", 1'000}, {"Ionex", 1'000}}}}},
                                     {{"Metal", 1'000}, {"Ionex", 1'000}},
                                     "c",
                                     std::string("Ionex")},
                             // A choice pack scores better but comes after every plain crate that helps.
                             TieCase{"ChoicePacksLast",
                                     {{"e", Pack{1, {{"Metal", 300}, {"Water", 700}}}}},
                                     {{"c", Pack{3, {{"Metal", 1'000}}}}},
                                     {{"Metal", 1'000}},
                                     "e",
                                     std::nullopt},
                             // Contents of 0 or less are no option at all.
                             TieCase{"EmptyContentsSkipped",
                                     {{"a", Pack{1, {{"Metal", 0}, {"Water", -5}}}}, {"b", Pack{1, {{"Metal", 10}}}}},
                                     {},
                                     {{"Metal", 10}},
                                     "b",
                                     std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The plain crate brings 300 of the 1'000 Metal, and its 700 Water is added although nobody asked
// for it. The 700 still missing takes one choice crate, which raises Metal to 1'300. The use lists
// just the chosen resource in Contents, not what else the pack offers.
TEST_F(ResourceCratesTest, ChoicePhaseCoversWhatPlainCratesLeave) {
  event.Put("e", Pack{1, {{"Metal", 300}, {"Water", 700}}});
  choice.Put("c", Pack{3, {{"Metal", 1'000}, {"Ionex", 1'000}}});
  const std::vector<ResourceAmount> cost = {{metal, 1'000}};
  const ResourceCratePlan plan = Crates().Quote(cost);
  ASSERT_TRUE(plan.Ready());
  ASSERT_EQ(plan.Uses.size(), 2u);
  EXPECT_EQ(plan.Uses[1].Source, "choice");
  EXPECT_EQ(plan.Uses[1].Choice, std::string("Metal"));
  EXPECT_EQ(plan.Uses[1].Count, 1);
  EXPECT_EQ(plan.Uses[1].Contents, (std::map<std::string, int64_t>{{"Metal", 1'000}}));
  const Engine::Json::InsertionOrderedMap<int64_t> added = {{"Metal", 1'300}, {"Water", 700}};
  EXPECT_EQ(plan.Added, added);
}

// Crate "a" would bring Water to 8'000 + 2'500 = 10'500, so it is out even though Water is not
// part of the cost. The need is then met by 1'000 / 500 = 2 crates of "b".
TEST_F(ResourceCratesTest, CrateThatWouldOverflowStorageIsNeverChosen) {
  inventory->Add(water, 8'000);
  // Covers the whole need at once but would push Water past 10,000.
  event.Put("a", Pack{1, {{"Ionex", 1'000}, {"Water", 2'500}}});
  event.Put("b", Pack{2, {{"Ionex", 500}}});
  const std::vector<ResourceAmount> cost = {{ionex, 1'000}};
  const ResourceCratePlan plan = Crates().Quote(cost);
  ASSERT_TRUE(plan.Ready());
  ASSERT_EQ(plan.Uses.size(), 1u);
  EXPECT_EQ(plan.Uses[0].Id, "b");
  EXPECT_EQ(plan.Uses[0].Count, 2);

  // Room for one crate only: the next crate is never planned past capacity.
  inventory->Add(ionex, 9'000);
  // With 9'000 Ionex held, 2'000 is missing, which would take four crates of 500. Free storage of
  // 1'000 and the two crates in "b" both stop at two, so 1'000 stays missing and the plan carries
  // the error.
  const std::vector<ResourceAmount> larger = {{ionex, 11'000}};
  const ResourceCratePlan tight = Crates().Quote(larger);
  EXPECT_EQ(tight.Error, std::string(ResourceCrates::NotCoveredText));
  ASSERT_EQ(tight.Uses.size(), 1u);
  EXPECT_EQ(tight.Uses[0].Count, 2);
  EXPECT_EQ(*tight.Added.Find("Ionex"), 1'000);
}

// Pooling compares single options, not whole packs: c1 also offers Ionex, but its Metal option
// equals that of c2, so one batch of two is drawn from both. c3 has no Metal option and is left
// alone.
TEST_F(ResourceCratesTest, IdenticalChoiceOptionsArePooledOtherChoicesAreNot) {
  choice.Put("c1", Pack{1, {{"Ionex", 1'000}, {"Metal", 1'000}}});
  choice.Put("c2", Pack{1, {{"Metal", 1'000}}});
  choice.Put("c3", Pack{1, {{"Ionex", 1'000}}});
  const std::vector<ResourceAmount> cost = {{metal, 2'000}};
  const ResourceCratePlan plan = Crates().Quote(cost);
  ASSERT_TRUE(plan.Ready());
  ASSERT_EQ(plan.Uses.size(), 2u);
  EXPECT_EQ(plan.Uses[0].Id, "c1");
  EXPECT_EQ(plan.Uses[1].Id, "c2");
  EXPECT_EQ(plan.Uses[0].Choice, std::string("Metal"));
  EXPECT_EQ(plan.Uses[1].Choice, std::string("Metal"));
}

// Two crates give 8e18, short of the 1e19 needed, and three would give 1.2e19, beyond the int64
// limit of about 9.2e18. Population is used because a storage limit would rule the crate out
// before the sum could overflow.
TEST_F(ResourceCratesTest, SixtyFourBitOverflowBecomesThePlansError) {
  event.Put("huge", Pack{3, {{"Population", 4'000'000'000'000'000'000}}});
  const std::vector<ResourceAmount> cost = {{population, 1e19}};
  // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its own,
  // and the plan is still needed afterwards.
  ResourceCratePlan plan;
  ASSERT_NO_THROW(plan = Crates().Quote(cost));
  EXPECT_EQ(plan.Error, std::string(ResourceCrates::NotCoveredText));
  EXPECT_FALSE(plan.Ready());
}

// Metal lacks 2'400 - 500 = 1'900 and takes two crates; Ionex lacks 150 and takes two of 100. The
// action must already see the opened crates in the inventory: 500 + 2'000 = 2'500 Metal. After it
// pays, 100 Metal and 50 Ionex are left.
TEST_F(ResourceCratesTest, ExecuteOpensThePlannedCratesAndRunsTheAction) {
  inventory->Add(metal, 500);
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  quest.Put("q2", Pack{1, {{"Metal", 1'000}}});
  quest.Put("q3", Pack{1, {{"Metal", 1'000}}});
  event.Put("e1", Pack{4, {{"Ionex", 100}}});
  const std::vector<ResourceAmount> cost = {{metal, 2'400}, {ionex, 150}};
  ResourceCrates crates = Crates();
  const ResourceCratePlan plan = crates.Quote(cost);
  ASSERT_TRUE(plan.Ready());

  double metalSeen = 0;
  const bool done = crates.Execute(plan, cost, [&] {
    metalSeen = inventory->Get(metal);
    return inventory->TrySpend(cost);
  });
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(metalSeen, 2'500);
  EXPECT_DOUBLE_EQ(inventory->Get(metal), 100);
  EXPECT_DOUBLE_EQ(inventory->Get(ionex), 50);
  // The two opened quest packs left the journal; the event pack went down by two.
  EXPECT_EQ(quest.Packs().size(), 1u);
  EXPECT_TRUE(quest.Packs().contains("q3"));
  EXPECT_EQ(event.Packs().at("e1").Count, 2);
  // Stocks run in owner order, so index 0 is q1 and index 3 is e1. Execute has to lower these
  // counts along with the owners', or a second use of the same object would plan crates that are
  // gone.
  EXPECT_EQ(crates.Stocks()[0].Count, 0);
  EXPECT_EQ(crates.Stocks()[3].Count, 2);
}

// The missing 4'500 draws on all three owners: 1'000 from q1, three times 600 from e1 and one
// choice crate of 2'000 for the last 1'700. A rollback that forgets one owner therefore shows. The
// second round starts from what the first one put back.
TEST_F(ResourceCratesTest, FailingOrThrowingActionLeavesPacksAndInventoryAsBefore) {
  inventory->Add(metal, 500);
  inventory->Add(water, 42.5);
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  event.Put("e1", Pack{3, {{"Metal", 600}}});
  choice.Put("c1", Pack{2, {{"Metal", 2'000}}});
  const std::vector<ResourceAmount> cost = {{metal, 5'000}};
  const auto beforeQuest = quest.Packs();
  const auto beforeEvent = event.Packs();
  const auto beforeChoice = choice.Packs();
  const auto beforeStock = Snapshot();
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "fails");
    ResourceCrates crates = Crates();
    const ResourceCratePlan plan = crates.Quote(cost);
    ASSERT_TRUE(plan.Ready());
    // Because the action spends 10 Metal itself, taking back just the crates' contents would leave
    // the inventory 10 short. The rollback has to restore the amounts held before opening.
    const auto action = [&] {
      // The action pays part of its cost before it gives up.
      inventory->TrySpend(std::vector<ResourceAmount>{{metal, 10}});
      if (throws) throw std::runtime_error("lane broke");
      return false;
    };
    if (throws) {
      EXPECT_THROW(crates.Execute(plan, cost, action), std::runtime_error);
    } else {
      EXPECT_FALSE(crates.Execute(plan, cost, action));
    }
    EXPECT_EQ(quest.Packs(), beforeQuest);
    EXPECT_EQ(event.Packs(), beforeEvent);
    EXPECT_EQ(choice.Packs(), beforeChoice);
    EXPECT_EQ(Snapshot().Amounts, beforeStock.Amounts);
    EXPECT_EQ(crates.Stocks()[1].Count, 3);
  }
}

// The hook stands in for production and adds 300 Water during Execute. It has to run before the
// state for the rollback is recorded; recorded earlier, that state would wipe the Water out
// together with the crate's 1'000 Metal.
TEST_F(ResourceCratesTest, ProductionSettledBeforeOpeningStaysAfterARollback) {
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  const std::vector<ResourceAmount> cost = {{metal, 1'000}};
  ResourceCrates crates = Crates();
  const ResourceCratePlan plan = crates.Quote(cost);
  crates.SetSettleProduction([&] { inventory->Add(water, 300); });
  EXPECT_FALSE(crates.Execute(plan, cost, [] { return false; }));
  EXPECT_DOUBLE_EQ(inventory->Get(water), 300);
  EXPECT_DOUBLE_EQ(inventory->Get(metal), 0);
  EXPECT_TRUE(quest.Packs().contains("q1"));
}

// The planner as its rules read, visiting every option of every stock in each pass: the quote
// must give the same plan however it finds the best option.
ResourceCratePlan ReferenceQuote(const ResourceCrates& crates, const ResourceInventory& inventory,
                                 std::span<const ResourceAmount> cost) {
  // Works greedily in rounds: scan the options, take a batch of the best one, then update added,
  // remaining and missing. Each round scans afresh, because a batch changes the needs, the free
  // storage and the crates left, and with them the scores.
  ResourceCratePlan plan;
  plan.Cost = ResourceCrates::CostOf(cost);
  std::map<std::string, const ResourceDefinition*> byId;
  for (const ResourceDefinition* resource : inventory.TrackedResources()) byId[resource->id] = resource;
  const auto resourceOf = [&](const std::string& id) { return byId.contains(id) ? byId.at(id) : nullptr; };
  std::map<std::string, double> missing;
  // What can pay is read with Available, while the storage checks below use Get, since reserved
  // stock takes up room without paying for anything. The floor at 0 keeps a surplus from counting
  // as a negative need.
  for (const auto& [id, amount] : plan.Cost) missing[id] = std::max(0.0, amount - inventory.Available(resourceOf(id)));
  const auto anyMissing = [&] {
    return std::any_of(missing.begin(), missing.end(), [](const auto& m) { return m.second > 0; });
  };
  // Leaves before the error is considered, so a cost the colony can pay yields neither uses nor an
  // error.
  if (!anyMissing()) return plan;
  const auto& stocks = crates.Stocks();
  std::vector<int64_t> remaining;
  for (const auto& stock : stocks) remaining.push_back(stock.Count);
  std::map<std::string, int64_t> added;
  using Option = std::map<std::string, int64_t>;
  // A choice pack gives one option per resource, a plain pack a single option with its whole
  // contents and no choice. Amounts below 1 are dropped here, which also keeps the divisions by
  // amount further down away from zero. The contents come from a std::map, so choices are visited
  // in id order, and that order settles ties.
  const auto optionsOf = [](const ResourceCrates::Stock& stock) {
    std::vector<std::pair<std::optional<std::string>, Option>> options;
    if (stock.Choice) {
      for (const auto& [id, amount] : stock.Contents) {
        if (amount >= 1) options.push_back({id, {{id, amount}}});
      }
    } else {
      Option whole;
      for (const auto& [id, amount] : stock.Contents) {
        if (amount >= 1) whole[id] = amount;
      }
      if (!whole.empty()) options.push_back({std::nullopt, whole});
    }
    return options;
  };
  const auto need = [&](const std::string& id) { return missing.contains(id) ? missing[id] : 0.0; };
  // Plain packs go first; the choice phase starts with whatever is still missing and is skipped
  // when nothing is.
  for (const bool choicePhase : {false, true}) {
    while (anyMissing()) {
      std::optional<std::pair<std::optional<std::string>, Option>> best;
      double bestScore = 0, bestUseful = 0;
      for (std::size_t i = 0; i < stocks.size(); ++i) {
        if (stocks[i].Choice != choicePhase || remaining[i] <= 0) continue;
        for (const auto& option : optionsOf(stocks[i])) {
          bool fits = true;
          double useful = 0, excess = 0;
          // The storage check covers the crate's full contents, including resources nobody needs,
          // since opening a crate credits them all. Crates planned in earlier rounds count through
          // added, as the inventory itself is not changed while planning.
          for (const auto& [id, amount] : option.second) {
            const ResourceDefinition* resource = resourceOf(id);
            if (inventory.GetCapacity(resource) < inventory.Get(resource) + added[id] + amount) fits = false;
            useful += std::min<double>(amount, need(id));
            excess += std::max<double>(0, amount - need(id));
          }
          if (!fits || useful <= 0) continue;
          // Useful and excess add up to the crate's total, so the score is the share that pays for
          // something: 700 needed from a crate of 1'000 gives 0.7. The check above makes useful
          // positive, so the divisor cannot be zero.
          const double score = useful / (useful + excess);
          // Both comparisons are strict, so on a full tie the option visited first stays.
          // Loosening one of them would reverse the order of equal stocks.
          if (!best || score > bestScore || (score == bestScore && useful > bestUseful)) {
            best = option;
            bestScore = score;
            bestUseful = useful;
          }
        }
      }
      if (!best) break;
      // The batch is the smallest number allowed by any resource in the crate. A needed resource
      // allows floor(need / amount), but at least 1, so that a rest smaller than a crate can still
      // be covered. A resource that is not needed limits the batch through storage only.
      int64_t n = std::numeric_limits<int32_t>::max();
      for (const auto& [id, amount] : best->second) {
        const ResourceDefinition* resource = resourceOf(id);
        if (need(id) > 0)
          n = std::min<int64_t>(n, std::max<int64_t>(1, static_cast<int64_t>(std::floor(need(id) / amount))));
        // Counts how many whole crates still fit, for example (10'000 - 9'000 - 0) / 500 = 2. The
        // result is capped while it is still a double, because converting a double too large for
        // int64_t is undefined.
        const double room =
            std::floor((inventory.GetCapacity(resource) - inventory.Get(resource) - added[id]) / amount);
        n = std::min<int64_t>(n, static_cast<int64_t>(std::min(room, 2'147'483'647.0)));
      }
      // A batch of 0 would change neither missing nor remaining, and the while loop would never
      // end.
      if (n < 1) break;
      int64_t taken = 0;
      // The batch is filled from the first stock onward by any stock with an identical option, not
      // just the one that won the scan. It may end up smaller than n when those stocks run out;
      // the next round then looks for another option.
      for (std::size_t i = 0; i < stocks.size() && taken < n; ++i) {
        if (stocks[i].Choice != choicePhase || remaining[i] <= 0) continue;
        bool same = false;
        for (const auto& option : optionsOf(stocks[i]))
          same = same || (option.first == best->first && option.second == best->second);
        if (!same) continue;
        const int64_t take = std::min(n - taken, remaining[i]);
        remaining[i] -= take;
        taken += take;
        // The choice is part of the key, so a choice pack opened for two different resources gives
        // two uses, while repeated batches of the same option add to one count.
        auto use = std::find_if(plan.Uses.begin(), plan.Uses.end(), [&](const ResourceCrateUse& u) {
          return u.Source == stocks[i].Source && u.Id == stocks[i].Id && u.Choice == best->first;
        });
        if (use == plan.Uses.end()) {
          plan.Uses.push_back({stocks[i].Source, stocks[i].Id, best->first, static_cast<int32_t>(take), best->second});
        } else {
          use->Count += static_cast<int32_t>(take);
        }
      }
      // Books the crates actually taken, not the planned n. Added holds the running total per
      // resource, and missing stops at 0 when the last crate brings more than was needed.
      for (const auto& [id, amount] : best->second) {
        added[id] += amount * taken;
        plan.Added.insert_or_assign(id, added[id]);
        if (missing.contains(id)) missing[id] = std::max(0.0, missing[id] - static_cast<double>(amount * taken));
      }
    }
  }
  if (anyMissing()) plan.Error = ResourceCrates::NotCoveredText;
  return plan;
}

// The seed is fixed so that a failing round can be run again, and the trace names the round. Whole
// plans are compared, so a different order of uses fails just like a different count.
TEST_F(ResourceCratesTest, QuoteAgreesWithTheRulesOnSeededColonies) {
  std::mt19937 random(20'261'227);
  const std::vector<std::string> ids = {"Metal", "Ionex", "Water", "EnergyCrystal"};
  const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    Testing::FakeCrateOwner questPacks(true), eventPacks, choicePacks;
    // Few sizes, so that equal crates and ties are common.
    const auto contents = [&](int kinds) {
      // Amounts run from -250 to 1'000 in steps of 250, so empty and negative contents occur as
      // well. A resource drawn twice overwrites its first amount, which is why a pack can end up
      // with fewer kinds than asked for.
      std::map<std::string, int64_t> made;
      for (int k = 0; k < kinds; ++k) made[ids[static_cast<std::size_t>(pick(0, 3))]] = 250 * pick(-1, 4);
      return made;
    };
    for (int i = 0; i < pick(0, 6); ++i)
      questPacks.Put("q" + std::to_string(pick(0, 9)), Pack{1, contents(pick(1, 2))});
    for (int i = 0; i < pick(0, 6); ++i)
      eventPacks.Put("e" + std::to_string(i), Pack{pick(0, 4), contents(pick(1, 3))});
    for (int i = 0; i < pick(0, 4); ++i)
      choicePacks.Put("c" + std::to_string(i), Pack{pick(0, 3), contents(pick(1, 4))});
    // Clears the previous round's stock before filling up to the limit of 10'000, so some colonies
    // have full storage. Costs come in steps of 300 against crates in steps of 250, which often
    // leaves a rest smaller than a crate, and a resource may appear in several cost entries.
    inventory->LoadFromSnapshot({});
    for (const std::string& id : ids) inventory->Add(database.GetResource(id), 500.0 * pick(0, 20));
    std::vector<ResourceAmount> cost;
    for (int i = 0; i < pick(1, 4); ++i)
      cost.push_back({database.GetResource(ids[static_cast<std::size_t>(pick(0, 3))]), 300.0 * pick(0, 30)});
    const ResourceCrates crates(inventory.get(), &questPacks, &eventPacks, &choicePacks);
    EXPECT_EQ(crates.Quote(cost), ReferenceQuote(crates, *inventory, cost));
  }
}

// The cost at the time of execution; the approved one is fixed in the test body at 900 Metal and
// 900 Ionex.
struct DriftCase {
  const char* name;
  std::vector<std::pair<std::string, double>> current;
};

void PrintTo(const DriftCase& row, std::ostream* out) { *out << row.name; }

class ResourceCratesDriftTest : public ResourceCratesTest, public ::testing::WithParamInterface<DriftCase> {};

// A cheaper cost is refused too: in ResourceFewer the plan would still cover the cost, but it is
// no longer the one approved. ResourceSwapped keeps the number of entries, so comparing sizes
// alone would not catch it.
TEST_P(ResourceCratesDriftTest, ChangedCostIsRefusedBeforeAnythingChanges) {
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  quest.Put("q2", Pack{1, {{"Ionex", 1'000}}});
  const std::vector<ResourceAmount> approved = {{metal, 900}, {ionex, 900}};
  ResourceCrates crates = Crates();
  const ResourceCratePlan plan = crates.Quote(approved);
  ASSERT_TRUE(plan.Ready());
  std::vector<ResourceAmount> current;
  for (const auto& [id, amount] : GetParam().current) current.push_back({database.GetResource(id), amount});
  bool ran = false;
  // A try block is used instead of EXPECT_THROW because the message has to be checked too: it is
  // the text the player gets to read.
  try {
    crates.Execute(plan, current, [&] { return ran = true; });
    ADD_FAILURE() << "not refused";
  } catch (const ItemEconomyRefusal& refusal) {
    EXPECT_STREQ(refusal.what(), ResourceCrates::CostChangedText);
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(quest.Writes(), 0);
  EXPECT_DOUBLE_EQ(inventory->Get(metal), 0);
}

INSTANTIATE_TEST_SUITE_P(Drift, ResourceCratesDriftTest,
                         ::testing::Values(DriftCase{"AmountDrifted", {{"Metal", 900.00001}, {"Ionex", 900}}},
                                           DriftCase{"ResourceFewer", {{"Metal", 900}}},
                                           DriftCase{"ResourceMore", {{"Metal", 900}, {"Ionex", 900}, {"Water", 1}}},
                                           DriftCase{"ResourceSwapped", {{"Metal", 900}, {"Water", 900}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Together with AmountDrifted this brackets the tolerance: a difference of 0.0000005 still opens
// the crates, one of 0.00001 is refused.
TEST_F(ResourceCratesTest, CostWithinTheToleranceStillOpens) {
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  const std::vector<ResourceAmount> approved = {{metal, 900}};
  ResourceCrates crates = Crates();
  const ResourceCratePlan plan = crates.Quote(approved);
  const std::vector<ResourceAmount> current = {{metal, 900.0000005}};
  EXPECT_TRUE(crates.Execute(plan, current, [] { return true; }));
  EXPECT_TRUE(quest.Packs().empty());
}

// A plan handed back by a screen, checked again against the packs and the storage.
struct StalePlanCase {
  const char* name;
  // Changes the plan or the inventory between quote and execution. The Metal definition is passed
  // in because the table has no access to the fixture's members.
  std::function<void(ResourceCratePlan&, ResourceInventory&, const ResourceDefinition*)> change;
  const char* text;
};

void PrintTo(const StalePlanCase& row, std::ostream* out) { *out << row.name; }

class ResourceCratesStalePlanTest : public ResourceCratesTest, public ::testing::WithParamInterface<StalePlanCase> {};

// The quote takes both crates of e1 as a single use, 2'000 Metal for a cost of 1'500. The choice
// pack stays out of the plan and is there for the case that swaps in a use of c1.
TEST_P(ResourceCratesStalePlanTest, RefusedWithItsTextAndNothingChanged) {
  event.Put("e1", Pack{2, {{"Metal", 1'000}}});
  choice.Put("c1", Pack{1, {{"Metal", 1'000}, {"Water", 500}}});
  const std::vector<ResourceAmount> cost = {{metal, 1'500}};
  ResourceCrates crates = Crates();
  ResourceCratePlan plan = crates.Quote(cost);
  ASSERT_TRUE(plan.Ready());
  GetParam().change(plan, *inventory, metal);
  // Taken after the change, since one case fills the inventory itself; only what Execute does may
  // count as a difference.
  const auto before = Snapshot();
  bool ran = false;
  try {
    crates.Execute(plan, cost, [&] { return ran = true; });
    ADD_FAILURE() << "not refused";
  } catch (const ItemEconomyRefusal& refusal) {
    EXPECT_STREQ(refusal.what(), GetParam().text);
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(event.Writes() + choice.Writes(), 0);
  EXPECT_EQ(Snapshot().Amounts, before.Amounts);
}

// The expected texts also fix the order of the checks. In TooManyUses the nine copies ask for 18
// crates where 2 are owned, yet the answer is CostChangedText, so the number of uses is judged
// before the crates are counted.
INSTANTIATE_TEST_SUITE_P(
    Stale, ResourceCratesStalePlanTest,
    ::testing::Values(
        StalePlanCase{"WithError", [](ResourceCratePlan& p, auto&, auto) { p.Error = "x"; },
                      ResourceCrates::CostChangedText},
        StalePlanCase{"TooManyUses", [](ResourceCratePlan& p, auto&, auto) { p.Uses.resize(9, p.Uses[0]); },
                      ResourceCrates::CostChangedText},
        StalePlanCase{"UnknownPack", [](ResourceCratePlan& p, auto&, auto) { p.Uses[0].Id = "e9"; },
                      ResourceCrates::SelectionChangedText},
        StalePlanCase{"OtherSource", [](ResourceCratePlan& p, auto&, auto) { p.Uses[0].Source = "quest"; },
                      ResourceCrates::SelectionChangedText},
        StalePlanCase{"NoCrates", [](ResourceCratePlan& p, auto&, auto) { p.Uses[0].Count = 0; },
                      ResourceCrates::SelectionChangedText},
        StalePlanCase{"ChoiceOnPlainPack", [](ResourceCratePlan& p, auto&, auto) { p.Uses[0].Choice = "Metal"; },
                      ResourceCrates::SelectionChangedText},
        StalePlanCase{"OtherContents", [](ResourceCratePlan& p, auto&, auto) { p.Uses[0].Contents["Metal"] = 2'000; },
                      ResourceCrates::ContentsChangedText},
        StalePlanCase{"ExtraContents", [](ResourceCratePlan& p, auto&, auto) { p.Uses[0].Contents["Water"] = 1; },
                      ResourceCrates::ContentsChangedText},
        StalePlanCase{"ChoiceNotOffered",
                      [](ResourceCratePlan& p, auto&, auto) {
                        // The pack c1 exists and is a choice pack, but it offers Metal and Water
                        // only. The refusal is therefore about contents, not about the selection.
                        p.Uses[0] = ResourceCrateUse{"choice", "c1", std::string("Ionex"), 1, {{"Ionex", 1'000}}};
                      },
                      ResourceCrates::ContentsChangedText},
        StalePlanCase{"MoreCratesThanOwned",
                      [](ResourceCratePlan& p, auto&, auto) {
                        // Each use alone stays within the 2 crates owned; only their sum of 3 goes
                        // over. Counts have to be added up per pack before they are compared.
                        p.Uses.push_back(p.Uses[0]);
                        p.Uses.back().Count = 1;
                      },
                      ResourceCrates::NotEnoughCratesText},
        // Held but set aside: the stock fills the storage without paying anything.
        StalePlanCase{"StorageFilledMeanwhile",
                      [](ResourceCratePlan&, auto& inventory, auto metal) {
                        // Reserving the full 9'000 keeps it from paying, so the 1'500 is still
                        // missing and the crates are still wanted. Their 2'000 would bring Metal
                        // to 11'000, above the limit of 10'000.
                        inventory.Add(metal, 9'000);
                        inventory.SetReservedAmount(
                            [](const std::string& id) { return id == "Metal" ? 9'000.0 : 0.0; });
                      },
                      ResourceCrates::NoStorageText},
        StalePlanCase{"TooFewCratesApproved", [](ResourceCratePlan& p, auto&, auto) { p.Uses[0].Count = 1; },
                      ResourceCrates::NotEnoughText}),
    [](const auto& info) { return std::string(info.param.name); });

// The missing 500.5 takes one crate, while Cost carries the full 600.5 and not just the missing
// part. Choice and Error appear as null instead of being left out, and the comparison is by exact
// text, so the order of the keys counts as well.
TEST_F(ResourceCratesTest, PlanIsSentToTheServerWithNullsWritten) {
  inventory->Add(metal, 100);
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  const std::vector<ResourceAmount> cost = {{metal, 600.5}};
  const ResourceCratePlan plan = Crates().Quote(cost);
  EXPECT_EQ(plan.ToServerJson(),
            R"({"Cost":{"Metal":600.5},"Uses":[{"Source":"quest","Id":"q1","Choice":null,"Count":1,)"
            R"("Contents":{"Metal":1000}}],"Added":{"Metal":1000},"Error":null,"Ready":true})");
}

}  // namespace
}  // namespace QuarnHalvane::Economy
