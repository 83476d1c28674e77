#include "core/save/world_map_save_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/save/save_record_test_support.h"

namespace QuarnHalvane::Core {
namespace {

using Testing::LowerCaseNames;
using Testing::RoundTripOf;

std::vector<Testing::RoundTripCase> WorldMapCases() {
  return {
      RoundTripOf<CreatureSlotStateSaveData>("CreatureSlotStateSaveData",
                                             R"({"ObjectId":3600,"ReadyAtTimestamp":1700002700})",
                                             R"({"ObjectId":0,"ReadyAtTimestamp":0})"),
      RoundTripOf<MapOwnershipSaveData>("MapOwnershipSaveData",
                                        R"({"ObjectId":12,"OwnerId":"player:local","Coordinate":77431,"Kind":1})",
                                        R"({"ObjectId":0,"Coordinate":-1,"Kind":-1})"),
      RoundTripOf<WorldMapSaveData>(
          "WorldMapSaveData",
          R"({"Seed":41,"AlgorithmVersion":3,"PlayerColonyPacked":77431,)"
          R"("CreatureSlots":[{"ObjectId":3600,"ReadyAtTimestamp":99}],)"
          R"("Ownership":[{"ObjectId":12,"OwnerId":"player:local","Coordinate":77431,"Kind":1}]})",
          R"({"Seed":0,"AlgorithmVersion":0,"PlayerColonyPacked":-1,"CreatureSlots":[],"Ownership":[]})"),
  };
}

TEST(WorldMapSaveDataTest, EveryRecordRoundTripsWithItsKeysAndDefaults) {
  for (const auto& c : WorldMapCases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Reread(c.Written), c.Written);
    EXPECT_EQ(c.Reread(LowerCaseNames(c.Written)), c.Written);
    EXPECT_EQ(c.Reread("{}"), c.Default);
  }
}

// Saves from before claims remembered their square and kind carry neither; both must read as
// "not set" so that the restore looks them up instead of trusting cell 0 and kind None.
TEST(WorldMapSaveDataTest, RowsWrittenBeforeSquareAndKindReadAsUnset) {
  WorldMapSaveData data;
  const auto read = Engine::Json::FromJsonText(
      R"({"Seed":7,"AlgorithmVersion":1,"Ownership":[{"ObjectId":1502,"OwnerId":"settlement:4"},)"
      R"({"ObjectId":3,"OwnerId":"player:local","Coordinate":null,"Kind":null}]})",
      data);
  ASSERT_TRUE(read.ok);
  EXPECT_TRUE(read.Issues.empty());
  EXPECT_EQ(data.PlayerColonyPacked, -1);
  ASSERT_EQ(data.Ownership.size(), 2u);
  for (const auto& row : data.Ownership) {
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Coordinate, -1);
    EXPECT_EQ(row->Kind, -1);
  }
  EXPECT_EQ(data.Ownership[0]->ObjectId, 1502);
  EXPECT_EQ(data.Ownership[0]->OwnerId, "settlement:4");
}

// A null element of a damaged save stays a missing row, and is written back as null rather
// than turning into a row for object 0.
TEST(WorldMapSaveDataTest, NullRowsStayMissing) {
  WorldMapSaveData data;
  const std::string text =
      R"({"Seed":1,"AlgorithmVersion":2,"PlayerColonyPacked":-1,"CreatureSlots":[null,{"ObjectId":5,"ReadyAtTimestamp":9}],)"
      R"("Ownership":[null]})";
  ASSERT_TRUE(Engine::Json::FromJsonText(text, data).ok);
  ASSERT_EQ(data.CreatureSlots.size(), 2u);
  EXPECT_FALSE(data.CreatureSlots[0].has_value());
  EXPECT_EQ(data.CreatureSlots[1]->ObjectId, 5);
  ASSERT_EQ(data.Ownership.size(), 1u);
  EXPECT_FALSE(data.Ownership[0].has_value());
  EXPECT_EQ(Testing::SaveText(data), text);
}

}  // namespace
}  // namespace QuarnHalvane::Core
