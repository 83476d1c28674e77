/*
 * Runs the real loader on a small database written to a temporary folder and checks both the
 * resulting definitions and the log. The fixture writes three linked files before each test: the
 * root names a building and a catalogue, and the catalogue mixes good entries with deliberately
 * bad ones. One test follows the good entries field by field; the other counts the reports for the
 * bad ones, then replaces the catalogue with broken JSON and loads again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_database_loader.h"
#include "core/research_definition.h"
#include "engine/log/log.h"
#include "testing/temp_dir.h"

// The loader's reading of the research catalogue: every field, references by id resolved after
// all entries exist, and bad entries skipped without stopping the load.
namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;

// Names the other files without folder or extension: "Lab" is read from buildings/Lab.json and
// "Research" from catalogues/Research.json. Metal is the only resource, which makes the Gold used
// in the catalogue an unknown id.
constexpr const char* Root = R"({
  "resources": [{"id": "Metal", "baseCapacity": 5000}],
  "researchCenter": "Lab",
  "buildings": ["Lab"],
  "units": [],
  "researchCatalogue": "Research"
})";

constexpr const char* Lab = R"({"id": "Lab", "levels": [{"upgradeCost": []}]})";

// The order of entries matters. R2_New refers to R2_Later, which comes last, so its references
// resolve only if that happens after all entries exist. The broken entry and the one without an id
// sit at positions 2 and 3, the numbers the expected warnings quote. R2_Nowhere exists nowhere,
// and R2_Later names itself as its predecessor.
constexpr const char* Catalogue = R"({"research": [
  {"id": "Old", "levels": [{"value": 0.1}, {"value": 0.1}]},
  {"id": "R2_New", "displayName": "Yeni", "description": "Açıklama", "branch": "Logistics", "tier": 3,
   "catalogueVersion": 2, "requiredResearchCenterLevel": 0, "previousDefinition": "Old",
   "prerequisites": [{"research": "R2_Later", "requiredLevel": 2}, {"research": "R2_Nowhere"}],
   "gateGroups": [{"minimum": 2, "options": [{"research": "Old"}, {"research": "R2_Later", "requiredLevel": 4}]}],
   "enabledInCurrentPhase": false, "unavailableReason": "Henüz değil.", "omitFromTree": true, "milestone": true,
   "requiredBuildingId": "Lab", "requiredBuildingLevel": 21,
   "levels": [
     {"cost": [{"resource": "Metal", "amount": 600}, {"resource": "Gold", "amount": 5}], "durationSeconds": 90,
      "target": "FleetTonnage", "value": 0.02, "isMultiplicative": false, "resourceFilter": "Metal",
      "scope": {"unitFamily": "Ship", "shipClass": "Raider"}, "requiredResearchCenterLevel": 4, "mightValue": 60,
      "gateGroups": [{"options": [{"research": "Old", "requiredLevel": 1}]}], "effectName": "Tonnage",
      "specialCurrency": "DKK Nişanı", "specialCost": 15, "economicHours": 0.5},
     {}
   ]},
  {"id": "R2_Broken", "tier": "high"},
  {"displayName": "Adsız"},
  {"id": "R2_Later", "previousDefinition": "R2_Later", "levels": [{"target": "ResearchSpeed"}]}
]})";

// Each test gets a fresh fixture, hence its own folder and log capture, so overwriting a file in
// one cannot affect the other.
class ResearchCatalogueLoaderTest : public ::testing::Test {
 protected:
  ResearchCatalogueLoaderTest() {
    // The bad entries cause warnings and errors on purpose; echoing them would clutter the test
    // output.
    Engine::Log::SetEchoToStderr(false);
    Write("game_database.json", Root);
    Write("buildings/Lab.json", Lab);
    Write("catalogues/Research.json", Catalogue);
  }

  void Write(const std::string& file, const std::string& text) {
    const std::filesystem::path path = folder.Path() / file;
    // An output stream does not create missing folders, so without this the file would silently
    // not be written.
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the text is on disk before the loader reads it. Writing to an existing file
    // replaces its content.
    std::ofstream(path, std::ios::binary) << text;
  }

  Testing::TempDir folder;
  Engine::LogCapture log;
};

TEST_F(ResearchCatalogueLoaderTest, ReadsEveryFieldAndResolvesReferencesOnceAllEntriesExist) {
  const GameDatabaseLoadResult result = GameDatabaseLoader::Load(folder.Path());
  ASSERT_TRUE(result.ok) << result.error;
  const GameDatabase& database = *result.Database;
  // Five entries are written; the one with the bad tier and the one without an id drop out.
  ASSERT_EQ(database.Research().size(), 3u);
  const ResearchDefinition* old = database.GetResearch("Old");
  const ResearchDefinition* later = database.GetResearch("R2_Later");
  const ResearchDefinition* current = database.GetResearch("R2_New");
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->DisplayName(), "Yeni");
  EXPECT_EQ(current->description, "Açıklama");
  EXPECT_EQ(current->branch, ResearchBranch::Logistics);
  EXPECT_EQ(current->tier, 3);
  EXPECT_EQ(current->catalogueVersion, 2);
  // The catalogue says 0, and the loader raises it to 1.
  EXPECT_EQ(current->requiredResearchCenterLevel, 1);
  EXPECT_EQ(current->previousDefinition, old);
  ASSERT_EQ(current->prerequisites.size(), 2u);
  // Comparing pointers shows that the reference leads to the database's own definition and not to
  // a copy.
  EXPECT_EQ(current->prerequisites[0].research, later);
  EXPECT_EQ(current->prerequisites[0].RequiredLevel(), 2);
  // An unknown reference keeps its place in the list as an invalid one, which is why the size is 2
  // and not 1.
  EXPECT_FALSE(current->prerequisites[1].IsValid());
  ASSERT_EQ(current->gateGroups.size(), 1u);
  EXPECT_EQ(current->gateGroups[0].Minimum(), 2);
  EXPECT_EQ(current->gateGroups[0].options[1].research, later);
  EXPECT_FALSE(current->enabledInCurrentPhase);
  EXPECT_EQ(current->unavailableReason, "Henüz değil.");
  EXPECT_TRUE(current->omitFromTree);
  EXPECT_TRUE(current->milestone);
  EXPECT_EQ(current->requiredBuildingId, "Lab");
  EXPECT_EQ(current->requiredBuildingLevel, 21);

  ASSERT_EQ(current->MaxLevel(), 2);
  const ResearchLevelData& first = current->levels[0];
  ASSERT_EQ(first.cost.size(), 2u);
  EXPECT_EQ(first.cost[0].resource, database.GetResource("Metal"));
  EXPECT_EQ(first.cost[0].amount, 600);
  // The unknown resource Gold is treated the same way: the cost entry stays, but is not valid.
  EXPECT_FALSE(first.cost[1].IsValid());
  EXPECT_EQ(first.durationSeconds, 90);
  EXPECT_EQ(first.target, ModifierTarget::FleetTonnage);
  EXPECT_FLOAT_EQ(first.value, 0.02f);
  EXPECT_FALSE(first.isMultiplicative);
  EXPECT_EQ(first.resourceFilter, database.GetResource("Metal"));
  EXPECT_EQ(first.scope.shipClass, ShipClass::Raider);
  EXPECT_EQ(first.requiredResearchCenterLevel, 4);
  EXPECT_EQ(first.mightValue, 60);
  ASSERT_EQ(first.gateGroups.size(), 1u);
  EXPECT_EQ(first.gateGroups[0].options[0].research, old);
  EXPECT_EQ(first.EffectName, "Tonnage");
  EXPECT_EQ(first.specialCurrency, "DKK Nişanı");
  EXPECT_EQ(first.specialCost, 15);
  EXPECT_DOUBLE_EQ(first.economicHours, 0.5);
  // A level without its own shown name shows its target's; defaults stand for what is left out.
  const ResearchLevelData& second = current->levels[1];
  EXPECT_EQ(second.EffectName, "ResourceProduction");
  EXPECT_EQ(second.durationSeconds, 60);
  EXPECT_TRUE(second.isMultiplicative);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->levels[0].EffectName, "ResearchSpeed");
  // A definition cannot replace itself.
  EXPECT_EQ(later->previousDefinition, nullptr);
}

TEST_F(ResearchCatalogueLoaderTest, BadEntriesAndUnknownReferencesAreReportedAndTheRestLoads) {
  const GameDatabaseLoadResult result = GameDatabaseLoader::Load(folder.Path());
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.Database->GetResearch("R2_Broken"), nullptr);
  // The warning names the file, the entry's position and the field, so an author can find the
  // mistake.
  EXPECT_EQ(log.Count(LogLevel::Warning, "catalogues/Research.json: research[2]: tier: expected"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "research[3] has no id; the entry is skipped."), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "names the research 'R2_Nowhere'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "names the resource 'Gold'"), 1);
  // The self-reference is logged as an error, yet R2_Later itself still loads, only without a
  // predecessor.
  EXPECT_EQ(log.Count(LogLevel::Error, "previousDefinition names the research 'R2_Later'"), 1);

  // An array cut off before its end makes the whole file unreadable, so no entry can be saved this
  // time. The load still succeeds, with an empty research list and one warning.
  Write("catalogues/Research.json", "[1, 2");
  const GameDatabaseLoadResult broken = GameDatabaseLoader::Load(folder.Path());
  ASSERT_TRUE(broken.ok);
  EXPECT_TRUE(broken.Database->Research().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "catalogues/Research.json: not valid JSON"), 1);
}

}  // namespace
}  // namespace QuarnHalvane::Core
