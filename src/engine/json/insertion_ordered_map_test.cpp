/*
 * Pins down that order is part of the map's value: it decides equality and the JSON text, and it
 * survives a read. The first test works on the map alone, the second through the record mapping
 * with a std::map beside it for contrast.
 */
#include "engine/json/insertion_ordered_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/json/json_record.h"

namespace Engine::Json {
namespace {

struct Economy {
  InsertionOrderedMap<double> NetPerHour;
  std::map<std::string, double> Sorted;
};

// Found by argument-dependent lookup through Tag; the table is built once, on first use.
const RecordFields<Economy>& JsonFields(Tag<Economy>) {
  static const auto fields =
      RecordFields<Economy>().Field("NetPerHour", &Economy::NetPerHour).Field("Sorted", &Economy::Sorted);
  return fields;
}

TEST(InsertionOrderedMapTest, KeepsTheOrderEntriesWereFirstSet) {
  InsertionOrderedMap<int> map;
  map.insert_or_assign("Water", 1);
  map.insert_or_assign("Metal", 2);
  map.insert_or_assign("Water", 3);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.begin()->first, "Water");
  EXPECT_EQ(*map.Find("Water"), 3);
  // Keys are compared exactly, so case matters.
  EXPECT_EQ(map.Find("water"), nullptr);
  // Setting "Water" again kept its first place, so the same entries listed the other way round are
  // unequal.
  EXPECT_NE(map, (InsertionOrderedMap<int>{{"Metal", 2}, {"Water", 3}}));
  EXPECT_EQ(map, (InsertionOrderedMap<int>{{"Water", 3}, {"Metal", 2}}));
}

// Where a sorted map would reorder the keys, this one writes and reads them as they stand.
TEST(InsertionOrderedMapTest, TheRecordMappingWritesAndReadsItInOrder) {
  Economy economy;
  for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
    economy.NetPerHour.insert_or_assign(resource, 1.5);
    economy.Sorted.insert_or_assign(resource, 1.5);
  }
  const std::string expected = R"({"NetPerHour":{"Metal":1.5,"Ionex":1.5,"Water":1.5,"EnergyCrystal":1.5},)"
                               R"("Sorted":{"EnergyCrystal":1.5,"Ionex":1.5,"Metal":1.5,"Water":1.5}})";
  for (Profile profile : {Profile::Save, Profile::Server}) EXPECT_EQ(WriteCompact(ToJson(economy, profile)), expected);

  Economy read;
  // Reading replaces the map instead of merging into it, so "Stale" must be gone afterwards.
  read.NetPerHour.insert_or_assign("Stale", 9);
  const auto result = FromJsonText(R"({"NetPerHour":{"Water":2,"Metal":"much","Ionex":3}})", read);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.Issues.size(), 1u);  // the text value is left out
  EXPECT_EQ(result.Issues[0].Path, "NetPerHour.Metal");
  EXPECT_EQ(read.NetPerHour, (InsertionOrderedMap<double>{{"Water", 2}, {"Ionex", 3}}));
}

}  // namespace
}  // namespace Engine::Json
