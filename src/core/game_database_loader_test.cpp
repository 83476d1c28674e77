/*
 * Writes small data folders to temporary directories, loads them, and checks the database
 * returned, the file and reason given on failure, and the messages logged. The base fixture writes
 * a valid economy set before a test starts; a derived fixture replaces its root and adds captains,
 * catalogues, a theme and decoration sets, with empty sprites as pictures. A test either
 * overwrites a file in the fixture's folder or, when it runs through a table of damaged variants,
 * copies that folder so that one case cannot affect the next. The log capture lives as long as the
 * fixture, so the loops that count messages clear it before loading.
 */
#include "core/game_database_loader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "core/data_pictures.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "testing/temp_dir.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;

// Water is listed second but has the lower sortOrder, so the sorted list must turn the two around.
// Its baseCapacity of -3 is there to be raised to 0.
constexpr const char* ValidRoot = R"({
  "resources": [
    {"id": "Metal", "displayName": "Metal", "displayNameEn": "Metal", "sortOrder": 1, "baseCapacity": 5000},
    {"id": "Water", "displayName": "Su", "displayNameEn": "Water", "sortOrder": 0, "isStorable": false,
     "baseCapacity": -3,
     "tintColor": {"r": 0.2, "g": 0.4, "b": 1, "a": 0.5}}
  ],
  "populationResource": "Water",
  "startingResources": [{"resource": "Metal", "amount": 300}, {"resource": "Water", "amount": 40.5}],
  "commandCenter": "Core",
  "researchCenter": "",
  "buildings": ["Core", "Mine"],
  "units": ["Unit_Warship"]
})";

// The footprint's x of 0 must come out as 1, and the second level gives no
// constructionTimeSeconds, so it shows the default. Water appears in that level's cost to prove
// that a list can mix resources.
constexpr const char* CoreBuilding = R"({
  "id": "Core",
  "displayName": "Komuta Merkezi",
  "category": "Central",
  "slotType": "Central",
  "footprint": {"x": 0, "y": 3},
  "fixedSlots": [{"x": 11, "y": 11}],
  "instanceUnlocks": [{"commandCenterLevel": 5, "maxInstances": 2}],
  "levels": [
    {"upgradeCost": [{"resource": "Metal", "amount": 10}], "constructionTimeSeconds": 15, "mightValue": 100},
    {"upgradeCost": [{"resource": "Metal", "amount": 20}, {"resource": "Water", "amount": 5}],
     "storageBonus": [{"resource": "Metal", "amount": 1000}], "populationCapacity": 120,
     "populationGrowthPerHour": 6.5}
  ]
})";

// Blank id (takes the file's name), limits below 1, sub-units and a prerequisite.
constexpr const char* MineBuilding = R"({
  "id": " ",
  "unlockCommandCenterLevel": 0,
  "baseMaxInstances": 0,
  "usesSubUnits": true,
  "subUnitLabel": "Alan",
  "prerequisites": [{"building": "Core", "requiredLevel": 2}],
  "subUnitUnlocks": [{"buildingLevel": 1, "maxSubUnits": 3}],
  "subUnitLevels": [
    {"upgradeCost": [{"resource": "Water", "amount": 8}], "productionPerHour": [{"resource": "Metal", "amount": 60}],
     "energyConsumption": 12}
  ],
  "levels": [
    {"energyConsumption": 4.5, "subUnitEfficiencyBonus": 0.25, "overdriveMultiplier": 1.5,
     "overdriveActivationCost": [{"resource": "Metal", "amount": 50}], "energyFuelPerHour": []}
  ]
})";

// The second tier has no cost and needs command center level 5, which is what HasCanonicalCost and
// HighestTierAt are checked against. The attack interval is left out to show its default.
constexpr const char* WarshipUnit = R"({
  "id": "Unit_Warship",
  "displayName": "Muharip",
  "unitFamily": "Ship",
  "shipClass": "Warship",
  "tonnage": 2,
  "travelSpeed": 10,
  "tiers": [
    {"attack": 30, "health": 300, "requiredCommandCenterLevel": 1, "cost": [{"resource": "Metal", "amount": 36}]},
    {"attack": 48, "requiredCommandCenterLevel": 5, "requiredProducerLevel": 4}
  ]
})";

// Gives a test its own folder holding a complete, valid economy set, so that the test has to write
// just the file it wants to change.
class GameDatabaseLoaderTest : public ::testing::Test {
 protected:
  // Runs before the constructor of a derived fixture, so whatever that one writes under the same
  // name replaces the file written here.
  GameDatabaseLoaderTest() {
    // Many tests provoke warnings and errors on purpose; they are read from the capture and need
    // not fill the test output.
    Engine::Log::SetEchoToStderr(false);
    Write("game_database.json", ValidRoot);
    Write("buildings/Core.json", CoreBuilding);
    Write("buildings/Mine.json", MineBuilding);
    Write("units/Unit_Warship.json", WarshipUnit);
  }

  // Takes a path relative to the data folder and creates the folders on the way. An existing file
  // is truncated, so a later call replaces the earlier text.
  void Write(const std::string& file, const std::string& text) {
    const std::filesystem::path path = folder.Path() / file;
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a following Load reads it.
    std::ofstream(path, std::ios::binary) << text;
  }

  GameDatabaseLoadResult Load() { return GameDatabaseLoader::Load(folder.Path()); }

  // Declared first, and so built before the constructor body that writes into it.
  Testing::TempDir folder;
  // Holds the messages from the fixture's construction onward. Counts therefore add up over
  // several loads unless the test calls Clear.
  Engine::LogCapture log;
};

TEST_F(GameDatabaseLoaderTest, ReadsEveryFieldAndResolvesReferencesToTheLoadedDefinitions) {
  const GameDatabaseLoadResult result = Load();
  ASSERT_TRUE(result.ok) << result.File << ": " << result.error;
  ASSERT_NE(result.Database, nullptr);
  const GameDatabase& database = *result.Database;
  // The blank id, the limits below 1 and the negative capacity are corrected without a message.
  // This is checked before the lookups below, so it covers what the load itself logs.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);

  const ResourceDefinition* metal = database.GetResource("Metal");
  const ResourceDefinition* water = database.GetResource("Water");
  ASSERT_NE(metal, nullptr);
  ASSERT_NE(water, nullptr);
  // The list is ordered by sortOrder (0 before 1), not by place in the file. Comparing pointers
  // also shows that it holds the same objects that GetResource returns.
  EXPECT_EQ(database.Resources(), (std::vector<const ResourceDefinition*>{water, metal}));
  EXPECT_EQ(metal->baseCapacity, 5000);
  EXPECT_TRUE(metal->isStorable);
  EXPECT_FALSE(water->isStorable);
  // The file says -3; a capacity below zero becomes zero.
  EXPECT_EQ(water->baseCapacity, 0.0);
  EXPECT_EQ(water->tintColor, (ColorRgba{0.2f, 0.4f, 1.0f, 0.5f}));
  EXPECT_EQ(water->DisplayName(), "Su");
  EXPECT_EQ(database.PopulationResource(), water);
  ASSERT_EQ(database.StartingResources().size(), 2u);
  // References are compared by address here and below: they must point at the database's own
  // definition, not at an equal copy.
  EXPECT_EQ(database.StartingResources()[1].resource, water);
  EXPECT_EQ(database.StartingResources()[1].amount, 40.5);

  const BuildingDefinition* core = database.GetBuilding("Core");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(database.CommandCenter(), core);
  EXPECT_EQ(database.ResearchCenter(), nullptr);
  EXPECT_EQ(core->category, BuildingCategory::Central);
  EXPECT_EQ(core->slotType, BuildingSlotType::Central);
  // The file gives x 0 and y 3. A side below 1 is raised to 1, and the other side stays as
  // written.
  EXPECT_EQ(core->Footprint(), (GridCell{1, 3}));
  EXPECT_EQ(core->fixedSlots, (std::vector<GridCell>{{11, 11}}));
  // The unlock already counts at the level it names: command center level 5 gives 2 instances.
  EXPECT_EQ(core->GetMaxInstances(5), 2);
  // Levels are counted from 1, so the two entries of the file are levels 1 and 2, and GetLevel(1)
  // is the entry at index 0.
  ASSERT_EQ(core->MaxLevel(), 2);
  EXPECT_EQ(core->GetLevel(1)->constructionTimeSeconds, 15);
  EXPECT_EQ(core->GetLevel(1)->mightValue, 100);
  EXPECT_EQ(core->GetLevel(2)->constructionTimeSeconds, 60);  // the default
  ASSERT_EQ(core->GetLevel(2)->upgradeCost.size(), 2u);
  EXPECT_EQ(core->GetLevel(2)->upgradeCost[1].resource, water);
  EXPECT_EQ(core->GetLevel(2)->upgradeCost[1].amount, 5);
  EXPECT_EQ(core->GetLevel(2)->storageBonus[0].resource, metal);
  EXPECT_EQ(core->GetLevel(2)->populationCapacity, 120);
  EXPECT_FLOAT_EQ(core->GetLevel(2)->populationGrowthPerHour, 6.5f);

  const BuildingDefinition* mine = database.GetBuilding("Mine");
  ASSERT_NE(mine, nullptr);
  // This limit and the next are 0 in the file and are raised to 1.
  EXPECT_EQ(mine->unlockCommandCenterLevel, 1);
  EXPECT_EQ(mine->baseMaxInstances, 1);
  // The file names no category, so this is the default. The core's Central above shows that a
  // written category replaces it.
  EXPECT_EQ(mine->category, BuildingCategory::Resource);
  EXPECT_EQ(mine->SubUnitLabel(), "Alan");
  EXPECT_EQ(mine->GetMaxSubUnits(1), 3);
  ASSERT_EQ(mine->prerequisites.size(), 1u);
  // The id "Core" in the mine's file has become a pointer to the building read from another file.
  EXPECT_EQ(mine->prerequisites[0].building, core);
  EXPECT_EQ(mine->prerequisites[0].RequiredLevel(), 2);
  ASSERT_NE(mine->GetSubUnitLevel(1), nullptr);
  // The default for a sub-unit level is 30 seconds, where a building level without a time gets 60.
  EXPECT_EQ(mine->GetSubUnitLevel(1)->constructionTimeSeconds, 30);
  EXPECT_EQ(mine->GetSubUnitLevel(1)->productionPerHour[0].resource, metal);
  EXPECT_EQ(mine->GetSubUnitLevel(1)->upgradeCost[0].resource, water);
  EXPECT_FLOAT_EQ(mine->GetSubUnitLevel(1)->energyConsumption, 12.0f);
  EXPECT_TRUE(mine->GetLevel(1)->HasOverdrive());
  // The bonus is added to one: 1 + 0.25 = 1.25.
  EXPECT_FLOAT_EQ(mine->GetLevel(1)->SubUnitMultiplier(), 1.25f);
  EXPECT_EQ(mine->GetLevel(1)->overdriveActivationCost[0].resource, metal);
  // An empty array in the file is valid and gives an empty list.
  EXPECT_TRUE(mine->GetLevel(1)->energyFuelPerHour.empty());

  const UnitDefinition* warship = database.GetUnit("Unit_Warship");
  ASSERT_NE(warship, nullptr);
  // The root names no such unit; the database picks it from the loaded units, and this one has the
  // ship class Warship.
  EXPECT_EQ(database.ReferenceWarship(), warship);
  EXPECT_EQ(warship->tonnage, 2.0);
  // The file gives no attack interval, so this is the default.
  EXPECT_EQ(warship->attackIntervalSeconds, 2.0);
  ASSERT_EQ(warship->TierCount(), 2);
  EXPECT_EQ(warship->GetTier(1)->cost[0].resource, metal);
  // A tier without a cost list still loads and can be told apart from one that has a cost.
  EXPECT_FALSE(warship->GetTier(2)->HasCanonicalCost());
  EXPECT_EQ(warship->GetTier(2)->RequiredProducerLevel(), 4);
  // Tier 2 needs command center level 5 and tier 1 needs level 1, so at level 4 the highest tier
  // is 1.
  EXPECT_EQ(warship->HighestTierAt(4), 1);
}

// An id that resolves to nothing does not fail the load, unlike a malformed file. Core.json still
// lies in the folder, but this root does not list it, so the mine's prerequisite has nothing to
// point to.
TEST_F(GameDatabaseLoaderTest, UnknownIdsAreReportedAndLeftUnset) {
  Write("game_database.json", R"({
    "resources": [{"id": "Metal"}],
    "populationResource": "Water",
    "startingResources": [{"resource": "Gold", "amount": 5}],
    "commandCenter": "Nowhere",
    "buildings": ["Mine"],
    "units": ["Unit_Warship"]
  })");
  const GameDatabaseLoadResult result = Load();
  ASSERT_TRUE(result.ok) << result.error;
  const GameDatabase& database = *result.Database;
  EXPECT_EQ(database.PopulationResource(), nullptr);
  EXPECT_EQ(database.CommandCenter(), nullptr);
  // The entry for "Gold" stays in the list without a resource, so indexes still match the file.
  // Code that walks such a list has to check IsValid.
  ASSERT_EQ(database.StartingResources().size(), 1u);
  EXPECT_FALSE(database.StartingResources()[0].IsValid());
  // The mine's prerequisite names "Core", which this set does not load; its Water costs are unknown too.
  const BuildingDefinition* mine = database.GetBuilding("Mine");
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->prerequisites.size(), 1u);
  EXPECT_FALSE(mine->prerequisites[0].IsValid());
  ASSERT_EQ(mine->GetSubUnitLevel(1)->upgradeCost.size(), 1u);
  EXPECT_FALSE(mine->GetSubUnitLevel(1)->upgradeCost[0].IsValid());
  // Just the reference is lost; the amount beside the unknown id is kept.
  EXPECT_EQ(mine->GetSubUnitLevel(1)->upgradeCost[0].amount, 8);
  // Metal is in this root, so the same sub-unit level holds resolved and unresolved references
  // side by side.
  EXPECT_TRUE(mine->GetSubUnitLevel(1)->productionPerHour[0].IsValid());

  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[GameDatabaseLoader] buildings/Mine.json: prerequisites[0] names the building 'Core', which "
                      "is not in the game data; it is left unset."),
            1);
  // This text is a part of the logged message; the check above has the full wording with the file,
  // the place in it and the id.
  EXPECT_EQ(log.Count(LogLevel::Error, "game_database.json: populationResource names the resource 'Water'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "game_database.json: commandCenter names the building 'Nowhere'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "game_database.json: startingResources[0] names the resource 'Gold'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "buildings/Mine.json: subUnitLevels[0].upgradeCost[0] names the resource"), 1);
  // The five are the prerequisite, the population resource, the command center, the starting
  // resource and the mine's Water cost. The total proves that nothing else was reported and
  // nothing twice.
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

// Covers the fallback chain for English: the English name, then the Turkish one, then the id. A
// name made of spaces counts as missing, so Ionex, which has no displayName either, shows its id
// in both languages.
TEST_F(GameDatabaseLoaderTest, AResourceWithoutAnEnglishNameShowsItsTurkishOneWithOneWarning) {
  Write("game_database.json", R"({"resources": [
    {"id": "Water", "displayName": "Su", "displayNameEn": "Water"},
    {"id": "EnergyCrystal", "displayName": "Kristal"},
    {"id": "Ionex", "displayNameEn": "  "},
    {"id": "Metal", "displayName": "Metal", "displayNameEn": "Metal"}
  ], "buildings": [], "units": []})");
  const GameDatabaseLoadResult result = Load();
  ASSERT_TRUE(result.ok) << result.error;
  // A resource id with the names expected for Turkish and for English.
  struct Case {
    const char* id;
    const char* tr;
    const char* en;
  };
  for (const Case& c : {Case{"Water", "Su", "Water"}, Case{"EnergyCrystal", "Kristal", "Kristal"},
                        Case{"Ionex", "Ionex", "Ionex"}, Case{"Metal", "Metal", "Metal"}}) {
    SCOPED_TRACE(c.id);
    const ResourceDefinition* resource = result.Database->GetResource(c.id);
    ASSERT_NE(resource, nullptr);
    // The argument asks for English: false gives the Turkish name, true the English one or its
    // fallback.
    EXPECT_EQ(resource->ShownName(false), c.tr);
    EXPECT_EQ(resource->ShownName(true), c.en);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[GameDatabaseLoader] game_database.json: resource 'EnergyCrystal' has no displayNameEn; "
                      "English screens show 'Kristal'."),
            1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "resource 'Ionex' has no displayNameEn"), 1);
  // Water and Metal have an English name and add no warning. The names were asked for above before
  // this count, so showing a fallback does not warn again.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// A null in the list is not treated as a value of the wrong type: the loader passes it on, and the
// database drops it and warns with its index. Index 0 in the message is the place in the file
// because the loader keeps the entry.
TEST_F(GameDatabaseLoaderTest, NullEntriesAreKeptForTheDatabaseToReport) {
  Write("game_database.json", R"({"resources": [null, {"id": "Metal"}], "buildings": [], "units": []})");
  const GameDatabaseLoadResult result = Load();
  ASSERT_TRUE(result.ok) << result.error;
  // Two entries were read, and Metal alone remains in the list.
  EXPECT_EQ(result.Database->Resources().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[GameDatabase] Null resource entry at index 0."), 1);
}

// One damaged file in an otherwise valid set, and what the failed load must say about it.
struct MalformedCase {
  const char* name;
  const char* file;     // written over the valid set; empty removes `failing`
  const char* content;  // null: delete the file
  // The path that the result and the logged error must name, relative to the data folder.
  const char* failing;
  // A part of the error text; the rest of the message is not compared.
  const char* reason;
};

// The file blamed is the one holding the bad value: the id "../secrets" fails the root that lists
// it, while a listed building without a file fails under the building's own path.
TEST_F(GameDatabaseLoaderTest, MalformedFilesFailTheLoadWithFileAndReason) {
  // Places in the reasons count from zero, so levels[1] is the second level; the empty object
  // before it is accepted and gets defaults. The tier level 3000000000 is a valid JSON number but
  // lies above 2147483647, the largest signed 32-bit value.
  const MalformedCase cases[] = {
      {"missing root", "game_database.json", nullptr, "game_database.json", "the file is missing"},
      {"root not JSON", "game_database.json", R"({"resources": [],})", "game_database.json", "not valid JSON: "},
      {"root is an array", "game_database.json", "[]", "game_database.json", "an object"},
      {"resources of the wrong type", "game_database.json", R"({"resources": "Metal"})", "game_database.json",
       "resources: expected an array"},
      {"unsafe building id", "game_database.json", R"({"buildings": ["../secrets"]})", "game_database.json",
       "'../secrets' cannot name a data file"},
      {"missing building file", "buildings/Mine.json", nullptr, "buildings/Mine.json", "the file is missing"},
      {"wrong type in a level", "buildings/Core.json", R"({"levels": [{}, {"constructionTimeSeconds": "long"}]})",
       "buildings/Core.json", "levels[1].constructionTimeSeconds: expected"},
      {"unknown enum name", "buildings/Core.json", R"({"category": "Farm"})", "buildings/Core.json",
       "category: 'Farm' is not a name"},
      {"amount that is not a number", "buildings/Core.json",
       R"({"levels": [{"upgradeCost": [{"resource": "Metal", "amount": "ten"}]}]})", "buildings/Core.json",
       "levels[0].upgradeCost[0].amount: expected"},
      {"level that is not an object", "buildings/Core.json", R"({"levels": [3]})", "buildings/Core.json",
       "levels[0]: expected an object"},
      {"prerequisite of the wrong type", "buildings/Mine.json", R"({"prerequisites": ["Core"]})", "buildings/Mine.json",
       "prerequisites[0]: expected an object"},
      {"unit not JSON", "units/Unit_Warship.json", "{\"tiers\": [", "units/Unit_Warship.json", "not valid JSON"},
      {"tier level out of range", "units/Unit_Warship.json",
       R"({"tiers": [{"requiredCommandCenterLevel": 3000000000}]})", "units/Unit_Warship.json",
       "tiers[0].requiredCommandCenterLevel"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for this case, removed when the iteration ends, so the damage does not reach the
    // next case.
    Testing::TempDir caseFolder;
    std::filesystem::copy(folder.Path(), caseFolder.Path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path target = caseFolder.Path() / c.file;
    if (c.content == nullptr) {
      std::filesystem::remove(target);
    } else {
      std::ofstream(target, std::ios::binary) << c.content;
    }
    // Drops the messages of earlier cases, several of which fail on the same file, so that the
    // count of 1 below belongs to this load.
    log.Clear();
    const GameDatabaseLoadResult result = GameDatabaseLoader::Load(caseFolder.Path());
    EXPECT_FALSE(result.ok);
    // A failure hands out no partly filled database.
    EXPECT_EQ(result.Database, nullptr);
    EXPECT_EQ(result.File, c.failing);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    // A failure is logged once as well as returned, and the message begins with the same file that
    // the result names.
    EXPECT_EQ(
        log.Count(LogLevel::Error, std::string("[GameDatabaseLoader] Could not load the game data: ") + c.failing), 1);
  }
}

// Files that are no plain data file of the folder fail the load at once, naming the file.
TEST_F(GameDatabaseLoaderTest, DataFilesThatLeadOutOfTheFolderOrAreNoPlainFileFailTheLoad) {
  // A way to put something other than a plain data file in the place of one.
  struct Case {
    const char* name;
    const char* file;
    // Gets the path to fill, where nothing exists any more, and a valid root file lying outside
    // the data folder.
    std::function<void(const std::filesystem::path& target, const std::filesystem::path& outside)> make;
    const char* reason;
  };
  // The linked root points at valid content, so its location alone can fail it. Reading /dev/zero
  // never reaches an end, and opening a FIFO for reading normally waits for a writer, so the
  // loader has to refuse both without trying to read them.
  const Case cases[] = {
      {"root linked outside", "game_database.json",
       [](const auto& target, const auto& outside) { std::filesystem::create_symlink(outside, target); },
       "leads outside the data folder"},
      {"building linked to a device", "buildings/Core.json",
       [](const auto& target, const auto&) { std::filesystem::create_symlink("/dev/zero", target); },
       "leads outside the data folder"},
      {"root a FIFO", "game_database.json",
       [](const auto& target, const auto&) { ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0); },
       "it is a FIFO, not a regular file"},
      {"unit above the size limit", "units/Unit_Warship.json",
       [](const auto& target, const auto&) {
         std::ofstream(target) << "{}";
         // Stretches the file to one byte past the limit, 67108864 + 1, the smallest size that
         // must be refused. The bytes added are zeros and need not be written out here.
         std::filesystem::resize_file(target, Engine::FileSystem::DefaultMaxReadBytes + 1);
       },
       "more than the limit of 67108864 bytes"},
  };
  ::alarm(120);  // a FIFO held the load for ever: end the binary rather than stall the run
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::TempDir caseFolder;
    // A subfolder, so that outside.json can lie next to the data folder, out of the loader's
    // reach, and still be removed with the case's directory.
    const std::filesystem::path data = caseFolder.Path() / "data";
    std::filesystem::copy(folder.Path(), data, std::filesystem::copy_options::recursive);
    const std::filesystem::path outside = caseFolder.Path() / "outside.json";
    std::ofstream(outside) << ValidRoot;
    // Creating a symbolic link or a FIFO fails where a file already exists, so the copied one has
    // to go first.
    std::filesystem::remove(data / c.file);
    c.make(data / c.file, outside);
    const GameDatabaseLoadResult result = GameDatabaseLoader::Load(data);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.File, c.file);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
  ::alarm(0);
}

// A data file within the read limit whose document would take many times that is refused before
// it is built, as a save is, and the load names the file and why.
TEST_F(GameDatabaseLoaderTest, ADataFileWhoseDocumentOutgrowsItsMemoryBoundFailsTheLoad) {
  // Separates two limits: the file is small enough to be read, but its document would be too large
  // to build.
  Testing::TempDir caseFolder;
  std::filesystem::copy(folder.Path(), caseFolder.Path(), std::filesystem::copy_options::recursive);
  // Starts with 14 bytes and grows by 4 until it reaches 12000: 2997 rounds give 12002 bytes, and
  // the closing "]}" makes 12004. Many tiny arrays take far more memory when parsed than their
  // four bytes of text.
  std::string tiers = R"({"tiers": [[1])";
  while (tiers.size() < 12000) tiers += ",[1]";
  std::ofstream(caseFolder.Path() / "units/Unit_Warship.json", std::ios::binary) << tiers << "]}";
  // With 16384 bytes allowed the file of 12004 passes the read limit, and the bound on the
  // document, 10240 bytes in the message below, is what stops it.
  Engine::FileSystem::SetMaxReadBytes(16384);
  const GameDatabaseLoadResult result = GameDatabaseLoader::Load(caseFolder.Path());
  // The limit is shared by the whole process. It is lifted before the checks, so that a failed one
  // cannot leave it to later tests.
  Engine::FileSystem::SetMaxReadBytes(0);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.File, "units/Unit_Warship.json");
  // The entries are arrays where tiers must be objects. Getting this message instead of a type
  // error shows that the document was refused before its values were looked at.
  EXPECT_NE(result.error.find("The document would take more than 10240 bytes of memory at line 1"), std::string::npos)
      << result.error;
  // The fixture's own folder was never damaged, and a refused document does not hinder the next
  // load.
  EXPECT_TRUE(GameDatabaseLoader::Load(folder.Path()).ok);
}

// The static data beside the economy: captains, catalogues, a theme and a decoration set.
// Members the records do not have ("note") are ignored wherever they appear.
constexpr const char* StaticRoot = R"({
  "resources": [{"id": "Metal", "displayNameEn": "Metal"}, {"id": "Water", "displayNameEn": "Water"}],
  "buildings": [], "units": [],
  "captains": ["CAP_B01", "CAP_P01"],
  "captainPresentation": "Captains",
  "equipmentVisuals": "Equipment",
  "colonyHudTheme": "ColonyHud",
  "decorationSets": ["Ground", "Rocks"],
  "note": "ignored"
})";

// The null between the two passives must keep its place. maxRank is left out to show its default,
// and the passives cover both the short form and one with scope and condition.
constexpr const char* FirstCaptain = R"({
  "id": "CAP_B01", "displayName": "Ayla", "rarity": "Purple", "maxLevel": 40, "note": 1,
  "passives": [
    {"id": "P_METAL", "target": "ResourceProduction", "resourceFilter": "Metal", "minValue": 0.02, "maxValue": 0.1},
    null,
    {"id": "P_GUARD", "target": "UnitDefense", "minValue": 0.05, "maxValue": 0.15,
     "scope": {"unitFamily": "Ship", "shipClass": "Guardian", "minTier": 3, "excludeShipClasses": ["Raider"]},
     "condition": {"context": "Combat", "trigger": "BattleStart", "maxTriggersPerBattle": 1,
                   "comparisons": [{"subject": "EnemyShipClassRatio", "shipClass": "Raider", "comparison": "AtLeast",
                                    "value": 0.5}]}}
  ],
  "actives": [
    {"id": "A_SHIELD", "maxValue": 0.3,
     "window": {"isWindow": true, "when": "OwnHealthBelow", "threshold": 0.4, "effect": "DamageTakenFactor",
                "maxUses": 1, "conditionClass": "Warship", "earliestSalvo": 2, "cycles": 3, "note": "x"}}
  ],
  "uniquePassive": {"id": "U_WATER", "resourceFilter": "Water", "maxValue": 0.2},
  "enlightenment": {"id": "E_ALL", "maxValue": 0.05}
})";

// Has no id and no abilities: the id must come from the file's name, and the optional abilities
// must stay empty.
constexpr const char* SecondCaptain = R"({"displayName": "Deniz"})";

// CAP_STORY has no captain file and is not listed in the root; a presentation entry does not need
// a captain behind it.
constexpr const char* Presentation = R"({"entries": [
  {"id": "CAP_B01", "slug": "ayla", "displayName": "Ayla", "portrait": "Captains/CAP_B01", "titleTr": "Öncü",
   "titleEn": "Vanguard", "rarityTr": "Mor", "rarityEn": "Purple", "biographyTr": "Tr", "biographyEn": "En",
   "summaryTr": "Öz", "summaryEn": "Summary", "signatureTr": "İmza", "signatureEn": "Signature",
   "hasRuntimeDefinition": true, "note": 0},
  {"id": "CAP_STORY", "titleEn": "Story only"}
]})";

// StormVanguard has no pictures and the sprite "frame" has no path. Both are valid entries and
// must be kept.
constexpr const char* Equipment = R"({
  "sets": [{"set": "IronFortress", "helmet": "Equipment/iron_helmet", "boots": "Equipment/iron_boots", "note": 1},
           {"set": "StormVanguard"}],
  "hud": {"sprites": [{"name": "divider", "sprite": "Arsenal/divider"}, {"name": "frame"}], "note": []}
})";

// The title is for a building that this root does not load; titles are looked up by id alone.
constexpr const char* ColonyHud = R"({
  "icons": [{"id": "mail", "sprite": "Hud/mail"}],
  "buildingTitles": [{"id": "MetalMine", "tr": "Metal Madeni", "en": "Metal Mine", "note": "x"}]
})";

// The missing picture stands between two existing ones, so a gap left in the list would show. The
// scale's x of 0 lies below the smallest value allowed.
constexpr const char* Ground = R"({
  "sprites": ["Scenery/grass", "Scenery/missing", "Scenery/stone"], "layFlat": true, "density": 0.5,
  "scaleRange": {"x": 0, "y": 1.2}, "tint": {"r": 0.5, "g": 0.6, "b": 0.7, "a": 1}, "randomFlip": false, "note": 3
})";

// The building and unit files of the base fixture stay in the folder, but the new root lists none
// of them, so they are not read.
class GameDatabaseStaticDataTest : public GameDatabaseLoaderTest {
 protected:
  GameDatabaseStaticDataTest() {
    Write("game_database.json", StaticRoot);
    Write("captains/CAP_B01.json", FirstCaptain);
    Write("captains/CAP_P01.json", SecondCaptain);
    Write("catalogues/Captains.json", Presentation);
    Write("catalogues/Equipment.json", Equipment);
    Write("themes/ColonyHud.json", ColonyHud);
    Write("decorations/Ground.json", Ground);
    Write("decorations/Rocks.json", "{}");
    // Every path but "Scenery/missing" has a picture.
    DataPictures::SetLoader([this](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
      // A null result is how a picture that cannot be loaded looks to the code asking for it.
      if (path == "Scenery/missing") return nullptr;
      // One sprite is made for a path and handed out again on later requests, so a test can tell
      // by address which path a field was loaded from.
      auto& picture = pictures[std::string(path)];
      if (!picture) picture = std::make_shared<Engine::Sprite>();
      return picture;
    });
  }
  // The loader holds this fixture's address and outlives it unless it is removed. The destructor's
  // body runs before the members are destroyed, so `pictures` still exists until the loader is
  // gone.
  ~GameDatabaseStaticDataTest() override { DataPictures::SetLoader(nullptr); }

  std::map<std::string, std::shared_ptr<const Engine::Sprite>> pictures;
};

TEST_F(GameDatabaseStaticDataTest, ReadsCaptainsCataloguesThemesAndDecorationSets) {
  const GameDatabaseLoadResult result = Load();
  ASSERT_TRUE(result.ok) << result.File << ": " << result.error;
  const GameDatabase& database = *result.Database;
  // Fails with the text of the message, which says more than a wrong count would. It also means
  // that the missing picture must not be logged above Info.
  for (const auto& entry : log.Entries())
    if (entry.level != LogLevel::Info) ADD_FAILURE() << entry.message;

  ASSERT_EQ(database.Captains().size(), 2u);
  const CaptainDefinition* ayla = database.GetCaptain("CAP_B01");
  ASSERT_NE(ayla, nullptr);
  EXPECT_EQ(ayla->DisplayName(), "Ayla");
  EXPECT_EQ(ayla->rarity, CaptainRarity::Purple);
  EXPECT_EQ(ayla->maxLevel, 40);
  // Not in the file, so this is the default; maxLevel above was given as 40.
  EXPECT_EQ(ayla->maxRank, 5);
  ASSERT_EQ(ayla->passives.size(), 3u);
  // The null keeps index 1 as an empty slot, so the guard passive stays at index 2. Code that
  // walks the list has to check a slot before using it.
  EXPECT_FALSE(ayla->passives[1].has_value());
  EXPECT_EQ(ayla->AuthoredPassiveCount(), 2);
  EXPECT_EQ(ayla->passives[0]->resourceFilter, database.GetResource("Metal"));
  // The value rises evenly from rank 1 to the top rank: 0.02 + (0.10 - 0.02) * (3 - 1) / (5 - 1) =
  // 0.06.
  EXPECT_DOUBLE_EQ(ayla->passives[0]->ValueAt(3, 5), 0.06);
  const CaptainPassiveData& guard = *ayla->passives[2];
  EXPECT_EQ(guard.target, ModifierTarget::UnitDefense);
  // A passive that names no resource has a null filter, and nothing is reported.
  EXPECT_EQ(guard.resourceFilter, nullptr);
  EXPECT_EQ(guard.scope.unitFamily, UnitFamily::Ship);
  EXPECT_EQ(guard.scope.shipClass, ShipClass::Guardian);
  EXPECT_EQ(guard.scope.minTier, 3);
  EXPECT_EQ(guard.scope.excludeShipClasses, std::vector<ShipClass>{ShipClass::Raider});
  EXPECT_TRUE(guard.IsConditional());
  EXPECT_EQ(guard.condition.context, ModifierContext::Combat);
  EXPECT_EQ(guard.condition.maxTriggersPerBattle, 1);
  ASSERT_EQ(guard.condition.comparisons.size(), 1u);
  EXPECT_EQ(guard.condition.comparisons[0].subject, ComparisonSubject::EnemyShipClassRatio);
  EXPECT_FLOAT_EQ(guard.condition.comparisons[0].value, 0.5f);
  ASSERT_EQ(ayla->actives.size(), 1u);
  const CaptainWindowData& window = ayla->actives[0]->window;
  EXPECT_TRUE(window.isWindow);
  EXPECT_EQ(window.when, Combat::WindowTrigger::OwnHealthBelow);
  EXPECT_EQ(window.threshold, 0.4);
  EXPECT_EQ(window.effect, Combat::WindowEffect::DamageTakenFactor);
  EXPECT_EQ(window.cycles, 3);
  EXPECT_EQ(window.maxUses, 1);
  EXPECT_EQ(window.conditionClass, ShipClass::Warship);
  EXPECT_EQ(window.earliestSalvo, 2);
  ASSERT_TRUE(ayla->uniquePassive.has_value());
  EXPECT_EQ(ayla->uniquePassive->resourceFilter, database.GetResource("Water"));
  ASSERT_TRUE(ayla->enlightenment.has_value());
  EXPECT_EQ(ayla->enlightenment->maxValue, 0.05);
  // A captain without an id takes its file's name.
  const CaptainDefinition* deniz = database.GetCaptain("CAP_P01");
  ASSERT_NE(deniz, nullptr);
  EXPECT_EQ(deniz->DisplayName(), "Deniz");
  EXPECT_FALSE(deniz->uniquePassive.has_value());

  const CaptainPresentationCatalog* presentation = database.CaptainPresentation();
  ASSERT_NE(presentation, nullptr);
  ASSERT_EQ(presentation->entries.size(), 2u);
  const CaptainPresentationCatalog::Entry* entry = presentation->Get("CAP_B01");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->slug, "ayla");
  EXPECT_EQ(entry->portrait, pictures["Captains/CAP_B01"]);
  // Looking up a path that was never requested gives null as well, so the comparison above would
  // also hold for a portrait that was not loaded.
  EXPECT_NE(entry->portrait, nullptr);
  EXPECT_EQ(entry->Title(false), "Öncü");
  EXPECT_EQ(entry->rarityEn, "Purple");
  EXPECT_EQ(entry->summaryTr, "Öz");
  EXPECT_EQ(entry->signatureEn, "Signature");
  EXPECT_TRUE(entry->hasRuntimeDefinition);
  EXPECT_FALSE(presentation->Get("CAP_STORY")->hasRuntimeDefinition);
  EXPECT_EQ(presentation->Get("CAP_STORY")->portrait, nullptr);

  const EquipmentVisualCatalog* equipment = database.EquipmentVisuals();
  ASSERT_NE(equipment, nullptr);
  const SetVisuals* iron = equipment->Find(EquipmentSetFamily::IronFortress);
  ASSERT_NE(iron, nullptr);
  EXPECT_EQ(iron->helmet, pictures["Equipment/iron_helmet"]);
  // Asking by slot leads to the picture that the file gives under "boots".
  EXPECT_EQ(iron->Piece(EquipmentSlot::Boots), pictures["Equipment/iron_boots"]);
  EXPECT_EQ(iron->chest, nullptr);
  EXPECT_NE(equipment->Find(EquipmentSetFamily::StormVanguard), nullptr);
  EXPECT_EQ(equipment->Hud().Get("divider"), pictures["Arsenal/divider"]);
  // The sprite without a picture keeps its entry here, whereas a decoration set drops pictures it
  // cannot load.
  EXPECT_EQ(equipment->Hud().sprites.size(), 2u);

  const ColonyHudTheme* theme = database.ColonyHudTheme();
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->BuildingName("MetalMine", true), "Metal Mine");
  EXPECT_EQ(theme->BuildingName("MetalMine", false), "Metal Madeni");
  EXPECT_EQ(theme->Get("mail"), pictures["Hud/mail"]);

  ASSERT_EQ(database.DecorationSets().size(), 2u);
  const DecorationSet& ground = *database.DecorationSets()[0];
  // The file has no name of its own; the set takes the one under which the root lists it.
  EXPECT_EQ(ground.name, "Ground");
  // The missing picture leaves no hole.
  EXPECT_EQ(ground.sprites,
            (std::vector<std::shared_ptr<const Engine::Sprite>>{pictures["Scenery/grass"], pictures["Scenery/stone"]}));
  EXPECT_TRUE(ground.layFlat);
  EXPECT_FLOAT_EQ(ground.density, 0.5f);
  // The file's 0 is raised to 0.1, while y stays at 1.2.
  EXPECT_FLOAT_EQ(ground.scaleRange.x, 0.1f);  // the authoring rule
  EXPECT_FLOAT_EQ(ground.scaleRange.y, 1.2f);
  EXPECT_EQ(ground.tint, (ColorRgba{0.5f, 0.6f, 0.7f, 1.0f}));
  EXPECT_FALSE(ground.randomFlip);
  // Read from an empty object, so the values below are the defaults of a decoration set.
  const DecorationSet& rocks = *database.DecorationSets()[1];
  EXPECT_FALSE(rocks.HasSprites());
  EXPECT_FLOAT_EQ(rocks.density, 0.35f);
  EXPECT_FLOAT_EQ(rocks.scaleRange.y, 1.3f);
  EXPECT_TRUE(rocks.randomRotation);
  EXPECT_FLOAT_EQ(rocks.maxRotationDegrees, 12.0f);
}

// The captain, catalogue, theme and decoration files are still in the folder. They are read
// because the root names them, not because they exist, and a root that leaves the names out is
// valid.
TEST_F(GameDatabaseStaticDataTest, WithoutNamesInTheRootNothingIsReadAndNothingIsReported) {
  Write("game_database.json", R"({"resources": [], "buildings": [], "units": []})");
  const GameDatabaseLoadResult result = Load();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.Database->Captains().empty());
  EXPECT_EQ(result.Database->CaptainPresentation(), nullptr);
  EXPECT_EQ(result.Database->EquipmentVisuals(), nullptr);
  EXPECT_EQ(result.Database->ColonyHudTheme(), nullptr);
  EXPECT_TRUE(result.Database->DecorationSets().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

// One damaged optional file or entry, the warning it causes and what must still be there after the
// load.
struct BadStaticCase {
  const char* name;
  const char* file;
  const char* content;  // null: delete the file
  const char* warning;  // the one warning expected
  // Gets the loaded database, to show what was dropped and what was kept.
  std::function<void(const GameDatabase&)> check;
  int warnings = 1;  // the file's bad entries in all
};

// How much is lost depends on the file. A bad value drops a whole captain or decoration set, but
// just one entry of a catalogue's or theme's list; a list that is no array, or text that is no
// JSON, drops the whole catalogue or theme.
TEST_F(GameDatabaseStaticDataTest, BadFilesAndEntriesAreSkippedWithAWarningAndTheRestLoads) {
  const BadStaticCase cases[] = {
      {"captain of the wrong type", "captains/CAP_P01.json", R"({"maxLevel": "high"})",
       "[GameDatabaseLoader] captains/CAP_P01.json: maxLevel: expected",
       [](const GameDatabase& d) {
         // The captain is gone altogether instead of loading with a default maxLevel, and the
         // other captain is not affected.
         EXPECT_EQ(d.GetCaptain("CAP_P01"), nullptr);
         EXPECT_NE(d.GetCaptain("CAP_B01"), nullptr);
       }},
      {"ability with an unknown enum name", "captains/CAP_B01.json",
       R"({"passives": [{"id": "P", "maxValue": 1, "window": {"effect": "Explode"}}]})",
       "captains/CAP_B01.json: passives[0].window.effect: 'Explode' is not a name",
       [](const GameDatabase& d) { EXPECT_EQ(d.Captains().size(), 1u); }},
      {"missing captain file", "captains/CAP_B01.json", nullptr,
       "[GameDatabaseLoader] captains/CAP_B01.json: the file is missing; it is skipped.",
       [](const GameDatabase& d) { EXPECT_NE(d.GetCaptain("CAP_P01"), nullptr); }},
      {"captain id that cannot name a file", "game_database.json",
       R"({"resources": [], "buildings": [], "units": [], "captains": ["../CAP_B01", "CAP_P01"]})",
       "[GameDatabaseLoader] game_database.json: '../CAP_B01' cannot name a data file; it is skipped.",
       [](const GameDatabase& d) { EXPECT_EQ(d.Captains().size(), 1u); }},
      {"presentation entry of the wrong type", "catalogues/Captains.json",
       R"({"entries": [{"id": "A"}, {"id": "B", "hasRuntimeDefinition": "yes"}, 5, {"id": "C"}]})",
       "catalogues/Captains.json: entries[1]: hasRuntimeDefinition: expected a boolean",
       [](const GameDatabase& d) {
         ASSERT_NE(d.CaptainPresentation(), nullptr);
         // Of the four entries, index 1 has a bad flag and index 2 is a number, so two warnings
         // are due and A and C remain. C shows that reading goes on after a bad entry.
         EXPECT_EQ(d.CaptainPresentation()->entries.size(), 2u);
         EXPECT_EQ(d.CaptainPresentation()->Get("B"), nullptr);
         EXPECT_NE(d.CaptainPresentation()->Get("C"), nullptr);
       },
       2},
      {"presentation entries that are not a list", "catalogues/Captains.json", R"({"entries": "all"})",
       "catalogues/Captains.json: entries: expected an array",
       [](const GameDatabase& d) { EXPECT_EQ(d.CaptainPresentation(), nullptr); }},
      {"unknown equipment family", "catalogues/Equipment.json",
       R"({"sets": [{"set": "Nowhere"}, {"set": "IronFortress"}], "hud": {"sprites": [{"name": 3}, {"name": "ok"}]}})",
       "catalogues/Equipment.json: sets[0]: set: 'Nowhere' is not a name",
       [](const GameDatabase& d) {
         ASSERT_NE(d.EquipmentVisuals(), nullptr);
         // The lists are filtered separately: the unknown family costs one set and the numeric
         // name one sprite, which makes the two warnings.
         EXPECT_EQ(d.EquipmentVisuals()->sets.size(), 1u);
         EXPECT_EQ(d.EquipmentVisuals()->hud.sprites.size(), 1u);
       },
       2},
      {"building title of the wrong type", "themes/ColonyHud.json",
       R"({"buildingTitles": [{"id": "MetalMine", "tr": 5}, {"id": "VoidReactor", "tr": "Reaktör", "en": "Reactor"}]})",
       "themes/ColonyHud.json: buildingTitles[0]: tr: expected a string",
       [](const GameDatabase& d) {
         ASSERT_NE(d.ColonyHudTheme(), nullptr);
         // The whole title is dropped, even though its id was valid, so the building has no name
         // in the theme.
         EXPECT_EQ(d.ColonyHudTheme()->BuildingName("MetalMine", false), std::nullopt);
         EXPECT_EQ(d.ColonyHudTheme()->BuildingName("VoidReactor", true), "Reactor");
       }},
      {"theme file that is not JSON", "themes/ColonyHud.json", "{\"icons\": [", "themes/ColonyHud.json: not valid JSON",
       [](const GameDatabase& d) { EXPECT_EQ(d.ColonyHudTheme(), nullptr); }},
      {"decoration set of the wrong type", "decorations/Rocks.json", R"({"density": "thick"})",
       "decorations/Rocks.json: density: expected",
       [](const GameDatabase& d) {
         ASSERT_EQ(d.DecorationSets().size(), 1u);
         EXPECT_EQ(d.DecorationSets()[0]->name, "Ground");
       }},
  };
  for (const BadStaticCase& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::TempDir caseFolder;
    std::filesystem::copy(folder.Path(), caseFolder.Path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path target = caseFolder.Path() / c.file;
    if (c.content == nullptr) {
      std::filesystem::remove(target);
    } else {
      std::ofstream(target, std::ios::binary) << c.content;
    }
    log.Clear();
    const GameDatabaseLoadResult result = GameDatabaseLoader::Load(caseFolder.Path());
    // Must end the test on failure, because the check below dereferences the database.
    ASSERT_TRUE(result.ok) << result.File << ": " << result.error;
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.warning;
    // A skipped list entry and a skipped file or id end in different words; together they must
    // make up the number the case expects.
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "; the entry is skipped.") + log.Count(LogLevel::Warning, "; it is skipped."),
        c.warnings);
    // The same number again for all warnings, so there is none besides those about skipping.
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    // Skipped optional data is a warning; errors are kept for ids that resolve to nothing, as in
    // the next test.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    c.check(*result.Database);
  }
}

// An unknown id does not make the captain unreadable: the captain and the ability are kept and the
// filter alone is missing. It then looks like an ability written without a filter, so the logged
// error is what tells the two apart.
TEST_F(GameDatabaseStaticDataTest, AnUnknownResourceFilterIsReportedAndLeftUnset) {
  Write("captains/CAP_P01.json", R"({"uniquePassive": {"id": "U", "resourceFilter": "Gold", "maxValue": 1}})");
  const GameDatabaseLoadResult result = Load();
  ASSERT_TRUE(result.ok) << result.error;
  const CaptainDefinition* captain = result.Database->GetCaptain("CAP_P01");
  ASSERT_NE(captain, nullptr);
  ASSERT_TRUE(captain->uniquePassive.has_value());
  EXPECT_EQ(captain->uniquePassive->resourceFilter, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "captains/CAP_P01.json: uniquePassive.resourceFilter names the resource 'Gold'"),
            1);
}

// These ids become parts of paths, so the rule has to keep them to a single plain name inside
// their folder.
TEST(GameDatabaseLoaderIdTest, OnlyPlainNamesCanNameAFile) {
  for (const char* id : {"MetalMine", "Unit_Raider", "tier-2", "A1"})
    EXPECT_TRUE(GameDatabaseLoader::IsFileId(id)) << id;
  // Refusing the dot rules out both ".." and a name with its own extension, and neither kind of
  // slash is let through. "Ü" is a letter, but not one of the ASCII letters accepted here.
  for (const char* id : {"", "..", "a/b", "a\\b", "x.json", "bad id", "Ü"})
    EXPECT_FALSE(GameDatabaseLoader::IsFileId(id)) << id;
}

}  // namespace
}  // namespace QuarnHalvane::Core
