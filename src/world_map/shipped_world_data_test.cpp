/*
 * Checks the shipped map definition and atlas as files, before a game session turns them into a
 * world. The definition is read, validated as a map and compared with what the generator makes
 * from the same seed. The atlas is parsed once for its suite into a shared JSON tree that the
 * tests only read, through helpers that replace missing members with a fallback. Those fallbacks
 * matter: most are chosen so that a missing value fails the check that follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>

#include "core/map_object_kind.h"
#include "core/world_map_definition.h"
#include "engine/io/assets.h"
#include "engine/json/json_record.h"
#include "world_map/creature_rules.h"
#include "world_map/world_map.h"
#include "world_map/world_map_definition_io.h"
#include "world_map/world_map_generator.h"
#include "world_map/world_map_validator.h"

// The world data in data/World as the game ships it.
namespace QuarnHalvane::World {
namespace {

// Reads in binary mode so that line endings arrive unchanged. A file that cannot be opened yields
// an empty string, not an exception, so callers have to notice that themselves.
std::string ReadDataFile(const std::string& relative) {
  std::ifstream file(Engine::Assets::BuildRoot().string() + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ShippedWorldDataTest, MapDefinitionIsTheValidVersionTwoMapOfItsSeed) {
  const std::string text = ReadDataFile("World/WorldMapDefinition.json");
  ASSERT_FALSE(text.empty());
  Core::WorldMapDefinition definition;
  const auto read = Engine::Json::FromJsonText(text, definition);
  // Fatal, since the checks below would otherwise judge a definition that was not fully read.
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_TRUE(read.Issues.empty());
  EXPECT_EQ(definition.AlgorithmVersion(), 2);
  EXPECT_EQ(definition.ObjectCount(), 3568);
  EXPECT_EQ(definition.CreatureSlotCount(), 600);

  const WorldMap map = ToWorldMap(definition);
  const WorldMapValidationResult result = WorldMapValidator::Validate(map);
  EXPECT_TRUE(result.IsValid()) << result.Summary();

  // Reproducible from its seed: the file is what the generator makes of it.
  const WorldMap generated = WorldMapGenerator::Generate(definition.Seed());
  Core::WorldMapDefinition expected;
  Write(expected, &generated);
  // Both sides are written with the same profile, so differences in the layout of the file itself
  // do not count, while any differing value that the profile writes does.
  EXPECT_EQ(Engine::Json::ToJsonText(definition, Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(expected, Engine::Json::Profile::Server));
}

class ShippedAtlasTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const Engine::Json::ParseResult parsed = Engine::Json::Parse(ReadDataFile("World/AtlasR06.json"));
    ASSERT_TRUE(parsed.ok) << parsed.error.Message;
    // Kept on the heap behind a static pointer because it has to outlast the single test objects;
    // TearDownTestSuite frees it.
    atlas = new Engine::Json::Value(parsed.Value);
  }
  static void TearDownTestSuite() {
    delete atlas;
    atlas = nullptr;
  }

  // Returns a reference into the parsed tree, valid until TearDownTestSuite. The empty list is
  // static so that the reference stays good when the name is missing or is not an array.
  static const Engine::Json::Array& List(const char* name) {
    static const Engine::Json::Array none;
    const Engine::Json::Value* list = atlas->Find(name);
    return list != nullptr && list->IsArray() ? list->AsArray() : none;
  }
  // A missing member and one of another type both read as empty text, so an entry without a Kind
  // matches neither the built kinds nor resource.
  static std::string Text(const Engine::Json::Value& entry, const char* name) {
    const Engine::Json::Value* member = entry.Find(name);
    return member != nullptr && member->IsString() ? member->AsString() : std::string();
  }
  // The fallback also stands in for a member that does not convert to an integer.
  static int64_t Integer(const Engine::Json::Value& entry, const char* name, int64_t fallback) {
    const Engine::Json::Value* member = entry.Find(name);
    if (member == nullptr) return fallback;
    return member->TryGetInt64().value_or(fallback);
  }
  // The entry's cell as the atlas reads it: X and Y truncated toward zero.
  static WorldCoordinate Cell(const Engine::Json::Value& entry) {
    // A missing or non-numeric coordinate reads as NaN, which the range check refuses.
    auto coordinate = [&entry](const char* name) {
      const Engine::Json::Value* member = entry.Find(name);
      const std::optional<double> value = member ? member->TryGetDouble() : std::nullopt;
      return value.value_or(std::numeric_limits<double>::quiet_NaN());
    };
    const double x = coordinate("X");
    const double y = coordinate("Y");
    // Must come before the casts: converting a double that int32_t cannot hold is undefined, and
    // the limit of 1e6 stays well inside its range.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6) {
      return WorldCoordinate::Invalid();
    }
    // 431.9 becomes 431, so two entries with different fractions can still land on one cell.
    return WorldCoordinate::At(static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y)));
  }

  static inline Engine::Json::Value* atlas = nullptr;
};

TEST_F(ShippedAtlasTest, RuntimeIdsAreUniqueAcrossAllLists) {
  std::set<int64_t> ids;
  size_t entries = 0;
  for (const char* list : {"Objects", "SettlementSites", "ColonySites"}) {
    for (const Engine::Json::Value& entry : List(list)) {
      ++entries;
      // The three lists share one id space, hence the single set. A missing id reads as −1 and
      // fails the check below.
      const int64_t id = Integer(entry, "RuntimeId", -1);
      EXPECT_GE(id, 0) << Text(entry, "Id");
      EXPECT_TRUE(ids.insert(id).second) << "repeated RuntimeId " << id;
    }
  }
  EXPECT_EQ(ids.size(), entries);
  EXPECT_EQ(List("SettlementSites").size(), 1920u);
  EXPECT_EQ(List("ColonySites").size(), 1500u);
}

TEST_F(ShippedAtlasTest, BuiltEntriesStandOnePerCellOnTheMap) {
  const std::set<std::string> builtKinds = {"npc", "facility", "fortress", "station", "temple"};
  std::unordered_set<int32_t> cells;
  size_t creatures = 0;
  // ASSERT_TRUE inside a lambda leaves only the lambda. An entry without a valid cell is reported
  // and the calling loop goes on with the next one.
  const auto place = [&](const Engine::Json::Value& entry) {
    const WorldCoordinate cell = Cell(entry);
    ASSERT_TRUE(cell.IsValid()) << Text(entry, "Id");
    EXPECT_TRUE(cells.insert(cell.PackedIndex()).second) << Text(entry, "Id") << " shares " << cell.ToString();
  };
  for (const Engine::Json::Value& entry : List("Objects")) {
    const std::string kind = Text(entry, "Kind");
    // Resources are skipped here and placed later; other kinds take up no cell in this test.
    if (!builtKinds.contains(kind)) continue;
    place(entry);
    if (kind != "npc") continue;
    ++creatures;
    // An npc without a Level counts as level 1 and passes, unlike a resource node, whose missing
    // level reads as 0 and fails.
    EXPECT_TRUE(CreatureScaling::IsValidLevel(static_cast<int32_t>(Integer(entry, "Level", 1)))) << Text(entry, "Id");
    const auto variant = Core::ParseCreatureVariant(Text(entry, "Variant"));
    // The parsed variant may be absent, so it is tested before it is dereferenced.
    EXPECT_TRUE(variant && *variant != CreatureVariant::None && static_cast<int32_t>(*variant) <= 3)
        << Text(entry, "Id");
  }
  for (const char* list : {"SettlementSites", "ColonySites"}) {
    for (const Engine::Json::Value& entry : List(list)) place(entry);
  }
  EXPECT_EQ(creatures, 600u);

  // Resource nodes need no moving: each has a cell of its own, free of anything built.
  std::set<std::string> resources;
  // Runs after the built entries have filled the set, so a shared cell is reported under the
  // resource node's id.
  for (const Engine::Json::Value& entry : List("Objects")) {
    if (Text(entry, "Kind") != "resource") continue;
    resources.insert(Text(entry, "ResourceId"));
    // A missing amount reads as 0 and fails.
    EXPECT_GT(Integer(entry, "Amount", 0), 0) << Text(entry, "Id");
    EXPECT_GE(Integer(entry, "Level", 0), 1) << Text(entry, "Id");
    place(entry);
  }
  // Set equality works both ways: a kind that is absent fails, and so does an unknown one or a
  // node without a ResourceId, which would add an empty string.
  EXPECT_EQ(resources, (std::set<std::string>{"EnergyCrystal", "Ionex", "Metal", "Water"}));
}

}  // namespace
}  // namespace QuarnHalvane::World
