/*
 * Pins the JSON form of a saved building: the exact save text, reading back with missing and
 * unknown keys, and the report for an unknown state name. The tests go through ToJsonText and
 * FromJsonText, so the field tables are exercised as a save would use them.
 */
#include "core/save/building_save_data.h"

#include <gtest/gtest.h>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

// Compares the whole text, so a renamed, moved or added key fails here, as does a change of
// indentation.
TEST(BuildingSaveDataTest, WritesEveryKeyInOrderWithStatesByName) {
  BuildingSaveData row;
  row.UniqueId = "0123456789abcdef0123456789abcdef";
  row.DefinitionId = "MetalMine";
  row.Level = 3;
  row.SlotPosition = {9, 11};
  row.State = ConstructionState::Upgrading;
  row.ConstructionStartTimestamp = 100;
  row.ConstructionEndTimestamp = 160;
  row.SetSubUnits(std::vector<SubUnitSaveData>{{0, 2, ConstructionState::UnderConstruction, 5, 9}});
  EXPECT_EQ(Engine::Json::ToJsonText(row, Engine::Json::Profile::Save), R"({
  "UniqueId": "0123456789abcdef0123456789abcdef",
  "DefinitionId": "MetalMine",
  "Level": 3,
  "SlotPosition": {
    "x": 9,
    "y": 11
  },
  "State": "Upgrading",
  "ConstructionStartTimestamp": 100,
  "ConstructionEndTimestamp": 160,
  "SubUnits": [
    {
      "Index": 0,
      "Level": 2,
      "State": "UnderConstruction",
      "ConstructionStartTimestamp": 5,
      "ConstructionEndTimestamp": 9
    }
  ]
})");
}

// The document spells UniqueId in lower case and carries an unknown Extra key; both pass without
// an issue.
TEST(BuildingSaveDataTest, ReadsBackAndTreatsAMissingSubUnitListAsAbsent) {
  BuildingSaveData row;
  const auto result = Engine::Json::FromJsonText(
      R"({"uniqueid": "b1", "DefinitionId": "Depot", "Level": 2, "SlotPosition": {"x": -1, "y": -1},
          "State": "Idle", "Extra": true})",
      row);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.Issues.empty());
  EXPECT_EQ(row.UniqueId, "b1");
  EXPECT_EQ(row.Level, 2);
  EXPECT_EQ(row.SlotPosition, (GridCell{-1, -1}));
  EXPECT_FALSE(row.SubUnits.has_value());

  // A nullopt becomes an empty list, so the write below holds a SubUnits array and the reread
  // finds it present.
  row.SetSubUnits(std::nullopt);
  ASSERT_TRUE(row.SubUnits.has_value());
  EXPECT_TRUE(row.SubUnits->empty());
  row.Relocate({15, 17});
  EXPECT_EQ(row.SlotPosition, (GridCell{15, 17}));

  BuildingSaveData copy;
  ASSERT_TRUE(Engine::Json::FromJsonText(Engine::Json::ToJsonText(row, Engine::Json::Profile::Save), copy).ok);
  ASSERT_TRUE(copy.SubUnits.has_value());
  EXPECT_TRUE(copy.SubUnits->empty());
  EXPECT_EQ(copy.SlotPosition, (GridCell{15, 17}));
}

// A bad value costs only its own field: the read still succeeds, and the Level after it becomes 4.
TEST(BuildingSaveDataTest, AnUnknownStateNameIsReportedAndKeepsTheDefault) {
  BuildingSaveData row;
  const auto result = Engine::Json::FromJsonText(R"({"State": "Demolished", "Level": 4})", row);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(row.State, ConstructionState::Idle);
  EXPECT_EQ(row.Level, 4);
  ASSERT_EQ(result.Issues.size(), 1u);
  EXPECT_EQ(result.Issues[0].Path, "State");
  // The server profile writes the state as its number.
  EXPECT_NE(Engine::Json::ToJsonText(row, Engine::Json::Profile::Server).find(R"("State":0)"), std::string::npos);
}

}  // namespace
}  // namespace QuarnHalvane::Core
