/*
 * Checks the JSON form of a resource stock and the order its amounts keep. The expected values are
 * exact texts or ordered lists, so a container that sorted its ids would fail.
 */
#include "core/save/resource_inventory_snapshot.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

TEST(ResourceInventorySnapshotTest, JsonKeepsAmountsAndNeverReadsANullMap) {
  ResourceInventorySnapshot snapshot({{"Metal", 12.5}, {"Water", 3.0}});
  // Whole amounts keep a fraction when written: 3.0, not 3.
  EXPECT_EQ(Engine::Json::ToJsonText(snapshot, Engine::Json::Profile::Server),
            R"({"Amounts":{"Metal":12.5,"Water":3.0}})");

  ResourceInventorySnapshot read;
  // The member name matches in lower case too, and the integer 4 reads as 4.0.
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"amounts":{"Ionex":4,"Metal":1.25}})", read).ok);
  EXPECT_EQ(read.Amounts, (ResourceAmountsById{{"Ionex", 4.0}, {"Metal", 1.25}}));

  ResourceInventorySnapshot fromNull;
  // A null here must count as a successful read, not as an error.
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Amounts":null})", fromNull).ok);
  EXPECT_TRUE(fromNull.Amounts.empty());
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({})", fromNull).ok);
  EXPECT_TRUE(fromNull.Amounts.empty());
}

TEST(ResourceInventorySnapshotTest, AmountsKeepTheOrderTheyWerePutIn) {
  // Not sorted by id: the inventory puts them in the database's order.
  ResourceInventorySnapshot snapshot;
  // Each id is new, so operator[] appends them one after another.
  for (const char* id : {"Metal", "Water", "Ionex", "EnergyCrystal"}) snapshot.Amounts[id] = 0;
  // Water exists by now: its amount changes and it stays second.
  snapshot.Amounts["Water"] = 2.5;
  EXPECT_EQ(Engine::Json::ToJsonText(snapshot, Engine::Json::Profile::Server),
            R"({"Amounts":{"Metal":0.0,"Water":2.5,"Ionex":0.0,"EnergyCrystal":0.0}})");

  // Reading keeps the document's order; a repeated id keeps its place and takes the later amount.
  ResourceInventorySnapshot read;
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Amounts":{"Water":1,"Ionex":2,"Water":3}})", read).ok);
  EXPECT_EQ(read.Amounts, (ResourceAmountsById{{"Water", 3.0}, {"Ionex", 2.0}}));
  // The same pairs in another order are unequal, which shows that the comparison above checks the
  // order as well.
  EXPECT_NE(read.Amounts, (ResourceAmountsById{{"Ionex", 2.0}, {"Water", 3.0}}));
  EXPECT_EQ(read.Amounts.at("Ionex"), 2.0);
  // For an id that is not held, find returns end() while at() throws.
  EXPECT_EQ(read.Amounts.find("Metal"), read.Amounts.end());
  EXPECT_EQ(read.Amounts.count("Water"), 1u);
  EXPECT_THROW(read.Amounts.at("Metal"), std::out_of_range);
}

}  // namespace
}  // namespace QuarnHalvane::Core
