/*
 * Checks how the game database turns authored definitions into lookups, and how resources and
 * resource amounts behave on their own. Most tests share a fixture that pairs a fresh database
 * with a log capture: entries go in through the Add methods, a lookup or EnsureBuilt triggers the
 * build, and the returned pointers and captured messages are then compared. Resource and building
 * problems are reported during that build, so a test has to trigger it before it counts messages.
 * The last three tests need no database and work on plain values.
 */
#include "core/game_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "engine/log/log.h"
#include "engine/text/culture.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;

// Returns an owning pointer because the database takes over each entry. Tests keep the raw pointer
// that AddResource hands back and compare identities with it, which tells apart entries sharing an
// id.
std::unique_ptr<ResourceDefinition> Resource(std::string id, int32_t sortOrder = 0) {
  auto resource = std::make_unique<ResourceDefinition>();
  resource->id = std::move(id);
  resource->sortOrder = sortOrder;
  return resource;
}

std::unique_ptr<BuildingDefinition> Building(std::string id) {
  auto building = std::make_unique<BuildingDefinition>();
  building->id = std::move(id);
  return building;
}

std::unique_ptr<UnitDefinition> Unit(std::string id, UnitFamily family, ShipClass shipClass) {
  auto unit = std::make_unique<UnitDefinition>();
  unit->id = std::move(id);
  unit->unitFamily = family;
  unit->shipClass = shipClass;
  return unit;
}

class GameDatabaseTest : public ::testing::Test {
 protected:
  // The tests provoke errors on purpose, so echoing is turned off to keep them out of the test
  // output; they are still captured in the log member.
  GameDatabaseTest() { Engine::Log::SetEchoToStderr(false); }

  // Copies every captured entry above or below Info level, in capture order. A test can thus
  // demand exactly one problem, or none, without informational messages getting in the way.
  std::vector<Engine::LogEntry> Problems() const {
    std::vector<Engine::LogEntry> problems;
    for (const auto& entry : log.Entries())
      if (entry.level != LogLevel::Info) problems.push_back(entry);
    return problems;
  }

  GameDatabase database;
  Engine::LogCapture log;
};

TEST_F(GameDatabaseTest, DuplicateResourceIdsKeepTheFirstAndReportEachExtraEntry) {
  const ResourceDefinition* first = database.AddResource(Resource("Metal"));
  database.AddResource(Resource("Metal"));
  database.AddResource(Resource("Metal"));
  // This first lookup triggers the build that reports the duplicates. Three entries with one id
  // give two errors, one for each entry after the first, and the Resources call below adds no
  // further report.
  EXPECT_EQ(database.GetResource("Metal"), first);
  EXPECT_EQ(database.Resources().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "[GameDatabase] Duplicate resource id 'Metal'."), 2);
}

// One row of the bad entry table. The fill function must add exactly one faulty entry, since the
// test expects a single problem whose level and full text match.
struct BadEntryCase {
  const char* name;
  std::function<void(GameDatabase&)> fill;
  LogLevel level;
  const char* message;
};

TEST_F(GameDatabaseTest, BadEntriesAreReportedAndLeftOutOfTheLookups) {
  const BadEntryCase cases[] = {
      {"null resource",
       [](GameDatabase& db) {
         db.AddResource(Resource("Metal"));
         // The valid entry before it puts the null at position 1, so the message must carry the
         // real index and not a constant 0.
         db.AddResource(nullptr);
       },
       LogLevel::Warning, "[GameDatabase] Null resource entry at index 1."},
      {"resource without id", [](GameDatabase& db) { db.AddResource(Resource("")); }, LogLevel::Error,
       "[GameDatabase] Resource at index 0 has no id and cannot be looked up."},
      {"duplicate resource",
       [](GameDatabase& db) {
         db.AddResource(Resource("Water"));
         db.AddResource(Resource("Water"));
       },
       LogLevel::Error, "[GameDatabase] Duplicate resource id 'Water'."},
      {"null building", [](GameDatabase& db) { db.AddBuilding(nullptr); }, LogLevel::Warning,
       "[GameDatabase] Null building entry at index 0."},
      {"building without id",
       [](GameDatabase& db) {
         db.AddBuilding(Building("MetalMine"));
         db.AddBuilding(Building(""));
       },
       LogLevel::Error, "[GameDatabase] Building at index 1 has no id and cannot be looked up."},
      {"duplicate building",
       [](GameDatabase& db) {
         db.AddBuilding(Building("MetalMine"));
         db.AddBuilding(Building("MetalMine"));
       },
       LogLevel::Error, "[GameDatabase] Duplicate building id 'MetalMine'."},
  };
  for (const BadEntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new database for each case restarts the indexes at 0 and keeps ids from one case from
    // counting as duplicates in the next.
    GameDatabase db;
    c.fill(db);
    // Clearing after the fill drops the previous case's messages and anything logged while adding,
    // so what remains comes from EnsureBuilt alone.
    log.Clear();
    db.EnsureBuilt();
    const auto problems = Problems();
    // Must be an ASSERT, because the lines below read problems[0]. A failure ends the whole test,
    // leaving the later cases unrun.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].level, c.level);
    EXPECT_EQ(problems[0].message, c.message);
  }
}

// Buildings returns the array as authored, with the null and the duplicate still at their
// positions, while GetBuilding resolves to the first match. Resources differs: it lists only the
// usable entries.
TEST_F(GameDatabaseTest, SkippedEntriesStayInTheAuthoredArrays) {
  const BuildingDefinition* mine = database.AddBuilding(Building("MetalMine"));
  database.AddBuilding(nullptr);
  const BuildingDefinition* twin = database.AddBuilding(Building("MetalMine"));
  ASSERT_EQ(database.Buildings().size(), 3u);
  EXPECT_EQ(database.Buildings()[1], nullptr);
  EXPECT_EQ(database.Buildings()[2], twin);
  EXPECT_EQ(database.GetBuilding("MetalMine"), mine);
}

TEST_F(GameDatabaseTest, ResourcesAreOrderedBySortOrderWithoutBadEntries) {
  database.AddResource(Resource("Ionex", 3));
  database.AddResource(nullptr);
  database.AddResource(Resource("Metal", 1));
  // With sort order 0 this entry would come first if it were kept, so its absence from the result
  // shows that entries without an id are dropped and not merely moved.
  database.AddResource(Resource("", 0));
  database.AddResource(Resource("Water", 2));
  std::vector<std::string> ids;
  for (const ResourceDefinition* resource : database.Resources()) ids.push_back(resource->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"Metal", "Water", "Ionex"}));
}

TEST_F(GameDatabaseTest, LookupsAnswerNoneForEmptyAndUnknownIds) {
  database.AddResource(Resource("Metal"));
  database.AddBuilding(Building("MetalMine"));
  // Starts out non-null so that the failed lookup below proves the out parameter is reset to null,
  // not left at its old value.
  const ResourceDefinition* resource = database.Resources()[0];
  EXPECT_FALSE(database.TryGetResource("", resource));
  EXPECT_EQ(resource, nullptr);
  // Ids are matched case-sensitively.
  EXPECT_FALSE(database.TryGetResource("metal", resource));
  EXPECT_TRUE(database.TryGetResource("Metal", resource));
  EXPECT_EQ(resource->id, "Metal");

  const BuildingDefinition* building = nullptr;
  EXPECT_FALSE(database.TryGetBuilding("", building));
  EXPECT_FALSE(database.TryGetBuilding("Nope", building));
  EXPECT_EQ(database.GetBuilding("Nope"), nullptr);
  EXPECT_TRUE(database.TryGetBuilding("MetalMine", building));
  EXPECT_EQ(building, database.GetBuilding("MetalMine"));
}

TEST_F(GameDatabaseTest, LookupsAreBuiltOnceAndRebuiltAfterInvalidate) {
  database.AddResource(Resource("Metal"));
  database.AddResource(Resource("Metal"));
  database.GetResource("Metal");
  database.Resources();
  database.EnsureBuilt();
  // Three calls that each need the lookups produce one error, so the duplicate was reported by a
  // single build.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);

  // Dropped when the data is unloaded: the next lookup rebuilds and reports again.
  database.Invalidate();
  EXPECT_NE(database.GetResource("Metal"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);

  // An entry added after a lookup is found by the next one.
  database.AddResource(Resource("Water"));
  // No Invalidate call comes before this lookup; adding an entry must be enough to make it
  // visible.
  EXPECT_NE(database.GetResource("Water"), nullptr);
}

TEST_F(GameDatabaseTest, UnitCaptainAndResearchLookupsTakeTheFirstMatch) {
  EXPECT_EQ(database.GetUnit("Unit_Raider"), nullptr);
  // The leading null makes the search step over an empty slot before it reaches the match.
  database.AddUnit(nullptr);
  const UnitDefinition* raider = database.AddUnit(Unit("Unit_Raider", UnitFamily::Ship, ShipClass::Raider));
  database.AddUnit(Unit("Unit_Raider", UnitFamily::Ship, ShipClass::Guardian));
  EXPECT_EQ(database.GetUnit("Unit_Raider"), raider);
  EXPECT_EQ(database.GetUnit(""), nullptr);
  EXPECT_EQ(database.GetUnit("Unit_Ark"), nullptr);

  auto captain = std::make_unique<CaptainDefinition>();
  captain->id = "CAP_B01";
  const CaptainDefinition* storedCaptain = database.AddCaptain(std::move(captain));
  EXPECT_EQ(database.GetCaptain("CAP_B01"), storedCaptain);
  EXPECT_EQ(database.GetCaptain("CAP_B02"), nullptr);

  auto research = std::make_unique<ResearchDefinition>();
  research->id = "R2_T10";
  const ResearchDefinition* storedResearch = database.AddResearch(std::move(research));
  database.AddResearch(nullptr);
  EXPECT_EQ(database.GetResearch("R2_T10"), storedResearch);
  EXPECT_EQ(database.GetResearch(""), nullptr);
  // The null entry still counts here, as the array is kept as authored.
  EXPECT_EQ(database.Research().size(), 2u);
  // No lookup of these arrays reports anything.
  EXPECT_TRUE(Problems().empty());
}

// Eligibility needs both the Warship class and a family other than Robot. The raider fails the
// first condition and the robot the second, so the result stays null until the third unit arrives.
TEST_F(GameDatabaseTest, ReferenceWarshipIsTheFirstNonRobotWarship) {
  database.AddUnit(Unit("Unit_Raider", UnitFamily::Ship, ShipClass::Raider));
  EXPECT_EQ(database.ReferenceWarship(), nullptr);
  database.AddUnit(Unit("Unit_Robot", UnitFamily::Robot, ShipClass::Warship));
  EXPECT_EQ(database.ReferenceWarship(), nullptr);
  const UnitDefinition* warship = database.AddUnit(Unit("Unit_Warship", UnitFamily::Ship, ShipClass::Warship));
  // Comes after a match, so it only shows that a later candidate doesn't replace the first.
  database.AddUnit(Unit("Unit_Warship2", UnitFamily::Any, ShipClass::Warship));
  EXPECT_EQ(database.ReferenceWarship(), warship);
}

TEST_F(GameDatabaseTest, AuthoredReferencesAreHandedOutAsSet) {
  EXPECT_EQ(database.CommandCenter(), nullptr);
  EXPECT_EQ(database.WorldMap(), nullptr);
  const BuildingDefinition* center = database.AddBuilding(Building("CommandCenter"));
  const ResourceDefinition* water = database.AddResource(Resource("Water"));
  // The setters for the center and the population resource take plain pointers to entries the
  // database already owns, whereas the world map is moved in with its ownership.
  database.SetCommandCenter(center);
  database.SetPopulationResource(water);
  database.AddStartingResource({water, 500});
  auto map = std::make_unique<WorldMapDefinition>();
  map->seed = 41;
  database.SetWorldMap(std::move(map));
  EXPECT_EQ(database.CommandCenter(), center);
  EXPECT_EQ(database.PopulationResource(), water);
  ASSERT_EQ(database.StartingResources().size(), 1u);
  EXPECT_EQ(database.StartingResources()[0].resource, water);
  EXPECT_EQ(database.WorldMap()->Seed(), 41);
}

TEST(ResourceDefinitionTest, DefaultsNamesAndAuthoringRules) {
  ResourceDefinition resource;
  EXPECT_TRUE(resource.isStorable);
  EXPECT_EQ(resource.baseCapacity, 10'000.0);
  EXPECT_EQ(resource.tintColor, (ColorRgba{1, 1, 1, 1}));
  resource.baseCapacity = -5;
  // The argument becomes the id of a resource that has none, and the negative capacity is raised
  // to 0. With no display name set, DisplayName falls back to the id.
  resource.ApplyAuthoringRules("Ionex");
  EXPECT_EQ(resource.id, "Ionex");
  EXPECT_EQ(resource.DisplayName(), "Ionex");
  EXPECT_EQ(resource.baseCapacity, 0.0);
  resource.displayName = "İyonex";
  EXPECT_EQ(resource.DisplayName(), "İyonex");
}

TEST(ResourceAmountTest, CopiesKeepTheResource) {
  ResourceDefinition metal;
  // Being const, the amount can't be changed by WithAmount or Scaled; both return a new value with
  // the same resource pointer. Scaling 40 by 1.5 gives 60.
  const ResourceAmount amount{&metal, 40};
  EXPECT_TRUE(amount.IsValid());
  EXPECT_FALSE(ResourceAmount{}.IsValid());
  EXPECT_EQ(amount.WithAmount(7).resource, &metal);
  EXPECT_EQ(amount.WithAmount(7).amount, 7);
  EXPECT_EQ(amount.Scaled(1.5).amount, 60);
  EXPECT_EQ(amount.Scaled(1.5).resource, &metal);
}

TEST(ResourceAmountTest, TextFormKeepsAtMostTwoDecimals) {
  ResourceDefinition metal;
  metal.id = "Metal";
  ResourceDefinition water;
  water.id = "Water";
  water.displayName = "Su";
  const std::tuple<ResourceAmount, Engine::Culture, const char*> cases[] = {
      {{&metal, 12.5}, Engine::Culture::Invariant, "12.5 Metal"},
      {{&metal, 100}, Engine::Culture::Invariant, "100 Metal"},
      {{&metal, 0.125}, Engine::Culture::Invariant, "0.13 Metal"},
      {{&metal, 1234.567}, Engine::Culture::EnUS, "1234.57 Metal"},
      {{&water, 12.5}, Engine::Culture::TrTR, "12,5 Su"},
      {{&metal, -0.001}, Engine::Culture::Invariant, "0 Metal"},
      {{nullptr, 7.25}, Engine::Culture::Invariant, "7.25 <unassigned>"},
  };
  for (const auto& [amount, culture, text] : cases) {
    // ToString takes no culture argument, so the culture is set around the call and this object
    // has to stay alive until the comparison is done.
    Engine::ScopedCulture scoped(culture);
    EXPECT_EQ(amount.ToString(), text);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
