/*
 * Checks the buffer against a real inventory, database and fake clock, covering loading, overflow,
 * combined payments, refused input and teardown. Most tests fill the inventory first, because
 * loading flushes straight away and amounts stay buffered only when there is no room. Expected
 * values often cover both stores, since a change in one can cause a move from the other. The
 * payment tests use a second fixture that records the two Metal amounts at each inventory event,
 * which shows states that are gone by the time the call returns.
 */
#include "economy/production/production_buffer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ResourceAmount;
using Core::ResourceDefinition;

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Metal, Ionex, Water and EnergyCrystal (each storing 1,000 unless told) and Plasma, which the buffer does
// not support. The capacity rule answers `bufferCapacity` for every resource.
class ProductionBufferTest : public ::testing::Test {
 protected:
  // The storage becomes the base capacity of every resource added below, so a derived fixture can
  // choose a smaller store.
  explicit ProductionBufferTest(double storage = 1000.0) : storage(storage) {
    Engine::Log::SetEchoToStderr(false);
    metal = AddResource("Metal", 1);
    ionex = AddResource("Ionex", 2);
    water = AddResource("Water", 3);
    crystal = AddResource("EnergyCrystal", 4);
    plasma = AddResource("Plasma", 5);
    inventory = std::make_unique<ResourceInventory>(&database, &clock.Clock());
    // The rule reads bufferCapacity each time it is called, so a test changes the capacity by
    // assigning the field.
    buffer =
        std::make_unique<ProductionBuffer>(*inventory, [this](const ResourceDefinition*) { return bufferCapacity; });
  }

  const ResourceDefinition* AddResource(std::string id, int32_t order) {
    auto resource = std::make_unique<ResourceDefinition>();
    resource->id = std::move(id);
    resource->sortOrder = order;
    resource->baseCapacity = storage;
    return database.AddResource(std::move(resource));
  }

  // Goes through LoadFromSnapshot, so it replaces everything buffered before and at once moves
  // into the inventory whatever fits there.
  void Buffer(Core::ResourceAmountsById amounts) {
    const Core::ResourceInventorySnapshot snapshot(std::move(amounts));
    buffer->LoadFromSnapshot(&snapshot);
  }

  // Reserves stock of Metal only; other ids get a reservation of 0.
  void ReserveMetal(double amount) {
    inventory->SetReservedAmount([amount](const std::string& id) { return id == "Metal" ? amount : 0.0; });
  }

  double storage;
  Core::GameDatabase database;
  Testing::FakeClock clock{1'700'000'000};
  const ResourceDefinition* metal = nullptr;
  const ResourceDefinition* ionex = nullptr;
  const ResourceDefinition* water = nullptr;
  const ResourceDefinition* crystal = nullptr;
  const ResourceDefinition* plasma = nullptr;
  double bufferCapacity = 500.0;
  std::unique_ptr<ResourceInventory> inventory;
  // Declared after the inventory so that it is destroyed first: its destructor still unsubscribes
  // from the inventory's events.
  std::unique_ptr<ProductionBuffer> buffer;
  Engine::LogCapture log;
};

TEST_F(ProductionBufferTest, SupportsExactlyTheFourBasicResources) {
  ResourceDefinition lowerCase;
  lowerCase.id = "metal";
  EXPECT_TRUE(ProductionBuffer::Supports(metal));
  EXPECT_TRUE(ProductionBuffer::Supports(ionex));
  EXPECT_TRUE(ProductionBuffer::Supports(water));
  EXPECT_TRUE(ProductionBuffer::Supports(crystal));
  EXPECT_FALSE(ProductionBuffer::Supports(plasma));
  EXPECT_FALSE(ProductionBuffer::Supports(&lowerCase));
  EXPECT_FALSE(ProductionBuffer::Supports(nullptr));

  EXPECT_EQ(buffer->Capacity(metal), 500.0);
  EXPECT_EQ(buffer->Capacity(plasma), 0.0);
  // A negative answer from the rule counts as no capacity.
  bufferCapacity = -20.0;
  EXPECT_EQ(buffer->Capacity(metal), 0.0);
}

TEST_F(ProductionBufferTest, LoadedAmountsFlowIntoTheInventoryAsRoomAppears) {
  inventory->ForceAdd(metal, 800.0);
  // The store has room for 200 of its 1,000, so 200 of the 500 move over and 300 stay buffered.
  Buffer({{"Metal", 500.0}});
  EXPECT_EQ(inventory->Get(metal), 1000.0);
  EXPECT_EQ(buffer->Get(metal), 300.0);
  EXPECT_EQ(buffer->Total(metal), 1300.0);
  EXPECT_TRUE(buffer->IsFull(metal));

  const ResourceAmount cost{metal, 100.0};
  // Spends from the inventory directly, not through the buffer. The change event alone must
  // trigger the refill: 100 leave, 100 flow in, and the buffer drops from 300 to 200.
  ASSERT_TRUE(inventory->TrySpend({&cost, 1}));
  EXPECT_EQ(inventory->Get(metal), 1000.0);
  EXPECT_EQ(buffer->Get(metal), 200.0);

  // A larger store takes the rest at once.
  const ResourceAmount bonus{metal, 500.0};
  // The bonus raises the capacity by 500, which is more than the 200 still buffered, so the stock
  // ends at 1,200 and the buffer at 0.
  inventory->RecalculateCapacity({&bonus, 1}, 1.0f);
  EXPECT_EQ(inventory->Get(metal), 1200.0);
  EXPECT_EQ(buffer->Get(metal), 0.0);
}

TEST_F(ProductionBufferTest, SnapshotsKeepOnlyFinitePositiveAmountsOfSupportedResources) {
  // With all four stores full, the flush at the end of loading moves nothing, and the buffer shows
  // exactly what loading accepted.
  inventory->ForceAdd(metal, 1000.0);
  inventory->ForceAdd(ionex, 1000.0);
  inventory->ForceAdd(water, 1000.0);
  inventory->ForceAdd(crystal, 1000.0);
  bufferCapacity = 0.0;  // loading is not limited by the capacity
  Buffer({{"Metal", 750.0}, {"Ionex", -5.0}, {"Water", Infinity}, {"EnergyCrystal", NaN}, {"Plasma", 40.0}});

  EXPECT_EQ(buffer->Get(metal), 750.0);
  EXPECT_EQ(buffer->Get(ionex), 0.0);
  EXPECT_EQ(buffer->Get(water), 0.0);
  EXPECT_EQ(buffer->Get(crystal), 0.0);
  EXPECT_EQ(buffer->Get(plasma), 0.0);
  // Refused amounts must not appear even as zero entries.
  EXPECT_EQ(buffer->ToSnapshot().Amounts, (Core::ResourceAmountsById{{"Metal", 750.0}}));

  // A missing snapshot only empties the buffer.
  buffer->LoadFromSnapshot(nullptr);
  EXPECT_TRUE(buffer->ToSnapshot().Amounts.empty());
  EXPECT_EQ(inventory->Get(metal), 1000.0);
}

TEST_F(ProductionBufferTest, SnapshotListsTheAmountsInTheDatabaseOrder) {
  // Buffered in another order than the database's Metal, Ionex, Water, EnergyCrystal.
  EXPECT_EQ(buffer->StoreOverflow(crystal, 10.0), 0.0);
  // StoreOverflow does not flush, so these amounts stay in the buffer although the inventory is
  // empty.
  EXPECT_EQ(buffer->StoreOverflow(water, 30.0), 0.0);
  EXPECT_EQ(buffer->StoreOverflow(metal, 20.0), 0.0);
  std::vector<std::string> ids;
  for (const auto& [id, amount] : buffer->ToSnapshot().Amounts) ids.push_back(id);
  // Neither the order of storing nor an alphabetical one would pass, as both put EnergyCrystal
  // first. Ionex is absent because nothing of it was buffered.
  EXPECT_EQ(ids, (std::vector<std::string>{"Metal", "Water", "EnergyCrystal"}));
}

TEST_F(ProductionBufferTest, StoreOverflowKeepsWhatFitsBelowTheCapacity) {
  struct Case {
    const char* name;
    bool unsupported;
    double capacity;
    double amount;
    double returned;
    double buffered;
  };
  // For "partly fits", 100 of the 150 are stored and 50 come back. The negative amount comes back
  // as it was, with nothing stored or taken out.
  const Case cases[] = {
      {"partly fits", false, 100.0, 150.0, 50.0, 100.0}, {"fits", false, 100.0, 40.0, 0.0, 40.0},
      {"negative", false, 100.0, -10.0, -10.0, 0.0},     {"unsupported", true, 100.0, 40.0, 40.0, 0.0},
      {"no capacity", false, 0.0, 40.0, 40.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ResourceDefinition* resource = c.unsupported ? plasma : metal;
    // The cases share one buffer, so each starts by emptying it.
    buffer->LoadFromSnapshot(nullptr);
    inventory->ForceAdd(resource, 1000.0);  // keep it out of the inventory
    bufferCapacity = c.capacity;
    EXPECT_EQ(buffer->StoreOverflow(resource, c.amount), c.returned);
    EXPECT_EQ(buffer->Get(resource), c.buffered);
  }
  // Already holding some: only the room left below the capacity.
  buffer->LoadFromSnapshot(nullptr);
  bufferCapacity = 100.0;
  EXPECT_EQ(buffer->StoreOverflow(metal, 30.0), 0.0);
  // With 30 held, 70 of the 100 fit and 30 come back.
  EXPECT_EQ(buffer->StoreOverflow(metal, 100.0), 30.0);
  EXPECT_EQ(buffer->Get(metal), 100.0);
}

// Records (inventory stock, buffered amount) each time the inventory's Metal changes.
class CombinedPaymentTest : public ProductionBufferTest {
 protected:
  // The inventory is filled to its 400 before 300 are buffered, so none of the 300 flows over and
  // the two stores cover 700 together. The recorder subscribes last, which keeps these setup
  // changes out of the record.
  CombinedPaymentTest() : ProductionBufferTest(400.0) {
    inventory->ForceAdd(metal, 400.0);
    Buffer({{"Metal", 300.0}});
    inventory->ResourceChanged().Subscribe([this](const ResourceDefinition* resource) {
      if (resource == metal) seen.emplace_back(inventory->Get(metal), buffer->Get(metal));
    });
  }

  std::vector<std::pair<double, double>> seen;
};

TEST_F(CombinedPaymentTest, SpendableOnlyPaysFromTheInventoryFirstThenTheBuffer) {
  const ResourceAmount cost{metal, 600.0};
  // Of the 600, 400 come from the inventory and 200 from the buffer. The first event must already
  // show both reductions; the second comes from the flush that moves the last 100.
  ASSERT_TRUE(buffer->TrySpendCombined({&cost, 1}, true));
  // The payment empties the inventory and takes 200 from the buffer; then the rest flows in.
  EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{0.0, 100.0}, {100.0, 0.0}}));
}

TEST_F(CombinedPaymentTest, SpendableOnlyLeavesTheReservationAlone) {
  ReserveMetal(100.0);
  const ResourceAmount cost{metal, 500.0};
  // Only 300 of the 400 are unreserved, so the buffer pays 200. Both stores then hold 100, and the
  // flush brings the inventory to 200.
  ASSERT_TRUE(buffer->TrySpendCombined({&cost, 1}, true));
  EXPECT_EQ(seen.front(), (std::pair<double, double>{100.0, 100.0}));
  EXPECT_EQ(inventory->Get(metal), 200.0);
  EXPECT_EQ(buffer->Get(metal), 0.0);

  // Of the 200 left, 100 are reserved and the buffer is empty, so 100.5 is just above the cover.
  const ResourceAmount more{metal, 100.5};
  EXPECT_FALSE(buffer->TrySpendCombined({&more, 1}, true));
  EXPECT_EQ(inventory->Get(metal), 200.0);
}

// A raid's payment: a reservation keeps stock from spending, not from being carried off.
TEST_F(CombinedPaymentTest, AStoredAmountPaymentTakesTheReservedStockToo) {
  ReserveMetal(100.0);
  const ResourceAmount cost{metal, 500.0};
  ASSERT_TRUE(buffer->TrySpendCombined({&cost, 1}, false));
  // The whole stock first, reservation included, then 100 from the buffer; the rest flows in.
  EXPECT_EQ(seen.front(), (std::pair<double, double>{0.0, 200.0}));
  // Checks the sum, because the flush only shifts the remaining 200 between the stores.
  EXPECT_EQ(inventory->Get(metal) + buffer->Get(metal), 200.0);

  // Reserved stock counts here, so the cover is the full 200 and only an amount above that fails.
  const ResourceAmount more{metal, 200.5};
  EXPECT_FALSE(buffer->TrySpendCombined({&more, 1}, false));
  EXPECT_EQ(inventory->Get(metal) + buffer->Get(metal), 200.0);
}

TEST_F(CombinedPaymentTest, AStoredAmountPaymentWithoutReservationPaysLikeSpendableOnly) {
  // Exactly the whole cover of 400 and 300, so both stores must end empty.
  const ResourceAmount cost{metal, 700.0};
  ASSERT_TRUE(buffer->TrySpendCombined({&cost, 1}, false));
  EXPECT_EQ(inventory->Get(metal), 0.0);
  EXPECT_EQ(buffer->Get(metal), 0.0);
}

TEST_F(CombinedPaymentTest, InvalidOrUncoveredBasketsChangeNothing) {
  inventory->ForceAdd(water, 50.0);
  struct Case {
    const char* name;
    std::vector<ResourceAmount> basket;
  };
  // Each basket also holds a payable 10 of Water. A payment that stopped halfway would show as 40
  // Water instead of 50. In the last case both Metal entries fit alone, but their sum of 700.5
  // does not.
  const Case cases[] = {
      {"not a number", {{water, 10.0}, {metal, NaN}}},
      {"negative", {{water, 10.0}, {metal, -1.0}}},
      {"infinite", {{water, 10.0}, {metal, Infinity}}},
      {"no resource", {{water, 10.0}, {nullptr, 1.0}}},
      {"above the cover", {{water, 10.0}, {metal, 700.5}}},
      {"merged above the cover", {{metal, 400.0}, {water, 10.0}, {metal, 300.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(buffer->TrySpendCombined(c.basket, true));
    EXPECT_EQ(inventory->Get(metal), 400.0);
    EXPECT_EQ(buffer->Get(metal), 300.0);
    EXPECT_EQ(inventory->Get(water), 50.0);
  }
  // An empty basket needs nothing, so paying it succeeds.
  EXPECT_TRUE(buffer->TrySpendCombined({}, true));

  // The two Metal entries add up to exactly 700, so a basket that just meets the cover is paid.
  const std::vector<ResourceAmount> merged{{metal, 400.0}, {water, 10.0}, {metal, 300.0}};
  EXPECT_TRUE(buffer->TrySpendCombined(merged, true));
  EXPECT_EQ(buffer->Total(metal), 0.0);
  EXPECT_EQ(inventory->Get(water), 40.0);
}

TEST_F(ProductionBufferTest, NonFiniteAmountsAndCapacitiesAreRefused) {
  inventory->ForceAdd(metal, 1000.0);  // full: what the buffer holds stays there
  Buffer({{"Metal", 20.0}});
  for (double bad : {Infinity, -Infinity, NaN}) {
    SCOPED_TRACE(bad);
    // A refused amount returns 0 rather than the amount itself, so callers don't get infinity or
    // NaN back as a remainder.
    EXPECT_EQ(buffer->StoreOverflow(metal, bad), 0.0);
    EXPECT_EQ(buffer->Get(metal), 20.0);
  }
  // One warning for each of the three bad amounts.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ProductionBuffer] StoreOverflow got a non-finite amount"), 3);

  for (double bad : {Infinity, NaN}) {
    SCOPED_TRACE(bad);
    bufferCapacity = bad;
    EXPECT_EQ(buffer->Capacity(metal), 0.0);
    // The amount is fine here but the capacity counts as 0, so all 50 come back and the 20 already
    // held stay.
    EXPECT_EQ(buffer->StoreOverflow(metal, 50.0), 50.0);
    EXPECT_EQ(buffer->Get(metal), 20.0);
  }
}

TEST_F(ProductionBufferTest, AvailableCountsTheUnreservedStockAndTheBuffer) {
  inventory->ForceAdd(metal, 1000.0);
  Buffer({{"Metal", 250.0}});
  ReserveMetal(300.0);
  // The unreserved 700 plus the buffered 250; the total below ignores the reservation.
  EXPECT_EQ(buffer->Available(metal), 950.0);
  EXPECT_EQ(buffer->Total(metal), 1250.0);
  EXPECT_EQ(buffer->Get(nullptr), 0.0);
}

TEST_F(ProductionBufferTest, StopsListeningWhenDestroyed) {
  buffer.reset();
  // This raises a change event after the buffer is gone. A handler left subscribed would run on a
  // destroyed object.
  inventory->ForceAdd(metal, 10.0);
  EXPECT_EQ(inventory->Get(metal), 10.0);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
