/*
 * Feeds old save documents to SaveMigration::TryMigrate and compares the resulting JSON, and the
 * log lines in their order, with exact texts. One fixture document holds material for the steps to
 * change; the tests stamp it with different schema versions, so a difference in the result comes
 * from the version alone. The expected texts follow the member order of the tree, so a step that
 * removes and re-adds a member instead of setting it in place would change them. The last test
 * carries on into GameSaveData, to check that a migrated tree also maps and writes back without
 * the old members.
 */
#include "core/save/save_migration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;
using Engine::Json::Value;

// An old save touching every step: each step leaves a mark the tests can look for.
constexpr const char* LegacySave = R"({
  "Buildings": [
    {"UniqueId": "a", "DefinitionId": "MetalMine", "SlotPosition": {"x": 11, "y": 11}},
    {"UniqueId": "b", "DefinitionId": "Depot", "SlotPosition": {"x": 12, "y": 3}},
    {"UniqueId": "c", "DefinitionId": "PopulationCenter", "SlotPosition": {"x": 5, "y": 5}},
    null,
    {"UniqueId": "d", "DefinitionId": "CrystalMine"}
  ],
  "Fleet": {
    "Inventory": [
      {"UnitId": "Scout", "Tier": 2, "Count": 7, "DamagedCount": 4},
      {"UnitId": "Hauler", "ReadyCount": 2}
    ],
    "Slots": [
      {"SlotIndex": 0, "Entries": [{"UnitId": "Scout", "Count": 3, "DamagedCount": 1}]},
      {"SlotIndex": 1, "SalvageCargo": {"Metal": 40, "Water": 5}},
      {"SlotIndex": 2, "Cargo": {"Metal": 1, "Water": 9}, "SalvageCargo": {"Metal": 99}}
    ]
  },
  "Flux": {"Current": 12},
  "Mail": {"Messages": []},
  "Diamond": {"Balance": 7},
  "Garrison": {"Units": []},
  "Defense": {"Towers": []},
  "DefenseRepair": {"JobId": "r"},
  "Shield": {"ExpiresAt": 99, "Extra": 1},
  "Recovery": {"ProtectedUntil": 55},
  "PlunderLedger": {"Entries": [{"Count": 2}]},
  "EnergyAllocation": {"Resources": [{"BuildingId": "MetalMine", "Allocation01": 0.5}]},
  "Settlements": [{"Id": "s1"}],
  "Alliance": {"Name": "old"},
  "Colonisation": {"Arks": 1},
  "Population": {"Population": 12.5, "RoleAllocation": {"Draft": [1, 2]}},
  "Research": {
    "CompletedLevels": {"FleetDoctrine": 2, "Mining": 3, "CargoLogistics": 1},
    "ActiveResearchId": "CargoLogistics",
    "ActiveTargetLevel": 2
  }
})";

// GoogleTest builds a new fixture object for each test, so a test starts with its own log capture.
// Within one test the captured lines pile up until log.Clear(), which the loops below call before
// each round.
class SaveMigrationTest : public ::testing::Test {
 protected:
  SaveMigrationTest() { Engine::Log::SetEchoToStderr(false); }

  // Parses the text anew on each call, so a test may change its document in place without touching
  // another's. With nullopt the SchemaVersion member is left out altogether, which is a different
  // input from a member that holds null.
  static Value Legacy(std::optional<int> version) {
    Value document = Engine::Json::Parse(LegacySave).Value;
    if (version) document.AsObject().Set("SchemaVersion", Value(*version));
    return document;
  }

  // Keeps the order of logging and drops lines without the prefix, so whole vectors can be
  // compared without depending on what other code logs.
  std::vector<std::string> SaveServiceLines() const {
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) {
      if (entry.message.starts_with("[SaveService] ")) lines.push_back(entry.message);
    }
    return lines;
  }

  // An absent member gives "<missing>" while a member holding null gives "null", so the two cases
  // cannot pass for each other in a comparison.
  static std::string Text(const Value* value) { return value ? Engine::Json::WriteCompact(*value) : "<missing>"; }

  Engine::LogCapture log;
};

// Follows member names down the tree and gives nullptr as soon as one is absent. The check at the
// top of the loop covers a miss on the step before; a miss on the last step is simply returned. An
// empty path gives the document itself.
const Value* At(const Value& document, std::initializer_list<const char*> path) {
  const Value* value = &document;
  for (const char* step : path) {
    if (value == nullptr) return nullptr;
    value = value->Find(step);
  }
  return value;
}

// Gives nullptr for a missing list, a value that is not an array or an index past its end. The
// result points into the document, so it must not be used after the slot list has been changed.
const Value* Slot(const Value& document, std::size_t index) {
  const Value* slots = At(document, {"Fleet", "Slots"});
  if (slots == nullptr || !slots->IsArray() || slots->AsArray().size() <= index) return nullptr;
  return &slots->AsArray()[index];
}

// Every version from below zero to the last old one: exactly the steps above it run, with
// the lines they owe.
TEST_F(SaveMigrationTest, EachVersionReceivesExactlyTheStepsAboveIt) {
  // Negative versions are readable numbers and get the same steps as version 0. 25 is the last
  // version below the current one, and 26 has a test of its own because nothing may run there.
  for (int version = -2; version <= 25; ++version) {
    SCOPED_TRACE("from schema v" + std::to_string(version));
    log.Clear();
    Value document = Legacy(version);
    ASSERT_TRUE(SaveMigration::TryMigrate(document));
    const Value& d = document;

    EXPECT_EQ(Text(d.Find("SchemaVersion")), "26");

    // The lines are listed in the order the steps run, and the vectors are compared whole, so a
    // missing, extra or swapped line fails. The three research lines carry no version condition:
    // that step runs for every old save.
    std::vector<std::string> expectedLines{"[SaveService] Migrating save from schema v" + std::to_string(version) +
                                           " to v26."};
    // Of the five elements, "a" goes from (11, 11) to (17, 17), "c" from (5, 5) to (11, 11), and
    // "d", which has no position, counts as (0, 0) and lands on (6, 6). "b" at (12, 3) stays where
    // it is, and the null element adds to the total of five but not to the three moved.
    if (version < 2) expectedLines.push_back("[SaveService] Grid widened to 24x24; moved 3 of 5 buildings by (6, 6).");
    if (version < 3) expectedLines.push_back("[SaveService] Dropped 1 retired building record(s).");
    // Only the Scout line has a "Count" to carry over. The Hauler line already holds "ReadyCount"
    // and is not counted.
    if (version < 8) expectedLines.push_back("[SaveService] v8: carried 1 inventory line(s) into ready counts.");
    expectedLines.push_back("[SaveService] Dropped progress on retired research 'FleetDoctrine'.");
    expectedLines.push_back("[SaveService] Dropped progress on retired research 'CargoLogistics'.");
    expectedLines.push_back("[SaveService] Cancelled active research on retired 'CargoLogistics'.");
    EXPECT_EQ(SaveServiceLines(), expectedLines);

    // Steps 1 and 2: the grid and the retired buildings.
    const auto& buildings = d.Find("Buildings")->AsArray();
    // Below version 3 two elements go although the log speaks of one record: "c" is the retired
    // building, and the null element disappears in the same pass. That leaves "a", "b" and "d".
    ASSERT_EQ(buildings.size(), version < 3 ? 3u : 5u);
    EXPECT_EQ(Text(buildings[0].Find("SlotPosition")), version < 2 ? R"({"x":17,"y":17})" : R"({"x":11,"y":11})");
    EXPECT_EQ(Text(buildings[1].Find("SlotPosition")), R"({"x":12,"y":3})");
    // "d" is last in both cases: at index 4 of the full list, or at index 2 once "c" and the null
    // before it are gone.
    const Value& noPosition = buildings[version < 3 ? 2 : 4];
    EXPECT_EQ(Text(noPosition.Find("SlotPosition")), version < 2 ? R"({"x":6,"y":6})" : "<missing>");
    // The fixture has no "Captains", so finding the member proves that a step created it. The same
    // holds for the five sections checked next.
    EXPECT_EQ(d.Find("Captains") != nullptr, version < 2);
    // Sections created when missing.
    EXPECT_EQ(d.Find("Exploration") != nullptr, version < 5);
    EXPECT_EQ(d.Find("WorldMap") != nullptr, version < 6);
    EXPECT_EQ(d.Find("Dssa") != nullptr, version < 7);
    EXPECT_EQ(d.Find("UnitProduction") != nullptr, version < 8);
    EXPECT_EQ(d.Find("Debris") != nullptr, version < 13);
    // Step 7: inventory counts.
    EXPECT_EQ(
        Text(At(d, {"Fleet", "Inventory"})),
        version < 8
            ? R"([{"UnitId":"Scout","Tier":2,"DamagedCount":0,"ReadyCount":7},{"UnitId":"Hauler","ReadyCount":2}])"
            : R"([{"UnitId":"Scout","Tier":2,"Count":7,"DamagedCount":4},{"UnitId":"Hauler","ReadyCount":2}])");
    // Step 8 clears the slots; steps 10, 12 and 21 then have nothing to work on.
    if (version < 9) {
      // An inventory "Count" of 7 became ready units above, but slots from before version 9 are
      // not converted at all: the three fixture slots are dropped and an empty list remains.
      EXPECT_EQ(Text(At(d, {"Fleet", "Slots"})), "[]");
    } else {
      // For versions 9 and 10 the old count of 3 becomes "HealthyCount" and the damaged unit is
      // reset to 0. From version 11 on the entry stays as written, old count included.
      EXPECT_EQ(Text(Slot(d, 0)->Find("Entries")), version < 11
                                                       ? R"([{"UnitId":"Scout","DamagedCount":0,"HealthyCount":3}])"
                                                       : R"([{"UnitId":"Scout","Count":3,"DamagedCount":1}])");
      // Slot 1 has only "SalvageCargo", so below version 14 that section turns into "Cargo", and a
      // later step then sets its water from 5 to 0. From version 14 on the renaming no longer runs
      // and no "Cargo" appears.
      EXPECT_EQ(
          Text(Slot(d, 1)->Find("Cargo")),
          version < 14 ? (version < 23 ? R"({"Metal":40,"Water":0})" : R"({"Metal":40,"Water":5})") : "<missing>");
      EXPECT_EQ(Slot(d, 1)->Find("SalvageCargo") != nullptr, version >= 14);
      // Slot 2 already has a "Cargo", which wins: its metal stays 1 and the 99 in "SalvageCargo"
      // is thrown away, not added. Water is cleared for versions up to 22, with or without the
      // renaming.
      EXPECT_EQ(Text(Slot(d, 2)->Find("Cargo")),
                version < 23 ? R"({"Metal":1,"Water":0})" : R"({"Metal":1,"Water":9})");
      EXPECT_EQ(Slot(d, 2)->Find("SalvageCargo") != nullptr, version >= 14);
    }
    // Steps 13 to 24: sections removed or replaced.
    EXPECT_EQ(d.Find("Flux") != nullptr, version >= 15);
    EXPECT_EQ(d.Find("Mail") != nullptr, version >= 16);
    // The section is replaced, not topped up: a balance of 7 becomes 100, not 107.
    EXPECT_EQ(Text(d.Find("Diamond")), version < 17 ? R"({"Balance":100})" : R"({"Balance":7})");
    EXPECT_EQ(d.Find("Garrison") != nullptr, version >= 18);
    EXPECT_EQ(d.Find("Defense") != nullptr, version >= 19);
    EXPECT_EQ(d.Find("DefenseRepair") != nullptr, version >= 20);
    EXPECT_EQ(Text(d.Find("Shield")), version < 21 ? R"({"ExpiresAt":0,"CooldownUntil":0,"NewPlayerProtectionUntil":0})"
                                                   : R"({"ExpiresAt":99,"Extra":1})");
    EXPECT_EQ(Text(d.Find("Recovery")), version < 22 ? R"({"ProtectedUntil":0})" : R"({"ProtectedUntil":55})");
    EXPECT_EQ(Text(d.Find("PlunderLedger")), version < 23 ? R"({"Entries":[]})" : R"({"Entries":[{"Count":2}]})");
    EXPECT_EQ(Text(d.Find("EnergyAllocation")),
              version < 24 ? "{}" : R"({"Resources":[{"BuildingId":"MetalMine","Allocation01":0.5}]})");
    EXPECT_EQ(Text(d.Find("Settlements")), version < 25 ? "[]" : R"([{"Id":"s1"}])");
    EXPECT_EQ(Text(d.Find("Alliance")), version < 25 ? "{}" : R"({"Name":"old"})");
    EXPECT_EQ(Text(d.Find("Colonisation")), version < 25 ? "{}" : R"({"Arks":1})");
    // No version condition is needed, since this step belongs to the current schema and so runs
    // for each version in the loop. It empties the role allocation but keeps the population number
    // 12.5.
    EXPECT_EQ(Text(d.Find("Population")), R"({"Population":12.5,"RoleAllocation":{}})");
    // The last step.
    EXPECT_EQ(Text(d.Find("Research")), R"({"CompletedLevels":{"Mining":3},"ActiveTargetLevel":0})");
  }
}

// A save without a version and one whose version is null both count as version 0. The final
// comparison shows that the two inputs end up as equal documents.
TEST_F(SaveMigrationTest, AMissingVersionMigratesFromZero) {
  Value document = Legacy(std::nullopt);
  ASSERT_TRUE(SaveMigration::TryMigrate(document));
  EXPECT_EQ(log.Count(LogLevel::Info, "[SaveService] Migrating save from schema v0 to v26."), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "moved 3 of 5 buildings"), 1);
  Value nullVersion = Legacy(std::nullopt);
  nullVersion.AsObject().Set("SchemaVersion", Value());
  ASSERT_TRUE(SaveMigration::TryMigrate(nullVersion));
  EXPECT_EQ(document, nullVersion);
}

TEST_F(SaveMigrationTest, TheCurrentSchemaIsLeftAlone) {
  Value document = Legacy(26);
  const Value before = document;
  ASSERT_TRUE(SaveMigration::TryMigrate(document));
  EXPECT_EQ(Engine::Json::WriteCompact(document), Engine::Json::WriteCompact(before));
  // The fixture still holds progress on retired research, so an empty log also shows that the
  // research step is skipped at the current version, although it has no version boundary of its
  // own.
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveMigrationTest, DocumentsItCannotMigrateAreRefusedUnchanged) {
  struct Case {
    const char* name;
    Value version;
    const char* error;
  };
  // The number 4294967296 is 2 to the power 32. Cut down to 32 bits it would read as 0 and pass
  // for a very old save, so the range has to be checked before narrowing. The text "26" is refused
  // too, although it spells the current version.
  const std::vector<Case> cases{
      {"newer", Value(27), "[SaveService] Save is schema v27 but this build understands v26. Refusing to load it."},
      {"text", Value("26"), "[SaveService] Save has an unreadable schema version. Refusing to load it."},
      {"fraction", Value(3.5), "[SaveService] Save has an unreadable schema version. Refusing to load it."},
      {"beyond int32", Value(int64_t{4294967296}),
       "[SaveService] Save has an unreadable schema version. Refusing to load it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    Value document = Legacy(std::nullopt);
    document.AsObject().Set("SchemaVersion", c.version);
    const std::string before = Engine::Json::WriteCompact(document);
    EXPECT_FALSE(SaveMigration::TryMigrate(document));
    EXPECT_EQ(Engine::Json::WriteCompact(document), before);
    // Must be an ASSERT: with an empty log the two lines below would index past the end.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, c.error);
  }
  // The root is an array here, so there is no member to read a version from or to write one to.
  Value notAnObject = Engine::Json::Parse("[1]").Value;
  EXPECT_FALSE(SaveMigration::TryMigrate(notAnObject));
}

TEST_F(SaveMigrationTest, MissingSectionsAreCreatedAndNamesMatchIgnoringCase) {
  struct Case {
    int version;
    const char* document;
    const char* section;
    const char* expected;
  };
  // The first two rows differ only in version: from 3, the step that clears the slots still runs
  // and leaves an empty "Slots"; from 9 it is past, and "Fleet" comes out as an empty object. A
  // null section is treated like a missing one. "Debris" shows the opposite case, where an
  // existing section keeps its content.
  const std::vector<Case> cases{
      {3, R"({})", "Fleet", R"({"Slots":[]})"},
      {9, R"({})", "Fleet", "{}"},
      {9, R"({"Fleet": null})", "Fleet", "{}"},
      {25, R"({"Population": null})", "Population", R"({"RoleAllocation":{}})"},
      {12, R"({"Debris": {"Fields": [1]}})", "Debris", R"({"Fields":[1]})"},
      // The mapping reads "fleet" as Fleet, so migration works on it in place.
      {7, R"({"fleet": {"slots": [{"SlotIndex": 1}], "inventory": [{"count": 2}]}})", "fleet",
       R"({"slots":[],"inventory":[{"ReadyCount":2,"DamagedCount":0}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + c.document);
    Value document = Engine::Json::Parse(c.document).Value;
    document.AsObject().Set("SchemaVersion", Value(c.version));
    ASSERT_TRUE(SaveMigration::TryMigrate(document));
    EXPECT_EQ(Text(document.Find(c.section)), c.expected);
  }
}

// The steps do run here but find nothing to change, and then they owe no log line. Research
// without "CompletedLevels" is left as it is, even with a retired id as the active one.
TEST_F(SaveMigrationTest, NothingIsLoggedForBuildingsOrResearchThatAreNotThere) {
  Value document =
      Engine::Json::Parse(R"({"SchemaVersion": 2, "Buildings": [], "Research": {"ActiveResearchId": "FleetDoctrine"}})")
          .Value;
  ASSERT_TRUE(SaveMigration::TryMigrate(document));
  EXPECT_EQ(SaveServiceLines(), (std::vector<std::string>{"[SaveService] Migrating save from schema v2 to v26."}));
  EXPECT_EQ(Text(document.Find("Research")), R"({"ActiveResearchId":"FleetDoctrine"})");

  log.Clear();
  // Version 1 lets both building steps run. The first gives the mine a position of (6, 6); the
  // second finds no retired building and so does not rebuild the list, which is why the null
  // survives here but not in the fixture.
  Value grid = Engine::Json::Parse(R"({"SchemaVersion": 1, "Buildings": [{"DefinitionId": "MetalMine"}, null]})").Value;
  ASSERT_TRUE(SaveMigration::TryMigrate(grid));
  // No retired building: the array, null element included, stays as it was.
  EXPECT_EQ(Text(grid.Find("Buildings")), R"([{"DefinitionId":"MetalMine","SlotPosition":{"x":6,"y":6}},null])");
  EXPECT_EQ(log.Count(LogLevel::Info, "Dropped"), 0);
}

TEST_F(SaveMigrationTest, AMigratedDocumentMapsWithoutLegacyMembers) {
  Value document = Legacy(7);
  ASSERT_TRUE(SaveMigration::TryMigrate(document));
  GameSaveData save;
  Engine::Json::ReadContext context;
  ASSERT_TRUE(save.ReadFrom(document, context));
  EXPECT_EQ(save.SchemaVersion, GameSaveData::CurrentSchemaVersion);
  // Guards the pointer that is dereferenced two lines below.
  ASSERT_NE(save.Fleet.Find("Scout", 2), nullptr);
  EXPECT_EQ(save.Fleet.ReadyOf("Scout", 2), 7);
  EXPECT_FALSE(save.Fleet.Find("Scout", 2)->LegacyCount.has_value());
  ASSERT_TRUE(save.Diamond.has_value());
  EXPECT_EQ(save.Diamond->Balance, 100);
  EXPECT_FALSE(save.Flux.has_value());
  const std::string text = save.ToJsonText(Engine::Json::Profile::Save);
  // The quotes are part of the search, so "ReadyCount" and "DamagedCount" do not match.
  EXPECT_EQ(text.find("\"Count\""), std::string::npos);
  EXPECT_EQ(text.find("SalvageCargo"), std::string::npos);

  // A schema 10 save keeps its slots; their legacy counts become healthy units.
  Value slotsKept = Legacy(10);
  ASSERT_TRUE(SaveMigration::TryMigrate(slotsKept));
  GameSaveData fromTen;
  ASSERT_TRUE(fromTen.ReadFrom(slotsKept, context));
  ASSERT_EQ(fromTen.Fleet.Slots.size(), 3u);
  const FleetUnitEntry& scouts = fromTen.Fleet.Slots[0].Entries.at(0);
  EXPECT_EQ(scouts.HealthyCount, 3);
  EXPECT_EQ(scouts.DamagedCount, 0);
  EXPECT_FALSE(scouts.LegacyCount.has_value());
  ASSERT_TRUE(fromTen.Fleet.Slots[1].Cargo.has_value());
  // The 40 comes from the slot's old "SalvageCargo", while slot 2 below keeps its own 1 and not
  // the 99 beside it.
  EXPECT_EQ(fromTen.Fleet.Slots[1].Cargo->Metal, 40);
  EXPECT_FALSE(fromTen.Fleet.Slots[1].LegacyCargo.has_value());
  EXPECT_EQ(fromTen.Fleet.Slots[2].Cargo->Metal, 1);
  EXPECT_FALSE(context.HasIssues());
  const std::string tenText = fromTen.ToJsonText(Engine::Json::Profile::Save);
  // Only the inventory line of the fixture, which schema 10 never migrates, still has a count.
  ASSERT_NE(tenText.find("\"Count\""), std::string::npos);
  // The first and the last match lie at the same place only if there is exactly one. The ASSERT
  // before it is needed, because with no match both searches give npos and would be equal too.
  EXPECT_EQ(tenText.find("\"Count\""), tenText.rfind("\"Count\""));
  EXPECT_EQ(tenText.find("SalvageCargo"), std::string::npos);
}

}  // namespace
}  // namespace QuarnHalvane::Core
