/*
 * Pins the arithmetic and the refusals of ResourcePackOpening. The first tests need no inventory:
 * they pass contents, free space and balances directly, mostly as tables of rows whose name or
 * values go into the failure trace. The fixture at the end builds a real ResourceInventory over a
 * small database, so that Fits and OpenQuest run against actual capacities. Refusals are tested
 * next to the nearest accepted value where a limit matters.
 */
#include "economy/items/resource_pack_opening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Contents = ResourcePackOpening::Contents;
using Totals = ResourcePackOpening::Totals;
using Core::QuestResourcePack;

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int64_t Exact = ResourcePackOpening::MaximumExactAmount208;

// Without a level the pack has no crate. With one, the level is the only crate field that varies,
// so two packs of equal amounts fall into different groups exactly when their levels differ.
QuestResourcePack Quest(int64_t metal, int64_t ionex, std::optional<int32_t> level = std::nullopt) {
  QuestResourcePack pack{metal, ionex, std::nullopt};
  if (level) pack.Crate = Core::CrateSnapshot179{"SND-001", 2, *level, "a", "b", "ResourceCrate", {}};
  return pack;
}

TEST(ResourcePackOpeningTest, QuestGroupKeyNamesAmountsAndCrate) {
  EXPECT_EQ(ResourcePackOpening::QuestGroupKey(Quest(1'000, 500, 7)), "1000/500/SND-001/2/7");
  EXPECT_EQ(ResourcePackOpening::QuestGroupKey(Quest(1'000, 500)), "1000/500///");
}

TEST(ResourcePackOpeningTest, TotalsOfSeveralPacks) {
  struct Row {
    const char* name;
    std::optional<Contents> contents;
    int64_t count;
    bool ok;
    Totals totals;
  };
  // Plain multiplies by 4 and drops the Water entry of 0, giving 8 and 12. PastSixtyFourBits takes
  // half the largest 64-bit value three times, which overflows. NothingToTotal fails although its
  // input is valid, because no entry is above 0.
  const std::vector<Row> rows = {
      {"Plain", Contents{{"Metal", 3}, {"Water", 0}, {"Ionex", 2}}, 4, true, {{"Ionex", 8}, {"Metal", 12}}},
      {"Absent", std::nullopt, 1, false, {}},
      {"NoCount", Contents{{"Metal", 3}}, 0, false, {}},
      {"Negative", Contents{{"Metal", 3}, {"Water", -1}}, 1, false, {}},
      {"EmptyId", Contents{{"", 3}}, 1, false, {}},
      {"PastSixtyFourBits", Contents{{"Metal", std::numeric_limits<int64_t>::max() / 2}}, 3, false, {}},
      {"NothingToTotal", Contents{{"Metal", 0}}, 5, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Totals totals;
    // The optional stands in for a nullable pointer: an empty one passes null.
    EXPECT_EQ(ResourcePackOpening::TryTotals(row.contents ? &*row.contents : nullptr, row.count, totals), row.ok);
    if (row.ok) {
      EXPECT_EQ(totals, row.totals);
    }
  }
}

TEST(ResourcePackOpeningTest, MaximumThatFitsTheFreeSpace) {
  const Contents pack = {{"Metal", 100}, {"Water", 30}};
  struct Row {
    const char* name;
    int64_t stock;
    double metalFree;
    double waterFree;
    int64_t maximum;
  };
  // In the first row Metal allows 450 / 100 = 4 packs and Water 1,000 / 30 = 33, so Metal decides.
  // With a stock of 2 the stock decides. Infinite or NaN free space gives 0, not the whole stock.
  const std::vector<Row> rows = {
      {"TightestResourceBounds", 10, 450, 1'000, 4},
      {"StockBounds", 2, 450, 1'000, 2},
      {"NoStock", 0, 450, 1'000, 0},
      {"NotOneFits", 10, 99, 1'000, 0},
      {"InfiniteFreeSpace", 10, Infinity, 1'000, 0},
      {"NotANumber", 10, std::nan(""), 1'000, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto free = [&row](const std::string& id) { return id == "Metal" ? row.metalFree : row.waterFree; };
    EXPECT_EQ(ResourcePackOpening::Maximum(&pack, row.stock, free), row.maximum);
  }
  EXPECT_EQ(ResourcePackOpening::Maximum(nullptr, 5, [](const std::string&) { return 1e9; }), 0);
  // An entry of 0 still reads its resource's free space.
  const Contents withEmpty = {{"Metal", 100}, {"Population", 0}};
  // Metal alone would allow all 5 packs; the infinite free space of Population, of which the pack
  // gives 0, still brings the result to 0.
  EXPECT_EQ(
      ResourcePackOpening::Maximum(&withEmpty, 5, [](const std::string& id) { return id == "Metal" ? 1e9 : Infinity; }),
      0);
  // With finite free space the entry of 0 sets no limit, and 250 / 100 gives 2.
  EXPECT_EQ(ResourcePackOpening::Maximum(&withEmpty, 5, [](const std::string&) { return 250.0; }), 2);
  // Only exact representability bounds it: two packs of 100 fit under the ceiling.
  const auto balance = [](const std::string& id) { return id == "Metal" ? static_cast<double>(Exact - 250) : 0.0; };
  EXPECT_EQ(ResourcePackOpening::MaximumOverflow208(&pack, 10, balance), 2);
  // A balance of 2e16 is already past the ceiling, so the free space is 0 and not one pack fits.
  EXPECT_EQ(ResourcePackOpening::MaximumOverflow208(&pack, 10, [](const std::string&) { return 2e16; }), 0);
}

TEST(ResourcePackOpeningTest, OverflowCreditKeepsTheBalanceExact) {
  struct Row {
    double before;
    double amount;
    bool ok;
  };
  // Adding 1 to the ceiling is refused, while adding 0 to it or 1 to the number just below it is
  // accepted. Infinity plus 0 fails on the balance, 0 plus 2 to the 53rd on the amount. The NaN
  // row covers a value for which every ordering comparison is false.
  const std::vector<Row> rows = {{static_cast<double>(Exact), 1, false},
                                 {static_cast<double>(Exact), 0, true},
                                 {10, 5, true},
                                 {-1, 1, false},
                                 {Infinity, 0, false},
                                 {0, 9'007'199'254'740'992.0, false},
                                 {0, -1, false},
                                 {0, std::nan(""), false},
                                 {static_cast<double>(Exact - 1), 1, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.before) + " + " + std::to_string(row.amount));
    double after = -1;
    EXPECT_EQ(ResourcePackOpening::TryOverflowCredit208(row.before, row.amount, after), row.ok);
    if (row.ok) {
      EXPECT_EQ(after, row.before + row.amount);
    }
  }
}

TEST(ResourcePackOpeningTest, QuoteQuestTakesTheGroupOfTheGivenPackFirst) {
  // Packs a, b and c share a group, d differs by its crate level, and e has other amounts and no
  // crate.
  const ResourcePackOpening::QuestPacks packs = {{"a", Quest(1'000, 0, 3)},
                                                 {"b", Quest(1'000, 0, 3)},
                                                 {"c", Quest(1'000, 0, 3)},
                                                 {"d", Quest(1'000, 0, 4)},
                                                 {"e", Quest(0, 500)}};
  std::vector<std::string> ids;
  Totals totals;
  ASSERT_TRUE(ResourcePackOpening::TryQuoteQuest(&packs, "b", 2, false, ids, totals));
  // The named pack b comes first although a precedes it in the map; c is left out because two are
  // enough.
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(totals, (Totals{{"Metal", 2'000}}));
  ASSERT_TRUE(ResourcePackOpening::TryQuoteQuest(&packs, "d", 1, false, ids, totals));
  EXPECT_EQ(ids, (std::vector<std::string>{"d"}));
  // With all, every pack whatever its group; the id does not matter.
  ASSERT_TRUE(ResourcePackOpening::TryQuoteQuest(&packs, "", 1, true, ids, totals));
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Four packs of 1,000 Metal and one of 500 Ionex, summed across groups.
  EXPECT_EQ(totals, (Totals{{"Ionex", 500}, {"Metal", 4'000}}));

  // The group of d has one member, so a count of 2 is refused instead of being filled from another
  // group.
  EXPECT_FALSE(ResourcePackOpening::TryQuoteQuest(&packs, "d", 2, false, ids, totals));
  EXPECT_FALSE(ResourcePackOpening::TryQuoteQuest(&packs, "z", 1, false, ids, totals));
  EXPECT_FALSE(ResourcePackOpening::TryQuoteQuest(&packs, "a", 0, false, ids, totals));
  EXPECT_FALSE(ResourcePackOpening::TryQuoteQuest(nullptr, "a", 1, false, ids, totals));
  // An empty journal is refused even with all, since there is nothing to open.
  const ResourcePackOpening::QuestPacks none;
  EXPECT_FALSE(ResourcePackOpening::TryQuoteQuest(&none, "", 1, true, ids, totals));
  // Pack a fails on its negative amount, pack b because it gives nothing.
  const ResourcePackOpening::QuestPacks broken = {{"a", Quest(100, -1)}, {"b", Quest(0, 0)}};
  EXPECT_FALSE(ResourcePackOpening::TryQuoteQuest(&broken, "a", 1, false, ids, totals));
  EXPECT_FALSE(ResourcePackOpening::TryQuoteQuest(&broken, "b", 1, false, ids, totals));
  // Each amount, about 9.007e18, still fits into 64 bits, but the sum of two does not, so this
  // reaches the overflow check on the addition and not the one on the product.
  const ResourcePackOpening::QuestPacks huge = {{"a", Quest(Exact * 1'000, 0)}, {"b", Quest(Exact * 1'000, 0)}};
  EXPECT_FALSE(ResourcePackOpening::TryQuoteQuest(&huge, "a", 2, false, ids, totals));
}

// Sets up two storable resources with a base capacity of 5,000 each and one that is not storable.
class ResourcePackOpeningInventoryTest : public ::testing::Test {
 protected:
  ResourcePackOpeningInventoryTest() {
    Engine::Log::SetEchoToStderr(false);
    for (const char* id : {"Metal", "Ionex"}) {
      auto resource = std::make_unique<Core::ResourceDefinition>();
      resource->id = id;
      resource->baseCapacity = 5'000;
      database.AddResource(std::move(resource));
    }
    auto unlimited = std::make_unique<Core::ResourceDefinition>();
    unlimited->id = "Population";
    // The tests expect Fits to refuse even one unit of this resource.
    unlimited->isStorable = false;
    database.AddResource(std::move(unlimited));
    inventory = std::make_unique<ResourceInventory>(&database, &clock.Clock());
  }

  // The inventory is built from pointers to the database and the clock. Declared last, it is
  // destroyed first, while both still exist.
  Core::GameDatabase database;
  Testing::FakeClock clock{1'700'000'000};
  std::unique_ptr<ResourceInventory> inventory;
};

TEST_F(ResourcePackOpeningInventoryTest, FitsOnlyTrackedFiniteFreeSpace) {
  // Leaves 1,000 of 5,000 Metal free, so a total of 1,000 fits exactly and 1,001 does not.
  inventory->Add(database.GetResource("Metal"), 4'000);
  EXPECT_TRUE(ResourcePackOpening::Fits(*inventory, {{"Metal", 1'000}, {"Ionex", 5'000}}));
  EXPECT_FALSE(ResourcePackOpening::Fits(*inventory, {{"Metal", 1'001}}));
  // Gold is not in the database, so no tracked resource has that id.
  EXPECT_FALSE(ResourcePackOpening::Fits(*inventory, {{"Gold", 1}}));
  EXPECT_FALSE(ResourcePackOpening::Fits(*inventory, {{"Metal", -1}}));
  EXPECT_FALSE(ResourcePackOpening::Fits(*inventory, {{"Population", 1}}));
}

TEST_F(ResourcePackOpeningInventoryTest, OpenQuestMovesThePacksIntoStorageOrChangesNothing) {
  ResourcePackOpening::QuestPacks packs = {
      {"a", Quest(2'000, 100)}, {"b", Quest(2'000, 100)}, {"c", Quest(2'000, 100)}};
  // Opens b and then a, the first other pack of the group in key order, which leaves c and credits
  // 2 x 2,000 Metal and 2 x 100 Ionex.
  ASSERT_TRUE(ResourcePackOpening::OpenQuest(&packs, inventory.get(), "b", 2));
  EXPECT_EQ(packs.size(), 1u);
  EXPECT_TRUE(packs.contains("c"));
  EXPECT_DOUBLE_EQ(inventory->Get(database.GetResource("Metal")), 4'000);
  EXPECT_DOUBLE_EQ(inventory->Get(database.GetResource("Ionex")), 200);

  // 2,000 more Metal would pass the 5,000 capacity.
  EXPECT_FALSE(ResourcePackOpening::OpenQuest(&packs, inventory.get(), "c", 1));
  EXPECT_TRUE(packs.contains("c"));
  EXPECT_DOUBLE_EQ(inventory->Get(database.GetResource("Metal")), 4'000);
  // Fails already at the quote: one pack is left and two are asked for.
  EXPECT_FALSE(ResourcePackOpening::OpenQuest(&packs, inventory.get(), "c", 2));
}

}  // namespace
}  // namespace QuarnHalvane::Economy
