#include "core/game_database_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/log/log.h"
#include "testing/temp_dir.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;

constexpr const char* ValidRoot = R"({
  "resources": [
    {"id": "Metal", "displayName": "Metal", "sortOrder": 1, "baseCapacity": 5000},
    {"id": "Water", "displayName": "Su", "sortOrder": 0, "isStorable": false, "baseCapacity": -3,
     "tintColor": {"r": 0.2, "g": 0.4, "b": 1, "a": 0.5}}
  ],
  "populationResource": "Water",
  "startingResources": [{"resource": "Metal", "amount": 300}, {"resource": "Water", "amount": 40.5}],
  "commandCenter": "Core",
  "researchCenter": "",
  "buildings": ["Core", "Mine"],
  "units": ["Unit_Warship"]
})";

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

class GameDatabaseLoaderTest : public ::testing::Test {
 protected:
  GameDatabaseLoaderTest() {
    Engine::Log::SetEchoToStderr(false);
    Write("game_database.json", ValidRoot);
    Write("buildings/Core.json", CoreBuilding);
    Write("buildings/Mine.json", MineBuilding);
    Write("units/Unit_Warship.json", WarshipUnit);
  }

  void Write(const std::string& file, const std::string& text) {
    const std::filesystem::path path = folder.Path() / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  GameDatabaseLoadResult Load() { return GameDatabaseLoader::Load(folder.Path()); }

  Testing::TempDir folder;
  Engine::LogCapture log;
};

TEST_F(GameDatabaseLoaderTest, ReadsEveryFieldAndResolvesReferencesToTheLoadedDefinitions) {
  const GameDatabaseLoadResult result = Load();
  ASSERT_TRUE(result.Success) << result.File << ": " << result.Reason;
  ASSERT_NE(result.Database, nullptr);
  const GameDatabase& database = *result.Database;
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);

  const ResourceDefinition* metal = database.GetResource("Metal");
  const ResourceDefinition* water = database.GetResource("Water");
  ASSERT_NE(metal, nullptr);
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(database.Resources(), (std::vector<const ResourceDefinition*>{water, metal}));
  EXPECT_EQ(metal->baseCapacity, 5000);
  EXPECT_TRUE(metal->isStorable);
  EXPECT_FALSE(water->isStorable);
  EXPECT_EQ(water->baseCapacity, 0.0);
  EXPECT_EQ(water->tintColor, (ColorRgba{0.2f, 0.4f, 1.0f, 0.5f}));
  EXPECT_EQ(water->DisplayName(), "Su");
  EXPECT_EQ(database.PopulationResource(), water);
  ASSERT_EQ(database.StartingResources().size(), 2u);
  EXPECT_EQ(database.StartingResources()[1].resource, water);
  EXPECT_EQ(database.StartingResources()[1].amount, 40.5);

  const BuildingDefinition* core = database.GetBuilding("Core");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(database.CommandCenter(), core);
  EXPECT_EQ(database.ResearchCenter(), nullptr);
  EXPECT_EQ(core->category, BuildingCategory::Central);
  EXPECT_EQ(core->slotType, BuildingSlotType::Central);
  EXPECT_EQ(core->Footprint(), (GridCell{1, 3}));
  EXPECT_EQ(core->fixedSlots, (std::vector<GridCell>{{11, 11}}));
  EXPECT_EQ(core->GetMaxInstances(5), 2);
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
  EXPECT_EQ(mine->unlockCommandCenterLevel, 1);
  EXPECT_EQ(mine->baseMaxInstances, 1);
  EXPECT_EQ(mine->category, BuildingCategory::Resource);
  EXPECT_EQ(mine->SubUnitLabel(), "Alan");
  EXPECT_EQ(mine->GetMaxSubUnits(1), 3);
  ASSERT_EQ(mine->prerequisites.size(), 1u);
  EXPECT_EQ(mine->prerequisites[0].building, core);
  EXPECT_EQ(mine->prerequisites[0].RequiredLevel(), 2);
  ASSERT_NE(mine->GetSubUnitLevel(1), nullptr);
  EXPECT_EQ(mine->GetSubUnitLevel(1)->constructionTimeSeconds, 30);
  EXPECT_EQ(mine->GetSubUnitLevel(1)->productionPerHour[0].resource, metal);
  EXPECT_EQ(mine->GetSubUnitLevel(1)->upgradeCost[0].resource, water);
  EXPECT_FLOAT_EQ(mine->GetSubUnitLevel(1)->energyConsumption, 12.0f);
  EXPECT_TRUE(mine->GetLevel(1)->HasOverdrive());
  EXPECT_FLOAT_EQ(mine->GetLevel(1)->SubUnitMultiplier(), 1.25f);
  EXPECT_EQ(mine->GetLevel(1)->overdriveActivationCost[0].resource, metal);
  EXPECT_TRUE(mine->GetLevel(1)->energyFuelPerHour.empty());

  const UnitDefinition* warship = database.GetUnit("Unit_Warship");
  ASSERT_NE(warship, nullptr);
  EXPECT_EQ(database.ReferenceWarship(), warship);
  EXPECT_EQ(warship->tonnage, 2.0);
  EXPECT_EQ(warship->attackIntervalSeconds, 2.0);
  ASSERT_EQ(warship->TierCount(), 2);
  EXPECT_EQ(warship->GetTier(1)->cost[0].resource, metal);
  EXPECT_FALSE(warship->GetTier(2)->HasCanonicalCost());
  EXPECT_EQ(warship->GetTier(2)->RequiredProducerLevel(), 4);
  EXPECT_EQ(warship->HighestTierAt(4), 1);
}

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
  ASSERT_TRUE(result.Success) << result.Reason;
  const GameDatabase& database = *result.Database;
  EXPECT_EQ(database.PopulationResource(), nullptr);
  EXPECT_EQ(database.CommandCenter(), nullptr);
  ASSERT_EQ(database.StartingResources().size(), 1u);
  EXPECT_FALSE(database.StartingResources()[0].IsValid());
  // The mine's prerequisite names "Core", which this set does not load; its Water costs are unknown too.
  const BuildingDefinition* mine = database.GetBuilding("Mine");
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->prerequisites.size(), 1u);
  EXPECT_FALSE(mine->prerequisites[0].IsValid());
  ASSERT_EQ(mine->GetSubUnitLevel(1)->upgradeCost.size(), 1u);
  EXPECT_FALSE(mine->GetSubUnitLevel(1)->upgradeCost[0].IsValid());
  EXPECT_EQ(mine->GetSubUnitLevel(1)->upgradeCost[0].amount, 8);
  EXPECT_TRUE(mine->GetSubUnitLevel(1)->productionPerHour[0].IsValid());

  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[GameDatabaseLoader] buildings/Mine.json: prerequisites[0] names the building 'Core', which "
                      "is not in the game data; it is left unset."),
            1);
  EXPECT_EQ(log.Count(LogLevel::Error, "game_database.json: populationResource names the resource 'Water'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "game_database.json: commandCenter names the building 'Nowhere'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "game_database.json: startingResources[0] names the resource 'Gold'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "buildings/Mine.json: subUnitLevels[0].upgradeCost[0] names the resource"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST_F(GameDatabaseLoaderTest, NullEntriesAreKeptForTheDatabaseToReport) {
  Write("game_database.json", R"({"resources": [null, {"id": "Metal"}], "buildings": [], "units": []})");
  const GameDatabaseLoadResult result = Load();
  ASSERT_TRUE(result.Success) << result.Reason;
  EXPECT_EQ(result.Database->Resources().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[GameDatabase] Null resource entry at index 0."), 1);
}

struct MalformedCase {
  const char* name;
  const char* file;     // written over the valid set; empty removes `failing`
  const char* content;  // null: delete the file
  const char* failing;
  const char* reason;
};

TEST_F(GameDatabaseLoaderTest, MalformedFilesFailTheLoadWithFileAndReason) {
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
      {"prerequisite of the wrong type", "buildings/Mine.json", R"({"prerequisites": ["Core"]})",
       "buildings/Mine.json", "prerequisites[0]: expected an object"},
      {"unit not JSON", "units/Unit_Warship.json", "{\"tiers\": [", "units/Unit_Warship.json", "not valid JSON"},
      {"tier level out of range", "units/Unit_Warship.json", R"({"tiers": [{"requiredCommandCenterLevel": 3000000000}]})",
       "units/Unit_Warship.json", "tiers[0].requiredCommandCenterLevel"},
  };
  for (const MalformedCase& c : cases) {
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
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.Database, nullptr);
    EXPECT_EQ(result.File, c.failing);
    EXPECT_NE(result.Reason.find(c.reason), std::string::npos) << result.Reason;
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("[GameDatabaseLoader] Could not load the game data: ") + c.failing),
              1);
  }
}

TEST(GameDatabaseLoaderIdTest, OnlyPlainNamesCanNameAFile) {
  for (const char* id : {"MetalMine", "Unit_Raider", "tier-2", "A1"}) EXPECT_TRUE(GameDatabaseLoader::IsFileId(id)) << id;
  for (const char* id : {"", "..", "a/b", "a\\b", "x.json", "bad id", "Ü"})
    EXPECT_FALSE(GameDatabaseLoader::IsFileId(id)) << id;
}

}  // namespace
}  // namespace QuarnHalvane::Core
