/*
 * Checks the conversion between recorded definitions and maps in both directions: which records
 * are dropped, what Write replaces, and that a null map is refused. The bad records carry one
 * fault each, so a row that wrongly survives points at one rule.
 */
#include "world_map/world_map_definition_io.h"

#include <gtest/gtest.h>

#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::World {
namespace {

using Core::CreatureSlotRecord;
using Core::MapObjectRecord;
using Core::WorldMapDefinition;

TEST(WorldMapDefinitionIoTest, ToWorldMapLeavesOutWhatAMapCannotHold) {
  WorldMapDefinition definition;
  definition.seed = 42;
  definition.algorithmVersion = 2;
  // Packed cells run from 0 to 999999, so -1 and 1000000 fall just outside and 999999 is the last
  // cell. Ids 0 and 4 remain.
  definition.objects = {
      MapObjectRecord{0, MapObjectKind::Colony, 1234, std::string("player:local")},
      MapObjectRecord{1, MapObjectKind::None, 2000, std::nullopt},
      MapObjectRecord{2, MapObjectKind::Outpost, -1, std::nullopt},
      MapObjectRecord{3, MapObjectKind::Station, 1000000, std::nullopt},
      MapObjectRecord{4, MapObjectKind::Fortress, 999999, std::string()},
  };
  // Levels 0 and 31 are refused, while 30 is still held. Ids 5 and 10 remain.
  definition.creatureSlots = {
      CreatureSlotRecord{5, 5005, 7, CreatureVariant::Guardian, 1700000000},
      CreatureSlotRecord{6, 6006, 0, CreatureVariant::Raider, 0},
      CreatureSlotRecord{7, 7007, 31, CreatureVariant::Raider, 0},
      CreatureSlotRecord{8, 8008, 3, CreatureVariant::None, 0},
      CreatureSlotRecord{9, -5, 3, CreatureVariant::Warship, 0},
      CreatureSlotRecord{10, 9009, 30, CreatureVariant::Warship, -20},
  };
  const WorldMap map = ToWorldMap(definition);
  EXPECT_EQ(map.Seed(), 42);
  EXPECT_EQ(map.AlgorithmVersion(), 2);
  ASSERT_EQ(map.Objects().size(), 2u);
  // 1234 unpacks to x = 1234 mod 1000 = 234 and y = 1234 ÷ 1000 = 1.
  EXPECT_EQ(map.Objects()[0]->ToString(), "#0 Colony (234, 1) @player:local");
  EXPECT_EQ(map.Objects()[1]->ToString(), "#4 Fortress (999, 999)");
  // An empty owner string counts as no owner, so the text above has no @ part.
  EXPECT_FALSE(map.Objects()[1]->IsClaimed());
  ASSERT_EQ(map.CreatureSlots().size(), 2u);
  EXPECT_EQ(map.CreatureSlots()[0]->ObjectId(), 5);
  EXPECT_EQ(map.CreatureSlots()[0]->Coordinate(), WorldCoordinate::At(5, 5));
  EXPECT_EQ(map.CreatureSlots()[0]->Level(), 7);
  EXPECT_EQ(map.CreatureSlots()[0]->Variant(), CreatureVariant::Guardian);
  EXPECT_EQ(map.CreatureSlots()[0]->ReadyAtTimestamp(), 1700000000);
  EXPECT_EQ(map.CreatureSlots()[1]->ObjectId(), 10);
  // The recorded ready time of -20 was raised to 0.
  EXPECT_EQ(map.CreatureSlots()[1]->ReadyAtTimestamp(), 0);
}

TEST(WorldMapDefinitionIoTest, WriteReplacesTheContentInMapOrder) {
  // Id 3 stands before id 1, so a Write that sorted by id would fail the checks below.
  std::vector<MapObject> objects;
  objects.emplace_back(3, MapObjectKind::Temple, WorldCoordinate::At(400, 450));
  objects.emplace_back(1, MapObjectKind::Colony, WorldCoordinate::At(5, 6), std::string("rival"));
  std::vector<CreatureSlot> slots;
  slots.emplace_back(2, WorldCoordinate::At(7, 8), 4, CreatureVariant::Warship);
  WorldMap map(-3, 2, std::move(objects), std::move(slots));
  // The kill at 1000 puts the ready time one respawn of 2700 seconds later, at 3700.
  map.FindSlot(2)->MarkKilled(1000);

  WorldMapDefinition definition;
  // Old rows with ids the map lacks: the sizes below show that they are replaced, not added to.
  definition.objects = {MapObjectRecord{99, MapObjectKind::Station, 1, std::nullopt}};
  definition.creatureSlots = {CreatureSlotRecord{98, 2, 1, CreatureVariant::Raider, 0}};
  Write(definition, &map);
  EXPECT_EQ(definition.seed, -3);
  EXPECT_EQ(definition.algorithmVersion, 2);
  ASSERT_EQ(definition.objects.size(), 2u);
  EXPECT_EQ(definition.objects[0].ObjectId, 3);
  EXPECT_EQ(definition.objects[0].Kind, MapObjectKind::Temple);
  // y × 1000 + x = 450 × 1000 + 400.
  EXPECT_EQ(definition.objects[0].PackedCoordinate, 450400);
  EXPECT_FALSE(definition.objects[0].OwnerId.has_value());
  EXPECT_EQ(definition.objects[1].OwnerId, std::optional<std::string>("rival"));
  ASSERT_EQ(definition.creatureSlots.size(), 1u);
  EXPECT_EQ(definition.creatureSlots[0].PackedCoordinate, 8007);
  EXPECT_EQ(definition.creatureSlots[0].Level, 4);
  EXPECT_EQ(definition.creatureSlots[0].Variant, CreatureVariant::Warship);
  EXPECT_EQ(definition.creatureSlots[0].ReadyAtTimestamp, 3700);

  // Through the record's JSON and back, the map is the same.
  WorldMapDefinition read;
  const auto result =
      Engine::Json::FromJsonText(Engine::Json::ToJsonText(definition, Engine::Json::Profile::Save), read);
  ASSERT_TRUE(result.ok) << result.error;
  const WorldMap again = ToWorldMap(read);
  EXPECT_EQ(again.Seed(), -3);
  EXPECT_EQ(again.FindObject(1)->ToString(), "#1 Colony (5, 6) @rival");
  EXPECT_EQ(again.FindSlot(2)->ReadyAtTimestamp(), 3700);
}

TEST(WorldMapDefinitionIoTest, WriteRefusesANullMap) {
  WorldMapDefinition definition;
  definition.seed = 5;
  // The error is caught by hand so that its parameter name can be checked; FAIL ends the test if
  // nothing is thrown.
  try {
    Write(definition, nullptr);
    FAIL() << "expected an argument error";
  } catch (const Engine::ArgumentError& error) {
    EXPECT_EQ(error.ParamName(), "map");
  }
  // The seed is the first field Write assigns, so 5 here shows that the null check came before it.
  EXPECT_EQ(definition.seed, 5);
}

}  // namespace
}  // namespace QuarnHalvane::World
