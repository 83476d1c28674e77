/*
 * Checks ResourceInventory through its public methods, against a small database of four resources
 * and a fake clock. The fixture fills the database, builds the inventory from it and subscribes
 * two handlers that write "amount:<id>" or "capacity:<id>" into one shared list. A typical test
 * stocks a resource, makes a call and then compares the amounts, that list and the captured log.
 * Stock empties the list after filling, so what it holds later comes from the calls that follow.
 * Tables of cases reset the stock at the start of each round, because they run against the same
 * inventory.
 */
#include "economy/production/resource_inventory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_definition.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ResourceAmount;
using Core::ResourceDefinition;
using Engine::LogLevel;

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Compares unequal to everything, itself included, so the tests pass it in as input and compare
// only the finite results.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Metal (100), Water (1000), Ionex (10000) and the non-storable Population, in that order.
class ResourceInventoryTest : public ::testing::Test {
 protected:
  // The resources go in before the inventory is built, because it takes its slots from the
  // database once, at construction. The sort orders rise in the order of insertion, so both give
  // the slot order the tests expect.
  ResourceInventoryTest() {
    // Many tests provoke warnings and errors on purpose and read them through the log member
    // instead.
    Engine::Log::SetEchoToStderr(false);
    metal = AddResource("Metal", 1, 100.0);
    water = AddResource("Water", 2, 1000.0);
    ionex = AddResource("Ionex", 3, 10000.0);
    // The base capacity of 0 must not show through: a resource that cannot be stored has no limit,
    // so its capacity reads as infinity.
    population = AddResource("Population", 4, 0.0, false);
    // Has an id for the log messages but is not added to the database, so the inventory has no
    // slot for it.
    stranger.id = "Plasma";
    inventory = std::make_unique<ResourceInventory>(&database, &clock.Clock());
    // Both events write into the same list, so a test can also check how amount and capacity
    // events are ordered among each other.
    inventory->ResourceChanged().Subscribe(
        [this](const ResourceDefinition* r) { events.push_back("amount:" + r->id); });
    inventory->CapacityChanged().Subscribe(
        [this](const ResourceDefinition* r) { events.push_back("capacity:" + r->id); });
  }

  // The database takes ownership; the returned pointer is the identity by which the tests name the
  // resource from then on.
  const ResourceDefinition* AddResource(std::string id, int32_t order, double capacity, bool storable = true) {
    auto resource = std::make_unique<ResourceDefinition>();
    resource->id = std::move(id);
    resource->sortOrder = order;
    resource->baseCapacity = capacity;
    resource->isStorable = storable;
    return database.AddResource(std::move(resource));
  }

  // Fills a resource past any capacity without recording the event.
  void Stock(const ResourceDefinition* resource, double amount) {
    // Adds to what is already there rather than setting it, so a test that needs an exact amount
    // must start from an empty slot. Clearing the list also drops events recorded earlier.
    inventory->ForceAdd(resource, amount);
    events.clear();
  }

  // Members are destroyed in reverse order, so the inventory goes before the clock and the
  // database whose addresses it was given.
  Core::GameDatabase database;
  Testing::FakeClock clock{1'700'000'000};
  const ResourceDefinition* metal = nullptr;
  const ResourceDefinition* water = nullptr;
  const ResourceDefinition* ionex = nullptr;
  const ResourceDefinition* population = nullptr;
  ResourceDefinition stranger;  // not in the database
  std::unique_ptr<ResourceInventory> inventory;
  std::vector<std::string> events;
  // Built before the constructor body runs, so messages logged while the inventory is being set up
  // are captured too.
  Engine::LogCapture log;
};

// Catching std::invalid_argument also pins down the base class of the error: an unrelated
// exception would leave the lambda and fail the test. The fallback text contains neither
// "database" nor "clock", so a constructor that does not throw fails both expectations.
TEST_F(ResourceInventoryTest, MissingCollaboratorsAreWiringFaults) {
  const auto messageOf = [](auto construct) -> std::string {
    try {
      construct();
    } catch (const std::invalid_argument& error) {
      return error.what();
    }
    return "no error";
  };
  EXPECT_NE(messageOf([&] { ResourceInventory(nullptr, &clock.Clock()); }).find("database"), std::string::npos);
  EXPECT_NE(messageOf([&] { ResourceInventory(&database, nullptr); }).find("clock"), std::string::npos);
}

TEST_F(ResourceInventoryTest, SlotsFollowTheDatabaseAndStartEmptyAtBaseCapacity) {
  EXPECT_EQ(inventory->TrackedResources(), (std::vector<const ResourceDefinition*>{metal, water, ionex, population}));
  EXPECT_EQ(inventory->Get(metal), 0.0);
  EXPECT_EQ(inventory->GetCapacity(metal), 100.0);
  EXPECT_EQ(inventory->GetCapacity(population), Infinity);
  EXPECT_EQ(ResourceInventory::BaseCapacityOf(water), 1000.0);
  EXPECT_EQ(ResourceInventory::BaseCapacityOf(population), Infinity);
  // Untracked and null resources read as nothing, and therefore as full.
  EXPECT_EQ(inventory->Get(&stranger), 0.0);
  EXPECT_EQ(inventory->GetCapacity(nullptr), 0.0);
  EXPECT_TRUE(inventory->IsFull(&stranger));
  EXPECT_TRUE(inventory->IsFull(nullptr));
  // Compares addresses: the inventory must hand back the very clock it was given.
  EXPECT_EQ(&inventory->Clock(), &clock.Clock());
}

// The late resource has sort order 0, ahead of Metal, yet the tracked list stays as it was. Add
// returns the full 10, which tells the caller that nothing was stored.
TEST_F(ResourceInventoryTest, ResourcesAddedToTheDatabaseLaterGetNoSlot) {
  const ResourceDefinition* late = AddResource("Flux", 0, 50.0);
  EXPECT_EQ(inventory->TrackedResources(), (std::vector<const ResourceDefinition*>{metal, water, ionex, population}));
  EXPECT_EQ(inventory->Add(late, 10.0), 10.0);
  EXPECT_EQ(inventory->Get(late), 0.0);
  EXPECT_EQ(inventory->ToSnapshot().Amounts.count("Flux"), 0u);
}

// One call of Add on Metal, whose capacity is 100. The returned value is the part that did not
// fit, so it is 0 for a refused amount as well as for one that fitted entirely.
struct AddCase {
  const char* name;
  double stored;
  double amount;
  double returned;
  double storedAfter;
  bool raisesEvent;
};

// With 90 stored there is room for 10, so of 50 offered 40 come back. With 150 stored the free
// room counts as 0, not -50: all 5 come back and the excess is left alone.
TEST_F(ResourceInventoryTest, AddStoresUpToTheFreeCapacity) {
  const AddCase cases[] = {
      {"partly fits", 90.0, 50.0, 40.0, 100.0, true}, {"fits", 10.0, 25.5, 0.0, 35.5, true},
      {"full", 100.0, 50.0, 50.0, 100.0, false},      {"over capacity", 150.0, 5.0, 5.0, 150.0, false},
      {"zero", 10.0, 0.0, 0.0, 10.0, false},          {"negative", 10.0, -5.0, 0.0, 10.0, false},
      {"not a number", 10.0, NaN, 0.0, 10.0, false},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty snapshot sets every slot to 0, so the Stock call that follows yields exactly the
    // amount of the case.
    inventory->LoadFromSnapshot({});
    Stock(metal, c.stored);
    EXPECT_EQ(inventory->Add(metal, c.amount), c.returned);
    EXPECT_EQ(inventory->Get(metal), c.storedAfter);
    EXPECT_EQ(events.size(), c.raisesEvent ? 1u : 0u);
  }
}

TEST_F(ResourceInventoryTest, AddReportsWrongInputs) {
  EXPECT_EQ(inventory->Add(metal, -5.0), 0.0);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[ResourceInventory] Add called with a negative amount (-5) for 'Metal'. "
                      "Ignored \u2014 removals must go through TrySpend so they stay atomic."),
            1);

  // With no resource a positive amount comes back whole and a negative one as 0, but the error is
  // logged for both, hence the count of 2.
  EXPECT_EQ(inventory->Add(nullptr, 12.0), 12.0);
  EXPECT_EQ(inventory->Add(nullptr, -3.0), 0.0);
  EXPECT_EQ(log.Count(LogLevel::Error, "[ResourceInventory] Add called with a null resource."), 2);

  EXPECT_EQ(inventory->Add(&stranger, 7.5), 7.5);
  EXPECT_EQ(log.Count(LogLevel::Error, "[ResourceInventory] 'Plasma' is not in the GameDatabase. Discarding 7.5."), 1);
  EXPECT_TRUE(events.empty());
}

// Infinity and not-a-number never reach a stock, whichever way they come in, and each refusal
// says which class refused it.
TEST_F(ResourceInventoryTest, NonFiniteAmountsNeverReachAStock) {
  Stock(metal, 40.0);
  // The log is cleared in each round, so the counts below hold for a single bad value.
  for (double bad : {Infinity, -Infinity, NaN}) {
    SCOPED_TRACE(bad);
    log.Clear();
    EXPECT_EQ(inventory->Add(metal, bad), 0.0);
    EXPECT_EQ(inventory->Add(population, bad), 0.0);
    inventory->ForceAdd(metal, bad);
    inventory->ForceAdd(population, bad);
    // The first entry alone would be affordable. Were entries paid one by one, Metal would drop to
    // 39 before the bad Water entry was noticed.
    const std::vector<ResourceAmount> cost{{metal, 1.0}, {water, bad}};
    EXPECT_FALSE(inventory->CanAfford(cost));
    EXPECT_FALSE(inventory->TrySpend(cost));
    EXPECT_EQ(inventory->Get(metal), 40.0);
    EXPECT_EQ(inventory->Get(population), 0.0);
    // Two calls of Add and two of ForceAdd each owe a warning.
    EXPECT_GE(log.Count(LogLevel::Warning, "[ResourceInventory] "), 4);
    // CanAfford and TrySpend each examine the list on their own, so the same entry is reported
    // twice; entries are numbered from 0.
    EXPECT_EQ(log.Count(LogLevel::Error, "[ResourceInventory] Cost entry 1 for 'Water' is not a finite number"), 2);
  }
  EXPECT_TRUE(events.empty());

  // A non-finite entry is treated like a missing one: Metal falls from 40 to 0 instead of keeping
  // its old amount, while the sound Ionex entry still loads.
  inventory->LoadFromSnapshot(Core::ResourceInventorySnapshot({{"Metal", Infinity}, {"Water", NaN}, {"Ionex", 7.0}}));
  EXPECT_EQ(inventory->Get(metal), 0.0);
  EXPECT_EQ(inventory->Get(water), 0.0);
  EXPECT_EQ(inventory->Get(ionex), 7.0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ResourceInventory] LoadFromSnapshot got a non-finite amount"), 2);
}

TEST_F(ResourceInventoryTest, NonFiniteStorageFactorsLeaveCapacityFinite) {
  // The infinite multiplier counts as 1 and the two non-finite bonuses are dropped, which leaves
  // Ionex at (10000 + 5) x 1 = 10005.
  inventory->RecalculateCapacity(std::vector<ResourceAmount>{{metal, Infinity}, {water, NaN}, {ionex, 5.0}},
                                 std::numeric_limits<float>::infinity());
  EXPECT_EQ(inventory->GetCapacity(metal), 100.0);
  EXPECT_EQ(inventory->GetCapacity(water), 1000.0);
  EXPECT_EQ(inventory->GetCapacity(ionex), 10005.0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ResourceInventory] Storage multiplier "), 1);

  // A hook answering not-a-number counts as no reservation: the stock is neither frozen nor cut.
  inventory->SetReservedAmount([](const std::string&) { return NaN; });
  Stock(metal, 100.0);
  EXPECT_EQ(inventory->Available(metal), 100.0);
  // The capacity of Metal stays 100, so a cut here could only come from the hook's answer being
  // used as a number.
  inventory->RecalculateCapacity({}, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(inventory->Get(metal), 100.0);
  EXPECT_TRUE(inventory->TrySpend(std::vector<ResourceAmount>{{metal, 30.0}}));
  EXPECT_EQ(inventory->Get(metal), 70.0);
}

TEST_F(ResourceInventoryTest, NonStorableResourceIsNeverFull) {
  EXPECT_EQ(inventory->Add(population, 1e12), 0.0);
  EXPECT_EQ(inventory->Get(population), 1e12);
  EXPECT_FALSE(inventory->IsFull(population));
}

// 90 + 500 gives 590 over a capacity of 100, announced by a single event. A finite negative amount
// or a null resource is ignored without a message, unlike in Add, but an unknown resource is still
// an error because its amount is lost.
TEST_F(ResourceInventoryTest, ForceAddIgnoresCapacity) {
  Stock(metal, 90.0);
  inventory->ForceAdd(metal, 500.0);
  EXPECT_EQ(inventory->Get(metal), 590.0);
  EXPECT_EQ(events, std::vector<std::string>{"amount:Metal"});

  events.clear();
  inventory->ForceAdd(metal, -1.0);
  inventory->ForceAdd(nullptr, 10.0);
  EXPECT_EQ(inventory->Get(metal), 590.0);
  EXPECT_TRUE(log.Entries(LogLevel::Warning).empty());
  EXPECT_TRUE(log.Entries(LogLevel::Error).empty());

  inventory->ForceAdd(&stranger, 3.0);
  EXPECT_EQ(log.Count(LogLevel::Error, "[ResourceInventory] 'Plasma' is not in the GameDatabase. Discarding 3."), 1);
  EXPECT_TRUE(events.empty());
}

// The expected answer holds for CanAfford and TrySpend alike, since both must judge a cost by the
// same rules.
struct CostCase {
  const char* name;
  std::vector<ResourceAmount> costs;
  bool affordable;
};

// Metal holds 60, so 30 + 40 = 70 fails although each entry alone would pass, and 60.000001 fails
// because no tolerance of that size is granted. An unknown resource with amount 0 passes, so an
// entry that costs nothing is dropped before its resource matters.
TEST_F(ResourceInventoryTest, CostsAreCheckedAndPaidAllOrNothing) {
  const CostCase cases[] = {
      {"empty list", {}, true},
      {"covered", {{metal, 60.0}, {water, 500.0}}, true},
      {"same resource named twice is one sum", {{metal, 30.0}, {metal, 40.0}}, false},
      {"one short", {{water, 100.0}, {metal, 60.000001}}, false},
      {"entry without resource is skipped", {{nullptr, 1000.0}, {metal, 10.0}}, true},
      {"non-positive entries are skipped", {{metal, -1000.0}, {water, 0.0}, {metal, 60.0}}, true},
      {"unknown resource makes the whole cost unaffordable", {{metal, 1.0}, {&stranger, 1.0}}, false},
      {"unknown resource with zero amount is skipped", {{metal, 1.0}, {&stranger, 0.0}}, true},
      {"not a number is never affordable", {{metal, NaN}}, false},
  };
  for (const CostCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The affordable cases really pay, so both stocks are restored for every case.
    inventory->LoadFromSnapshot(Core::ResourceInventorySnapshot({{"Metal", 60.0}, {"Water", 500.0}}));
    events.clear();
    // Must come before TrySpend, which changes the stock: after paying 60 Metal the same question
    // would be answered against 0.
    EXPECT_EQ(inventory->CanAfford(c.costs), c.affordable);
    EXPECT_EQ(inventory->TrySpend(c.costs), c.affordable);
    if (!c.affordable) {
      EXPECT_EQ(inventory->Get(metal), 60.0);
      EXPECT_EQ(inventory->Get(water), 500.0);
      EXPECT_TRUE(events.empty());
    }
  }
}

TEST_F(ResourceInventoryTest, CostProblemsAreReported) {
  Stock(metal, 60.0);
  // The entry without a resource is passed over and the check goes on, so this one call yields
  // both messages.
  EXPECT_FALSE(inventory->CanAfford(std::vector<ResourceAmount>{{metal, 1.0}, {nullptr, 2.0}, {&stranger, 1.0}}));
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ResourceInventory] Cost entry 1 has no resource assigned. Ignored."), 1);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[ResourceInventory] Cost names 'Plasma', which is not in the GameDatabase. "
                      "Treating the whole cost as unaffordable."),
            1);
}

TEST_F(ResourceInventoryTest, PaymentRaisesOneEventPerResourceAfterEveryAmountIsWritten) {
  inventory->LoadFromSnapshot(Core::ResourceInventorySnapshot({{"Metal", 60.0}, {"Water", 500.0}}));
  std::vector<std::pair<double, double>> seen;
  // Reads both stocks inside each event, to show what a handler sees while the payment is being
  // announced.
  inventory->ResourceChanged().Subscribe(
      [&](const ResourceDefinition*) { seen.emplace_back(inventory->Get(water), inventory->Get(metal)); });
  // Loading the snapshot raised events of its own; the list of seen pairs needs no clearing
  // because its handler was subscribed afterwards.
  events.clear();
  // Water is paid as 100 + 50 = 150, leaving 350, and is announced once, ahead of Metal because it
  // appears first. The Water event must already see Metal at 40; seeing 60 would mean that amounts
  // are written and announced one by one.
  EXPECT_TRUE(inventory->TrySpend(std::vector<ResourceAmount>{{water, 100.0}, {metal, 20.0}, {water, 50.0}}));
  EXPECT_EQ(inventory->Get(water), 350.0);
  EXPECT_EQ(inventory->Get(metal), 40.0);
  EXPECT_EQ(events, (std::vector<std::string>{"amount:Water", "amount:Metal"}));
  EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{350.0, 40.0}, {350.0, 40.0}}));
}

TEST_F(ResourceInventoryTest, EmptyPaymentChangesNothing) {
  EXPECT_TRUE(inventory->TrySpend({}));
  EXPECT_TRUE(events.empty());
}

TEST_F(ResourceInventoryTest, ReservationCanNeitherBeSpentNorCut) {
  Stock(metal, 100.0);
  std::vector<std::string> asked;
  inventory->SetReservedAmount([&](const std::string& id) {
    asked.push_back(id);
    return id == "Metal" ? 30.0 : 0.0;
  });
  // 100 stored less 30 reserved leaves 70, so a payment of 80 is refused although the stock would
  // cover it.
  EXPECT_EQ(inventory->Available(metal), 70.0);
  EXPECT_FALSE(inventory->TrySpend(std::vector<ResourceAmount>{{metal, 80.0}}));
  EXPECT_EQ(inventory->Get(metal), 100.0);

  // The capacity falls to 100 x 0.2 = 20, but the cut stops at the reservation of 30, leaving the
  // stock above capacity. The comparison is approximate because 0.2f has no exact binary form.
  inventory->RecalculateCapacity(std::vector<ResourceAmount>{}, 0.2f);
  EXPECT_FLOAT_EQ(inventory->GetCapacity(metal), 20.0);
  EXPECT_EQ(inventory->Get(metal), 30.0);

  // The hook is asked only about real resources.
  asked.clear();
  EXPECT_EQ(inventory->Available(nullptr), 0.0);
  EXPECT_TRUE(asked.empty());
  // A reservation larger than the stock leaves nothing available.
  inventory->SetReservedAmount([](const std::string&) { return 1000.0; });
  // 30 stored less 1000 reserved reads as 0, not as -970.
  EXPECT_EQ(inventory->Available(metal), 0.0);
}

// What a raid carries off: the reservation is no shield, but the stock still is the limit and
// the payment stays all or nothing.
TEST_F(ResourceInventoryTest, TakingReachesIntoTheReservationButNotPastTheStock) {
  Stock(metal, 100.0);
  inventory->SetReservedAmount([](const std::string& id) { return id == "Metal" ? 60.0 : 0.0; });
  int changes = 0;
  inventory->ResourceChanged().Subscribe([&](const ResourceDefinition*) { ++changes; });
  // Only 100 - 60 = 40 may be spent, so 50 is refused here while TryTake may go on to take more
  // than that.
  EXPECT_FALSE(inventory->TrySpend(std::vector<ResourceAmount>{{metal, 50.0}}));
  // Either entry would fit alone; their sum of 100.5 is just over the stock, so nothing is taken
  // and no event is raised.
  EXPECT_FALSE(inventory->TryTake(std::vector<ResourceAmount>{{metal, 60.0}, {metal, 40.5}}));
  EXPECT_EQ(inventory->Get(metal), 100.0);
  EXPECT_EQ(changes, 0);
  // Leaves 30, which is less than the 60 reserved, so nothing counts as available any more. The
  // next call still takes those 30, down to exactly 0.
  ASSERT_TRUE(inventory->TryTake(std::vector<ResourceAmount>{{metal, 70.0}}));
  EXPECT_EQ(inventory->Get(metal), 30.0);
  EXPECT_EQ(inventory->Available(metal), 0.0);
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(inventory->TryTake(std::vector<ResourceAmount>{{metal, 30.0}}));
  EXPECT_EQ(inventory->Get(metal), 0.0);
}

TEST_F(ResourceInventoryTest, PreservedFloorLimitsACapacityCut) {
  inventory->RecalculateCapacity(std::vector<ResourceAmount>{{water, 0.0}}, 1.0f);
  Stock(water, 700.0);
  inventory->SetPreservedOverflowFloor([](const std::string& id) { return id == "Water" ? 500.0 : 0.0; });

  // The capacity of Water falls to 400, but the stock of 700 is cut only to the floor of 500.
  // Population has no entry in the event list because infinity times 0.4 is still infinity, so its
  // capacity did not change.
  inventory->RecalculateCapacity(std::vector<ResourceAmount>{}, 0.4f);
  EXPECT_FLOAT_EQ(inventory->GetCapacity(water), 400.0);
  EXPECT_EQ(inventory->Get(water), 500.0);
  // Every capacity moves first, then the cut amount.
  EXPECT_EQ(events, (std::vector<std::string>{"capacity:Metal", "capacity:Water", "capacity:Ionex", "amount:Water"}));
}

// Metal is cut from 90 to its new capacity of 50. Ionex holds 50 under a new capacity of 5000 and
// keeps it, so it has a capacity event but no amount event.
TEST_F(ResourceInventoryTest, CapacityCutWithoutFloorLosesTheExcess) {
  Stock(metal, 90.0);
  Stock(ionex, 50.0);
  inventory->RecalculateCapacity(std::vector<ResourceAmount>{}, 0.5f);
  EXPECT_EQ(inventory->Get(metal), 50.0);
  EXPECT_EQ(inventory->Get(ionex), 50.0);
  EXPECT_EQ(events, (std::vector<std::string>{"capacity:Metal", "capacity:Water", "capacity:Ionex", "amount:Metal"}));
}

struct CapacityCase {
  const char* name;
  float multiplier;
  double metalCapacity;
};

// Metal comes to (100 + 50 + 25) x 1 = 175; counting the -40 as well would give 135. A multiplier
// of 0 must not empty the stores, so it counts as 1.
TEST_F(ResourceInventoryTest, CapacityIsBasePlusBonusesTimesTheMultiplier) {
  // Metal bonuses 50 + 25; the rest must be ignored.
  const std::vector<ResourceAmount> bonuses{{metal, 50.0},     {nullptr, 999.0}, {metal, -40.0}, {metal, NaN},
                                            {&stranger, 70.0}, {metal, 25.0},    {water, 0.0}};
  const CapacityCase cases[] = {
      {"one", 1.0f, 175.0},
      {"double", 2.0f, 350.0},
      {"zero counts as one", 0.0f, 175.0},
      {"negative counts as one", -3.0f, 175.0},
      {"not a number counts as one", std::numeric_limits<float>::quiet_NaN(), 175.0},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.name);
    inventory->RecalculateCapacity(bonuses, c.multiplier);
    EXPECT_EQ(inventory->GetCapacity(metal), c.metalCapacity);
    // Dividing by 175 recovers the multiplier in effect: 350 / 175 = 2 gives Water 2000, and the
    // cases that count as one give 1000.
    EXPECT_EQ(inventory->GetCapacity(water), 1000.0 * c.metalCapacity / 175.0);
    EXPECT_EQ(inventory->GetCapacity(population), Infinity);
  }
}

TEST_F(ResourceInventoryTest, UnchangedCapacityRaisesNothing) {
  // No bonuses and a multiplier of 1 give the base capacities that have been in force since
  // construction.
  inventory->RecalculateCapacity(std::vector<ResourceAmount>{}, 1.0f);
  EXPECT_TRUE(events.empty());
}

TEST_F(ResourceInventoryTest, SnapshotHoldsEveryResourceAndLoadsWithoutCapacityLimit) {
  Stock(metal, 12.5);
  // Every resource under its id, in the database's order, zeros included.
  const Core::ResourceInventorySnapshot saved = inventory->ToSnapshot();
  EXPECT_EQ(Engine::Json::ToJsonText(saved, Engine::Json::Profile::Server),
            R"({"Amounts":{"Metal":12.5,"Water":0.0,"Ionex":0.0,"Population":0.0}})");

  // Water keeps 5000 over a capacity of 1000. Ionex goes from 0 to 0 and Metal from 12.5 to 12.5,
  // so neither is announced, and Plasma has no slot to load into.
  inventory->LoadFromSnapshot(
      Core::ResourceInventorySnapshot({{"Water", 5000.0}, {"Ionex", -4.0}, {"Metal", 12.5}, {"Plasma", 9.0}}));
  EXPECT_EQ(inventory->Get(water), 5000.0);
  EXPECT_EQ(inventory->Get(ionex), 0.0);
  EXPECT_EQ(inventory->Get(metal), 12.5);
  // Only the changed slot is announced.
  EXPECT_EQ(events, std::vector<std::string>{"amount:Water"});
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[ResourceInventory] Save holds 9 of unknown resource 'Plasma'. "
                      "Skipped \u2014 the resource was most likely removed from the game."),
            1);

  // A missing id empties its slot.
  events.clear();
  inventory->LoadFromSnapshot(Core::ResourceInventorySnapshot({{"Water", 5000.0}}));
  EXPECT_EQ(inventory->Get(metal), 0.0);
  EXPECT_EQ(events, std::vector<std::string>{"amount:Metal"});

  // Unknown ids are reported in the snapshot's order.
  log.Clear();
  // Zinc stands before Argon, so neither alphabetical order nor slot order could produce the
  // expected sequence by accident.
  inventory->LoadFromSnapshot(Core::ResourceInventorySnapshot({{"Zinc", 1.0}, {"Metal", 12.5}, {"Argon", 2.0}}));
  std::vector<std::string> warnings;
  for (const Engine::LogEntry& entry : log.Entries(LogLevel::Warning)) warnings.push_back(entry.message);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "[ResourceInventory] Save holds 1 of unknown resource 'Zinc'. "
                          "Skipped \u2014 the resource was most likely removed from the game.",
                          "[ResourceInventory] Save holds 2 of unknown resource 'Argon'. "
                          "Skipped \u2014 the resource was most likely removed from the game.",
                      }));
}

TEST_F(ResourceInventoryTest, HandlersMayAddFromInsideTheEvent) {
  // As the production buffer does: it tops the stock up whenever it changes.
  bool topping = false;
  // Add raises the same event again from inside the handler; the flag keeps that nested call from
  // topping up a second time.
  inventory->ResourceChanged().Subscribe([&](const ResourceDefinition* resource) {
    if (resource != metal || topping) return;
    topping = true;
    inventory->Add(metal, 1000.0);
    topping = false;
  });
  // The handler already runs here and lifts the 80 to 100. The payment then leaves 70, and the
  // nested Add fills the free 30 and returns the rest of its 1000.
  Stock(metal, 80.0);
  EXPECT_TRUE(inventory->TrySpend(std::vector<ResourceAmount>{{metal, 30.0}}));
  EXPECT_EQ(inventory->Get(metal), 100.0);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
