/*
 * Checks the atlas from JSON text to finished map and resource list. The first tests parse or
 * assemble an atlas in memory and compare what Build and ResourcesFor return, cell by cell,
 * including the exact errors for bad entries. The helpers Entry, Npc and Node make the entries,
 * and ExpectCells compares node positions. The last group runs on a fixture that points the global
 * asset root at a temporary folder, so that Load reads files written by the test itself.
 */
#include "world_map/world_atlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "testing/temp_dir.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::World {
namespace {

WorldCoordinate At(int32_t x, int32_t y) { return WorldCoordinate::At(x, y); }

AtlasEntry Entry(std::string kind, int32_t runtimeId, double x, double y) {
  AtlasEntry entry;
  // The id is put together before kind is moved from on the next line. It reads like "resource-1",
  // which a later test expects.
  entry.Id = kind + "-" + std::to_string(runtimeId);
  entry.Kind = std::move(kind);
  entry.RuntimeId = runtimeId;
  entry.X = x;
  entry.Y = y;
  return entry;
}

// Leaving out the level keeps the member empty, which Build turns into level 1.
AtlasEntry Npc(int32_t runtimeId, double x, double y, std::string variant,
               std::optional<int32_t> level = std::nullopt) {
  AtlasEntry entry = Entry("npc", runtimeId, x, y);
  entry.Variant = std::move(variant);
  entry.Level = level;
  return entry;
}

// Member names in mixed case: the mapper matches them case-blind.
constexpr const char* MixedAtlas = R"({
  "objects": [
    {"Id": "nest-a", "RuntimeId": 100, "Kind": "npc", "Variant": "Raider", "X": 5.5, "Y": 6.25},
    {"Id": "fac-1", "runtimeid": 1, "kind": "facility", "Subtype": "Metal", "x": 10, "y": 10, "Level": 3},
    {"Id": "fac-cap", "RuntimeId": 2, "Kind": "Facility", "X": 11, "Y": 10},
    {"Id": "ore-1", "RuntimeId": 3, "Kind": "resource", "ResourceId": "Metal", "X": 12, "Y": 10, "Amount": 500},
    {"Id": "lake", "RuntimeId": 4, "Kind": "water", "X": 13, "Y": 10},
    {"Id": "st-1", "RuntimeId": 5, "Kind": "station", "X": 14, "Y": 10},
    {"Id": "fo-1", "RuntimeId": 6, "Kind": "fortress", "X": 15, "Y": 10},
    {"Id": "te-1", "RuntimeId": 7, "Kind": "temple", "X": 16, "Y": 10},
    {"Id": "gun-1", "RuntimeId": 8, "Kind": "gun", "X": 17, "Y": 10},
    {"Id": "nest-b", "RuntimeId": 101, "Kind": "npc", "Variant": "3", "Level": 7, "X": 18, "Y": 10},
    {"Id": "nest-c", "RuntimeId": 102, "Kind": "npc", "Variant": "Guardian", "Level": null, "X": 19, "Y": 10}
  ],
  "SETTLEMENTSITES": [{"Id": "out-1", "RuntimeId": 20, "Kind": "ignored here", "X": 30, "Y": 30}],
  "ColonySites": [{"Id": "col-1", "RuntimeId": 30, "X": 40, "Y": 40}, {"Id": "col-2", "RuntimeId": 31, "X": 41, "Y": 40}],
  "Unknown": {"anything": true}
})";

// The atlas text mixes buildable and skipped kinds, so the expected list also proves that a
// skipped entry leaves no gap and does not disturb the order of the others.
TEST(WorldAtlasTest, BuildPlacesStructuresThenSettlementThenColonySitesAndSkipsOtherKinds) {
  const WorldAtlas atlas = WorldAtlas::FromJsonText(MixedAtlas);
  const WorldMap map = atlas.Build(7);
  EXPECT_EQ(map.Seed(), 7);
  EXPECT_EQ(map.AlgorithmVersion(), WorldAtlas::Version);

  struct Expected {
    int32_t id;
    MapObjectKind kind;
    WorldCoordinate cell;
  };
  // "Facility" with a capital, "resource", "water" and "gun" build nothing.
  const std::vector<Expected> objects{
      {1, MapObjectKind::Facility, At(10, 10)}, {5, MapObjectKind::Station, At(14, 10)},
      {6, MapObjectKind::Fortress, At(15, 10)}, {7, MapObjectKind::Temple, At(16, 10)},
      {20, MapObjectKind::Outpost, At(30, 30)}, {30, MapObjectKind::Colony, At(40, 40)},
      {31, MapObjectKind::Colony, At(41, 40)},
  };
  // Fatal on a mismatch, because the loop below indexes both lists by the same counter.
  ASSERT_EQ(map.Objects().size(), objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(map.Objects()[i]->ObjectId(), objects[i].id);
    EXPECT_EQ(map.Objects()[i]->Kind(), objects[i].kind);
    EXPECT_EQ(map.Objects()[i]->Coordinate(), objects[i].cell);
    EXPECT_FALSE(map.Objects()[i]->IsClaimed());
  }

  ASSERT_EQ(map.CreatureSlots().size(), 3u);
  const CreatureSlot& levelOne = *map.CreatureSlots()[0];
  EXPECT_EQ(levelOne.ObjectId(), 100);
  // The nest is authored at 5.5, 6.25, and truncation gives cell (5, 6).
  EXPECT_EQ(levelOne.Coordinate(), At(5, 6));
  EXPECT_EQ(levelOne.Level(), 1);
  EXPECT_EQ(levelOne.Tier(), 1);
  EXPECT_EQ(levelOne.Tonnage(), 684);
  EXPECT_EQ(levelOne.Variant(), CreatureVariant::Raider);
  EXPECT_EQ(map.CreatureSlots()[1]->Level(), 7);
  // The atlas gives this variant as the text "3", so the lookup by number is covered next to the
  // lookup by name.
  EXPECT_EQ(map.CreatureSlots()[1]->Variant(), CreatureVariant::Warship);
  EXPECT_EQ(map.CreatureSlots()[2]->Level(), 1);  // null counts as absent

  // The seed only labels the map.
  const WorldMap other = atlas.Build(8);
  EXPECT_EQ(other.Seed(), 8);
  ASSERT_EQ(other.Objects().size(), map.Objects().size());
  // The printed forms are compared, since the two maps hold separate objects at different
  // addresses.
  for (size_t i = 0; i < map.Objects().size(); ++i)
    EXPECT_EQ(other.Objects()[i]->ToString(), map.Objects()[i]->ToString());
  ASSERT_EQ(other.CreatureSlots().size(), map.CreatureSlots().size());
  for (size_t i = 0; i < map.CreatureSlots().size(); ++i) {
    EXPECT_EQ(other.CreatureSlots()[i]->ToString(), map.CreatureSlots()[i]->ToString());
  }
}

TEST(WorldAtlasTest, CoordinateTruncatesTowardZeroAndKeepsOddValuesOffTheMap) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    bool valid;
    int32_t cell;
  };
  // 999.9 still lies in the last column and 1000.0 is the first value past it. -0.999 truncates to
  // 0 and stays on the map, while -1.0 does not. 4294967296.5 is just above two to the 32nd, so a
  // conversion that wrapped around would yield the valid cell 0 instead of an invalid one.
  const std::vector<Case> cases{
      {999.9, true, 999}, {1000.0, false, 0}, {-0.5, true, 0},          {-0.999, true, 0}, {-1.0, false, 0},
      {12.99, true, 12},  {0.0, true, 0},     {inf, false, 0},          {-inf, false, 0},  {std::nan(""), false, 0},
      {3e9, false, 0},    {-3e9, false, 0},   {4294967296.5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Each value is tried on both axes with 40 on the other one, so an invalid result can only
    // come from the value under test.
    AtlasEntry alongX = Entry("station", 1, c.x, 40.0);
    AtlasEntry alongY = Entry("station", 1, 40.0, c.x);
    EXPECT_EQ(alongX.Coordinate().IsValid(), c.valid);
    EXPECT_EQ(alongY.Coordinate().IsValid(), c.valid);
    // The cell column has a meaning only for valid rows; the 0 in the others is filler.
    if (c.valid) {
      EXPECT_EQ(alongX.Coordinate(), At(c.cell, 40));
      EXPECT_EQ(alongY.Coordinate(), At(40, c.cell));
    }
  }
}

TEST(WorldAtlasTest, BuildFailsWithTheObjectRulesErrors) {
  struct Case {
    const char* name;
    // Adds the one bad entry to an empty atlas, so no other entry can cause the failure.
    std::function<void(WorldAtlas&)> author;
    // Tells whether the error must be the out-of-range kind or the plain argument error.
    bool outOfRange;
    const char* param;
    const char* message;
  };
  // The variant rows cover two stages. "raider" and the empty text do not parse and fail in
  // ParseVariant, whose message quotes the text. "None" and "0" parse, and the slot's constructor
  // then refuses them with a message of its own.
  const std::vector<Case> cases{
      {"station at X 1000.0", [](WorldAtlas& a) { a.Objects.push_back(Entry("station", 1, 1000.0, 3)); }, false,
       "coordinate", "An object must stand on a real square."},
      {"settlement site at -1", [](WorldAtlas& a) { a.SettlementSites.push_back(Entry("", 1, -1.0, 3)); }, false,
       "coordinate", "An object must stand on a real square."},
      {"colony with a negative id", [](WorldAtlas& a) { a.ColonySites.push_back(Entry("", -4, 1, 3)); }, true,
       "objectId", "Object ids start at zero."},
      {"nest off the map", [](WorldAtlas& a) { a.Objects.push_back(Npc(1, 3, 1e12, "Raider")); }, false, "coordinate",
       "A slot must sit on a real square."},
      {"nest at level 31", [](WorldAtlas& a) { a.Objects.push_back(Npc(1, 3, 3, "Raider", 31)); }, true, "level",
       "Creature level must be 1..30."},
      {"nest at level 0", [](WorldAtlas& a) { a.Objects.push_back(Npc(1, 3, 3, "Raider", 0)); }, true, "level",
       "Creature level must be 1..30."},
      {"nest of variant None", [](WorldAtlas& a) { a.Objects.push_back(Npc(1, 3, 3, "None")); }, false, "variant",
       "A slot must have a composition."},
      {"nest of variant 0", [](WorldAtlas& a) { a.Objects.push_back(Npc(1, 3, 3, "0")); }, false, "variant",
       "A slot must have a composition."},
      {"nest of variant raider", [](WorldAtlas& a) { a.Objects.push_back(Npc(1, 3, 3, "raider")); }, false, "variant",
       "'raider' is not a creature variant."},
      {"nest without variant", [](WorldAtlas& a) { a.Objects.push_back(Npc(1, 3, 3, "")); }, false, "variant",
       "'' is not a creature variant."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldAtlas atlas;
    c.author(atlas);
    try {
      (void)atlas.Build(1);
      // Reached only if Build returns; without this line a case that throws nothing would pass
      // unnoticed.
      ADD_FAILURE() << "the build did not fail";
    } catch (const Engine::ArgumentError& error) {
      // The handler catches the base type, so both kinds of error arrive here. A pointer cast
      // gives null for the plain kind instead of throwing, which lets the result be compared with
      // the flag.
      EXPECT_EQ(dynamic_cast<const Engine::ArgumentOutOfRangeError*>(&error) != nullptr, c.outOfRange);
      EXPECT_EQ(error.ParamName(), c.param);
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

// The carried members get values that differ from their defaults, so a member lost while copying a
// node would show up in a comparison.
AtlasEntry Node(int32_t runtimeId, double x, double y) {
  AtlasEntry node = Entry("resource", runtimeId, x, y);
  node.ResourceId = "Crystal";
  node.Amount = 1200;
  node.Level = 4;
  node.Region = 2;
  node.RespawnSeconds = 3600;
  return node;
}

// A position as the node holds it, with its fraction: an unmoved node keeps 10.3, while a moved
// one ends in .5.
struct ResourceCell {
  double x;
  double y;
};

std::vector<ResourceCell> Cells(const std::vector<AtlasEntry>& nodes) {
  std::vector<ResourceCell> cells;
  for (const AtlasEntry& node : nodes) cells.push_back({node.X, node.Y});
  return cells;
}

// The fatal size check leaves only this helper, not the calling test, but it does keep the loop
// from reading past the shorter list.
void ExpectCells(const std::vector<AtlasEntry>& nodes, const std::vector<ResourceCell>& expected) {
  const std::vector<ResourceCell> cells = Cells(nodes);
  ASSERT_EQ(cells.size(), expected.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(cells[i].x, expected[i].x);
    EXPECT_DOUBLE_EQ(cells[i].y, expected[i].y);
  }
}

TEST(WorldAtlasTest, ResourcesMoveOffTakenCellsWithinTheirSector) {
  struct Case {
    const char* name;
    std::vector<AtlasEntry> nodes;
    std::vector<MapObject> objects;
    // Positions in authored order, with one for each resource node.
    std::vector<ResourceCell> expected;
  };
  // In the second case both nodes truncate to (10, 20). The first keeps it; for the other, ring 1
  // starts at (9, 19), where the station stands, and goes on to (10, 19), giving 10.5, 19.5. In
  // the sector case the top row offers (123, 9) and (124, 9), both taken, then (125, 9), which is
  // refused; the next row starts at (123, 10), which is free.
  const std::vector<Case> cases{
      {"a node on a free cell keeps its authored place", {Node(1, 10.3, 20.7)}, {}, {{10.3, 20.7}}},
      {"the second of two nodes on one cell moves, from the top row of ring 1",
       {Node(1, 10.3, 20.7), Node(2, 10.9, 20.1)},
       {MapObject(9, MapObjectKind::Station, At(9, 19))},
       {{10.3, 20.7}, {10.5, 19.5}}},
      {"a node on a colony site moves even when it is the first",
       {Node(1, 40.2, 40.2)},
       {MapObject(30, MapObjectKind::Colony, At(40, 40))},
       {{39.5, 39.5}}},
      // (125, 9) is closer in scan order but in the next sector.
      {"a node stays inside its sector",
       {Node(1, 124.0, 10.0)},
       {MapObject(1, MapObjectKind::Station, At(124, 10)), MapObject(2, MapObjectKind::Station, At(123, 9)),
        MapObject(3, MapObjectKind::Station, At(124, 9))},
       {{123.5, 10.5}}},
      {"the corner cell looks past the map's edge",
       {Node(1, 0.0, 0.0)},
       {MapObject(1, MapObjectKind::Temple, At(0, 0))},
       {{1.5, 0.5}}},
      {"a moved node's new cell counts as used",
       {Node(1, 60, 60), Node(2, 60, 60), Node(3, 60, 60)},
       {},
       {{60, 60}, {59.5, 59.5}, {60.5, 59.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldAtlas atlas;
    atlas.Objects = c.nodes;
    atlas.Objects.push_back(Entry("station", 500, 900, 900));  // not a resource: never returned
    // Only the case's objects are on this map; the extra station stays in the atlas and blocks no
    // cell.
    const WorldMap world(1, 3, c.objects);
    ExpectCells(atlas.ResourcesFor(&world), c.expected);
  }
}

TEST(WorldAtlasTest, WithoutAWorldNoNodeMoves) {
  WorldAtlas atlas;
  // Both positions truncate to cell (10, 20), so with a world the second node would have to move.
  atlas.Objects = {Node(1, 10.3, 20.7), Node(2, 10.9, 20.1)};
  ExpectCells(atlas.ResourcesFor(nullptr), {{10.3, 20.7}, {10.9, 20.1}});
}

TEST(WorldAtlasTest, ANodeWithoutAFreeCellInItsSectorFails) {
  // Sector S(1,0) filled to the last cell.
  std::vector<MapObject> objects;
  // The sector spans x 125 to 249 and y 0 to 124, which makes 15625 outposts. The ids x + y * 1000
  // are distinct because x stays below 1000.
  for (int32_t y = 0; y < 125; ++y) {
    for (int32_t x = 125; x < 250; ++x) objects.emplace_back(x + y * 1000, MapObjectKind::Outpost, At(x, y));
  }
  const WorldMap world(1, 3, std::move(objects));
  WorldAtlas atlas;
  // Cell (130, 5) lies in the filled sector. Free cells begin at x = 124 and x = 250, so the
  // search meets them in its rings but must refuse them.
  atlas.Objects = {Node(1, 130, 5)};
  atlas.Objects[0].Id = "crystal-north";
  try {
    (void)atlas.ResourcesFor(&world);
    ADD_FAILURE() << "no failure";
  } catch (const Engine::InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "No free resource cell in sector: crystal-north");
  }

  // Two nodes far off the map share the invalid cell; the search around the second must not
  // overflow and finds nothing on the map.
  atlas.Objects = {Node(1, 1e12, 5), Node(2, 1e12, 5)};
  // The name shows which node fails. The first is kept, since an off-map cell is never occupied
  // and no earlier node holds it; the second finds that cell used and starts the search.
  atlas.Objects[1].Id = "far-away";
  const WorldMap empty(1, 3);
  try {
    (void)atlas.ResourcesFor(&empty);
    ADD_FAILURE() << "no failure";
  } catch (const Engine::InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "No free resource cell in sector: far-away");
  }
}

TEST(WorldAtlasTest, ResourceCopiesKeepTheirMembersAndLeaveTheAtlasAlone) {
  WorldAtlas atlas;
  atlas.Objects = {Node(1, 40.2, 40.2)};
  // The colony stands on the node's cell, so the copy is moved, and the check of the atlas's X
  // below shows that the move touched the copy alone.
  const WorldMap world(1, 3, {MapObject(30, MapObjectKind::Colony, At(40, 40))});
  std::vector<AtlasEntry> nodes = atlas.ResourcesFor(&world);
  ASSERT_EQ(nodes.size(), 1u);
  const AtlasEntry& node = nodes[0];
  EXPECT_EQ(node.Id, "resource-1");
  EXPECT_EQ(node.RuntimeId, 1);
  EXPECT_EQ(node.ResourceId, "Crystal");
  EXPECT_EQ(node.Amount, 1200);
  EXPECT_EQ(node.Level, 4);
  EXPECT_EQ(node.Region, 2);
  EXPECT_EQ(node.RespawnSeconds, 3600);

  // Changing the returned node afterwards must not reach the atlas either.
  nodes[0].Amount = 1;
  nodes[0].ResourceId = "Metal";
  EXPECT_DOUBLE_EQ(atlas.Objects[0].X, 40.2);
  EXPECT_EQ(atlas.Objects[0].Amount, 1200);
  EXPECT_EQ(atlas.Objects[0].ResourceId, "Crystal");
}

// Swaps the process-wide asset root for a temporary folder during one test. The folder is declared
// before previousRoot and is therefore ready when the constructor body uses its path. The
// destructor body runs before the members are destroyed, so the old root is back in place before
// the folder object goes away.
class WorldAtlasLoadTest : public ::testing::Test {
 protected:
  WorldAtlasLoadTest() : previousRoot(Engine::Assets::Root()) { Engine::Assets::SetRoot(folder.Path()); }
  ~WorldAtlasLoadTest() override { Engine::Assets::SetRoot(previousRoot); }

  // Can be called repeatedly in a test: creating existing directories is no error, and opening the
  // file drops its former content. The stream is a temporary that closes at the end of its
  // statement, so the text is fully written before Load runs.
  void WriteAtlas(const std::string& text) {
    std::filesystem::create_directories(folder.Path() / "World");
    std::ofstream(folder.Path() / "World" / "AtlasR06.json", std::ios::binary) << text;
  }

  Testing::TempDir folder;
  std::filesystem::path previousRoot;
};

// The folder starts out empty, without even the World directory.
TEST_F(WorldAtlasLoadTest, AMissingAssetLoadsAsNone) { EXPECT_FALSE(WorldAtlas::Load().has_value()); }

TEST_F(WorldAtlasLoadTest, LoadReadsTheAssetAnewEachTime) {
  WriteAtlas(MixedAtlas);
  const auto atlas = WorldAtlas::Load();
  ASSERT_TRUE(atlas.has_value());
  // All entries are loaded, including the kinds that Build later skips.
  EXPECT_EQ(atlas->Objects.size(), 11u);
  EXPECT_EQ(atlas->SettlementSites.size(), 1u);
  EXPECT_EQ(atlas->ColonySites.size(), 2u);
  EXPECT_EQ(atlas->Objects[1].Subtype, "Metal");
  EXPECT_EQ(atlas->Objects[1].Level, 3);

  // The new text leaves out Objects, so that list must come back empty; entries kept from the
  // first load would show here.
  WriteAtlas(R"({"ColonySites": [{"RuntimeId": 4, "X": 1, "Y": 1}]})");
  const auto changed = WorldAtlas::Load();
  ASSERT_TRUE(changed.has_value());
  EXPECT_TRUE(changed->Objects.empty());
  ASSERT_EQ(changed->ColonySites.size(), 1u);
  EXPECT_EQ(changed->ColonySites[0].RuntimeId, 4);
}

TEST_F(WorldAtlasLoadTest, MalformedAtlasFailsWithTheReadersError) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // The comma after the 1 makes the text invalid JSON.
  const std::string broken = R"({"Objects": [{"RuntimeId": 1,}]})";
  // For the unparsable text the expected message is taken from the parser itself, so this row
  // checks that the message is passed on unchanged. The other two rows fix the exact wording,
  // including the member's path in the last one.
  const std::vector<Case> cases{
      {"text that does not parse", broken, Engine::Json::Parse(broken).error.Message},
      {"a root that is not an object", "[1, 2]", "expected an object, found an array"},
      {"a member of the wrong type", R"({"Objects": [{"RuntimeId": "12"}]})",
       "Objects[0].RuntimeId: expected an integer, found a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAtlas(c.text);
    try {
      (void)WorldAtlas::Load();
      ADD_FAILURE() << "no failure";
    } catch (const WorldAtlasFormatError& error) {
      // One side is a std::string, so this compares the texts and not two pointers.
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::World
