/*
 * Checks the shipped research definitions for consistency, both among themselves and against a
 * JSON table of English texts. ReadEnglishTables loads that table through the JsonFields
 * overloads, and the ResearchCatalogueTest fixture fetches the shipped database before each test.
 * One test matches ids, one walks the definitions for tier, cost and prerequisite rules, one ties
 * disabled entries to the table's notes, and the last pins the four mine researches and R2_T10.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/modifiers/modifier_target.h"
#include "core/research_definition.h"
#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "testing/shipped_game_data.h"

// The research catalogue as shipped, against the English research table of the screens.
namespace QuarnHalvane::Core {
namespace {

struct EnglishRow {
  std::string id;
  std::string title;
};

// The tests look up tr, because the catalogue's own texts are Turkish; en is read with it but not
// compared.
struct EnglishText {
  std::string tr;
  std::string en;
};

struct EnglishTables {
  std::vector<EnglishRow> ResearchEnglish208;
  std::vector<EnglishText> ResearchUiEnglish208;
};

// The unnamed Tag argument is not read; it only selects this overload. The field table is built on
// the first call and the same object is returned afterwards.
const Engine::Json::RecordFields<EnglishRow>& JsonFields(Engine::Json::Tag<EnglishRow>) {
  static const auto fields =
      Engine::Json::RecordFields<EnglishRow>().Field("id", &EnglishRow::id).Field("title", &EnglishRow::title);
  return fields;
}

const Engine::Json::RecordFields<EnglishText>& JsonFields(Engine::Json::Tag<EnglishText>) {
  static const auto fields =
      Engine::Json::RecordFields<EnglishText>().Field("tr", &EnglishText::tr).Field("en", &EnglishText::en);
  return fields;
}

const Engine::Json::RecordFields<EnglishTables>& JsonFields(Engine::Json::Tag<EnglishTables>) {
  static const auto fields = Engine::Json::RecordFields<EnglishTables>()
                                 .Field("ResearchEnglish208", &EnglishTables::ResearchEnglish208)
                                 .Field("ResearchUiEnglish208", &EnglishTables::ResearchUiEnglish208);
  return fields;
}

// Returns empty tables when the file cannot be read or parsed. EXPECT is used with explicit
// branches because ASSERT macros return without a value and so only compile in void functions.
EnglishTables ReadEnglishTables() {
  EnglishTables tables;
  const Engine::FileReadResult text =
      Engine::Assets::ReadInside(Engine::Assets::BuildRoot(), "research_english_208.json");
  EXPECT_TRUE(text.ok) << text.error;
  if (!text.ok) return tables;
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text.bytes);
  EXPECT_TRUE(parsed.ok);
  if (parsed.ok) {
    EXPECT_TRUE(Engine::Json::FromJson(parsed.Value, tables));
  }
  return tables;
}

// The tier lists of the research tree, in branch order.
constexpr std::array<int32_t, 7> TiersPerBranch{6, 6, 6, 5, 6, 7, 7};

// Effect names the research screens know how to show, beyond the modifier targets' names.
const std::set<std::string>& ScreenEffectNames() {
  // Names are compared whole and with case, so a differently spelled effect passes only if it
  // equals the name of the level's target.
  static const std::set<std::string> names{
      "RallyDamage",         "GridStabilization",
      "StorageCapacity",     "ResourceProtection",
      "UnitCargo",           "ProductionEnergySaving",
      "RobotHealth",         "UnitHealth",
      "EnergyOutput",        "DistancePenaltySaving",
      "BuildingCostSaving",  "RallyTravelSpeed",
      "ResourceGathering",   "FusionFuelSaving",
      "FourthResourceUnit",  "UnitDefense",
      "UnitAttack",          "ResourceProduction",
      "GatherTravelSpeed",   "PopulationCapacity",
      "PopulationGrowth",    "FleetTonnage",
      "ResearchSpeed",       "ReturnSpeed",
      "UnitSpeed",           "WasteHeatSaving",
      "AttackSpeed",         "RepairSpeed",
      "ProductionBuffer",    "ConstructionSpeed",
      "FormationEfficiency", "GatherCargo",
      "SalvageCargo",        "SalvageTravelSpeed",
      "MoraleLossSaving",    "T10Progress",
      "LoadBalance",         "ColonyModuleSlots",
      "ColonyShipmentSlots", "ColonyCapacity",
      "ExtraEntry",          "TokenReserve",
      "SignalAccess",        "AnomalyRarity",
      "AdvancedAnomaly",     "XenotechIntegration",
      "CentralSignal",       "AdvancedRewards",
      "SuperiorRewards",     "Pioneer",
  };
  return names;
}

bool IsKnownEffect(const ResearchLevelData& level) {
  if (ScreenEffectNames().contains(level.EffectName)) return true;
  // A level without a shown name of its own shows its target's.
  return level.EffectName == ModifierTargetName(level.target);
}

class ResearchCatalogueTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can dereference database
  // without a check of their own.
  void SetUp() override {
    database = Testing::ShippedDatabase();
    ASSERT_NE(database, nullptr);
  }
  // Held for the whole test, since the loops work with raw definition pointers taken from it.
  std::shared_ptr<const GameDatabase> database;
};

TEST_F(ResearchCatalogueTest, IdsMatchTheEnglishTableOneToOne) {
  const EnglishTables tables = ReadEnglishTables();
  // A multiset keeps repeated ids and ignores the order of the rows, so the comparison is by id
  // and by how often it occurs.
  std::multiset<std::string> english;
  for (const EnglishRow& row : tables.ResearchEnglish208) english.insert(row.id);
  std::multiset<std::string> catalogue;
  for (const ResearchDefinition* research : database->Research()) {
    ASSERT_NE(research, nullptr);
    catalogue.insert(research->id);
  }
  EXPECT_EQ(catalogue, english);
  // Needed besides the comparison above: an id listed twice in both places gives equal multisets,
  // but the set then holds one entry against two and this line fails.
  EXPECT_EQ(std::set<std::string>(catalogue.begin(), catalogue.end()).size(), catalogue.size()) << "duplicate ids";
}

TEST_F(ResearchCatalogueTest, EveryResearchIsCurrentWithKnownTiersAndEffects) {
  for (const ResearchDefinition* research : database->Research()) {
    // Adds the id to the failure messages inside this loop pass, as most of the checks below do
    // not name the research.
    SCOPED_TRACE(research->id);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // "R2_T10" gives 0, while "XR2_T10" gives npos.
    EXPECT_EQ(research->id.rfind("R2_", 0), 0u);
    EXPECT_EQ(research->catalogueVersion, ResearchDefinition::CurrentCatalogueVersion);
    EXPECT_FALSE(research->displayName.empty());
    EXPECT_FALSE(research->description.empty());
    // A negative branch value turns into a huge size_t, so the single upper bound below rejects
    // both ends before the value is used as an index.
    const auto branch = static_cast<size_t>(research->branch);
    ASSERT_LT(branch, TiersPerBranch.size());
    EXPECT_GE(research->tier, 1);
    // Logistics is branch 3, whose entry is 5, so a tier of 6 there fails while the same tier in
    // Economy passes.
    EXPECT_LE(research->tier, TiersPerBranch[branch]);
    ASSERT_GE(research->MaxLevel(), 1);
    for (const ResearchLevelData& level : research->levels) {
      EXPECT_TRUE(IsKnownEffect(level)) << level.EffectName;
      EXPECT_GT(level.durationSeconds, 0);
      EXPECT_GE(level.mightValue, 0);
      ASSERT_FALSE(level.cost.empty());
      for (const ResourceAmount& line : level.cost) {
        EXPECT_TRUE(line.IsValid());
        EXPECT_GT(line.amount, 0);
      }
      // Every requirement can be met by the Research Centre the game ships.
      const int32_t centre = std::max(research->requiredResearchCenterLevel, level.requiredResearchCenterLevel);
      // Fatal, because the next line dereferences the building.
      ASSERT_NE(database->ResearchCenter(), nullptr);
      // centre is the higher of the two requirements, not their sum: 3 on the research and 5 on
      // the level ask for a centre of level 5.
      EXPECT_LE(centre, database->ResearchCenter()->MaxLevel());
      // Special costs belong to the Committee branch and its one currency; levels with a cost of 0
      // or less are not checked for a currency name.
      if (level.specialCost > 0) {
        EXPECT_EQ(research->branch, ResearchBranch::Committee);
        EXPECT_EQ(level.specialCurrency, "DKK Nişanı");
      }
    }
    // Requiring a strictly lower tier in the same branch also rules out cycles: following
    // prerequisites lowers the tier at each step, so the chain must end.
    for (const ResearchPrerequisite& prerequisite : research->prerequisites) {
      ASSERT_TRUE(prerequisite.IsValid());
      EXPECT_LE(prerequisite.RequiredLevel(), prerequisite.research->MaxLevel());
      EXPECT_EQ(prerequisite.research->branch, research->branch);
      EXPECT_LT(prerequisite.research->tier, research->tier);
    }
    for (const ResearchGateGroup& group : research->gateGroups) {
      // Minimum() never returns less than 1, so a group without options fails here as 1 against 0,
      // as does one that asks for more options than it lists.
      EXPECT_LE(group.Minimum(), static_cast<int32_t>(group.options.size()));
      for (const ResearchPrerequisite& option : group.options) EXPECT_TRUE(option.IsValid());
    }
    if (!research->requiredBuildingId.empty()) {
      const BuildingDefinition* building = database->GetBuilding(research->requiredBuildingId);
      ASSERT_NE(building, nullptr);
      EXPECT_LE(research->requiredBuildingLevel, building->MaxLevel());
    }
  }
}

TEST_F(ResearchCatalogueTest, DisabledResearchGiveADesignNoteOfTheEnglishTable) {
  const EnglishTables tables = ReadEnglishTables();
  std::set<std::string> notes;
  // Keyed by the Turkish text, which is the language unavailableReason is written in.
  for (const EnglishText& text : tables.ResearchUiEnglish208) notes.insert(text.tr);
  int32_t disabled = 0;
  for (const ResearchDefinition* research : database->Research()) {
    if (research->enabledInCurrentPhase) {
      // The reason and the flag go together: an enabled research must carry no reason, and a
      // disabled one must carry a note found in the table, character for character.
      EXPECT_TRUE(research->unavailableReason.empty()) << research->id;
      continue;
    }
    ++disabled;
    EXPECT_TRUE(notes.contains(research->unavailableReason)) << research->id << ": " << research->unavailableReason;
  }
  // Without at least one disabled research the lookup above would never run and the test would
  // pass without checking anything.
  EXPECT_GT(disabled, 0);
  const ResearchDefinition* dispatch = database->GetResearch("R2_Dispatch");
  ASSERT_NE(dispatch, nullptr);
  EXPECT_FALSE(dispatch->enabledInCurrentPhase);
  EXPECT_TRUE(dispatch->omitFromTree);
}

// The fourth production site of each mine comes from research that needs the mine built high.
TEST_F(ResearchCatalogueTest, ExtractionResearchGrantTheFourthSiteOfTheirMine) {
  const std::map<std::string, std::string> mines{{"R2_MetalExtraction", "MetalMine"},
                                                 {"R2_WaterExtraction", "WaterFacility"},
                                                 {"R2_IonexExtraction", "IonexExtractor"},
                                                 {"R2_CrystalExtraction", "CrystalMine"}};
  for (const auto& [id, mine] : mines) {
    const ResearchDefinition* research = database->GetResearch(id);
    ASSERT_NE(research, nullptr) << id;
    EXPECT_EQ(research->requiredBuildingId, mine);
    EXPECT_GT(research->requiredBuildingLevel, 0);
    // Fatal, because the lines below read levels[0], which needs at least one level.
    ASSERT_EQ(research->MaxLevel(), 1);
    EXPECT_EQ(research->levels[0].target, ModifierTarget::FourthResourceUnit);
    // A null filter would mean the bonus applies to all resources, so each extraction research has
    // to name one.
    ASSERT_NE(research->levels[0].resourceFilter, nullptr);
    // No shipped mine has areas for a fourth to join.
    EXPECT_FALSE(database->GetBuilding(mine)->usesSubUnits);
    // Tied to the check on usesSubUnits above: once a mine gets areas, that expectation, this one
    // and the reason text have to change together.
    EXPECT_FALSE(research->enabledInCurrentPhase);
    EXPECT_EQ(research->unavailableReason,
              "Kaynak yapıları seviyeleriyle üretir; dördüncü alanın ekleneceği alanlı bir yapı yok.");
  }
  const ResearchDefinition* t10 = database->GetResearch("R2_T10");
  ASSERT_NE(t10, nullptr);
  EXPECT_EQ(t10->MaxLevel(), 10);
}

}  // namespace
}  // namespace QuarnHalvane::Core
