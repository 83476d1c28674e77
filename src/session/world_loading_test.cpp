/*
 * Checks which world a session ends up on, and what it logs, for new games and for saves of
 * several rule versions. The fixture points the assets root at a temporary directory and fills a
 * database with a two-site definition; a test then writes a good atlas, a malformed one or none,
 * and calls LoadWorld. The sources are told apart by algorithm version (1 rebuilt, 2 definition, 3
 * atlas) and by seed. Saves pass through their JSON form, so reading the section is exercised on
 * the same path. The report tests need no files: they build worlds and restore results by hand and
 * compare whole strings.
 */
#include "session/world_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "engine/io/assets.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "session/session_vocabulary.h"
#include "testing/temp_dir.h"
#include "world_map/legacy_world_v1.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

using Core::MapObjectKind;
using World::WorldMapRestoreOutcome;

// A fixed time keeps the expectations exact: a creature slot saved with Now + 100 is still waiting
// when the save is restored at Now.
constexpr int64_t Now = 1'800'000'000;

// A definition map (version 2, seed 41) of two colony sites, and an atlas of one station, one
// nest and one colony site.
class WorldLoadingTest : public ::testing::Test {
 protected:
  // The old root is read in the initialiser list, before the body replaces it, so that the
  // destructor can put it back.
  WorldLoadingTest() : previousRoot(Engine::Assets::Root()) {
    Engine::Assets::SetRoot(assets.Path());
    auto definition = std::make_unique<Core::WorldMapDefinition>();
    definition->seed = 41;
    definition->algorithmVersion = 2;
    // Squares are packed as x + y * 1000, so 10 + 10 * 1000 = 10010 is square (10, 10) and 10030
    // is square (30, 10).
    definition->objects = {{0, MapObjectKind::Colony, 10 + 10 * 1000, std::nullopt},
                           {1, MapObjectKind::Colony, 30 + 10 * 1000, std::nullopt}};
    database.SetWorldMap(std::move(definition));
  }
  // The root outlives the fixture, so without this later tests would look for their assets in this
  // test's directory.
  ~WorldLoadingTest() override { Engine::Assets::SetRoot(previousRoot); }

  // Takes the text as it is, so that a test can write something that does not parse. The temporary
  // stream closes at the end of its statement, which puts the whole text on disk before LoadWorld
  // reads it.
  void WriteAtlas(const std::string& text) {
    std::filesystem::create_directories(assets.Path() / "World");
    std::ofstream(assets.Path() / "World" / "AtlasR06.json") << text;
  }
  // Three entries become two map objects and one creature slot: the station (0) and the colony
  // site (2) count as objects, while the npc (1) is looked up with FindSlot.
  void WriteAtlas() {
    WriteAtlas(R"({"Objects": [{"Id": "st", "RuntimeId": 0, "Kind": "station", "X": 400.5, "Y": 400.5},
                               {"Id": "n", "RuntimeId": 1, "Kind": "npc", "Variant": "Raider", "X": 50, "Y": 50}],
                   "ColonySites": [{"Id": "c", "RuntimeId": 2, "X": 20, "Y": 20}]})");
  }
  // LoadWorld reads the section from JSON, so the struct is converted with the Save profile
  // instead of being handed over directly.
  static Core::GameSaveData SaveWith(const Core::WorldMapSaveData& section) {
    Core::GameSaveData save;
    save.WorldMap = Engine::Json::ToJson(section, Engine::Json::Profile::Save);
    return save;
  }

  // The destructor body runs before members are destroyed, so the root is already switched back
  // when this directory goes.
  QuarnHalvane::Testing::TempDir assets;
  std::filesystem::path previousRoot;
  Core::GameDatabase database;
};

TEST_F(WorldLoadingTest, WithoutADefinitionThereIsNoWorld) {
  // The atlas is present and asked for, yet no world may result: a definition is required before
  // the atlas is considered.
  Core::GameDatabase empty;
  WriteAtlas();
  const LoadedWorld loaded = WorldLoading::LoadWorld(&empty, nullptr, Now, true);
  EXPECT_EQ(loaded.world, nullptr);
  EXPECT_EQ(loaded.restore.Outcome, WorldMapRestoreOutcome::NoData);
  Engine::LogCapture log;
  WorldLoading::ReportWorld(nullptr, loaded.restore);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, std::string("[GameSession] ") + WorldLoading::NoWorldMapMessage), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Tools >"), 0);
}

TEST_F(WorldLoadingTest, NewGamePlaysOnTheAtlasWithTheDefinitionsSeed) {
  WriteAtlas();
  const LoadedWorld loaded = WorldLoading::LoadWorld(&database, nullptr, Now, true);
  ASSERT_NE(loaded.world, nullptr);
  // The atlas text holds no seed, so 41 can come from nowhere but the definition. Both maps have
  // two objects, which leaves the version as the sign that the atlas was used.
  EXPECT_EQ(loaded.world->Seed(), 41);
  EXPECT_EQ(loaded.world->AlgorithmVersion(), 3);
  EXPECT_EQ(loaded.world->Objects().size(), 2u);
  EXPECT_EQ(loaded.restore.Outcome, WorldMapRestoreOutcome::NoData);

  // Without the atlas flag, or without an atlas, the definition's map stays.
  EXPECT_EQ(WorldLoading::LoadWorld(&database, nullptr, Now, false).world->AlgorithmVersion(), 2);
  // The flag stays true for the next call, so the missing file alone is what brings back version
  // 2.
  std::filesystem::remove(assets.Path() / "World" / "AtlasR06.json");
  EXPECT_EQ(WorldLoading::LoadWorld(&database, nullptr, Now, true).world->AlgorithmVersion(), 2);
}

TEST_F(WorldLoadingTest, ABrokenAtlasIsLoggedAndTheDefinitionServes) {
  WriteAtlas("{ not json");
  // The capture has to exist before LoadWorld runs, or the error would be logged without being
  // counted.
  Engine::LogCapture log;
  const LoadedWorld loaded = WorldLoading::LoadWorld(&database, nullptr, Now, true);
  ASSERT_NE(loaded.world, nullptr);
  EXPECT_EQ(loaded.world->AlgorithmVersion(), 2);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameSession] The world atlas could not be built"), 1);
}

TEST_F(WorldLoadingTest, SavesPlayOnTheWorldOfTheirRules) {
  WriteAtlas();
  struct Case {
    int32_t savedVersion, savedSeed;
    int32_t worldVersion, worldSeed;
    WorldMapRestoreOutcome outcome;
  };
  // The row {2, 40} gets the definition's world, as its version is not the atlas's; versions agree
  // but seed 40 is not 41, hence SeedMismatch. The row {0, 41} has the right seed, but no source
  // builds version 0, so the definition's version 2 serves and the versions differ.
  const Case cases[] = {
      {3, 77, 3, 77, WorldMapRestoreOutcome::Applied},  // atlas with the saved seed
      {2, 41, 2, 41, WorldMapRestoreOutcome::Applied},  // the definition's map
      {2, 40, 2, 41, WorldMapRestoreOutcome::SeedMismatch},
      {1, 5, 1, 5, WorldMapRestoreOutcome::Applied},  // the rebuilt version-1 world
      {0, 41, 2, 41, WorldMapRestoreOutcome::VersionMismatch},
  };
  for (const Case& c : cases) {
    Core::WorldMapSaveData section;
    section.Seed = c.savedSeed;
    section.AlgorithmVersion = c.savedVersion;
    // Object 2 is the atlas's colony site, while the definition's map has just ids 0 and 1. The
    // version-2 row still expects Applied, so the outcome does not depend on a claim finding its
    // object.
    section.Ownership.push_back(Core::MapOwnershipSaveData{2, std::string("player:local"), -1, -1});
    const Core::GameSaveData save = SaveWith(section);
    const LoadedWorld loaded = WorldLoading::LoadWorld(&database, &save, Now, true);
    ASSERT_NE(loaded.world, nullptr);
    // The saved version is streamed into the failure text because the loop would otherwise not
    // show which row failed.
    EXPECT_EQ(loaded.world->AlgorithmVersion(), c.worldVersion) << c.savedVersion;
    EXPECT_EQ(loaded.world->Seed(), c.worldSeed) << c.savedVersion;
    EXPECT_EQ(loaded.restore.Outcome, c.outcome) << c.savedVersion;
  }
}

TEST_F(WorldLoadingTest, AnAtlasSaveNeedsADefinitionThatBuildsAndFallsBackToIt) {
  Core::WorldMapSaveData section;
  section.Seed = 77;
  section.AlgorithmVersion = 3;
  const Core::GameSaveData save = SaveWith(section);
  {
    // The atlas builds, but the definition would not: no world, as when the definition is built first.
    WriteAtlas();
    Core::GameDatabase broken;
    // A copy of the working definition with one more object, so that the id of -1 is the single
    // thing wrong with it.
    auto definition = std::make_unique<Core::WorldMapDefinition>(*database.WorldMap());
    definition->objects.push_back({-1, MapObjectKind::Colony, 50 + 10 * 1000, std::nullopt});
    broken.SetWorldMap(std::move(definition));
    Engine::LogCapture log;
    const LoadedWorld loaded = WorldLoading::LoadWorld(&broken, &save, Now, true);
    EXPECT_EQ(loaded.world, nullptr);
    // Zero rather than 77 shows that loading stopped before the save's section was read.
    EXPECT_EQ(loaded.section.Seed, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "[GameSession] The world map definition could not be built: Object ids start at zero"),
              1);
  }
  {
    // The atlas fails: the definition's world serves, the save's state applied to it.
    WriteAtlas("{ not json");
    Engine::LogCapture log;
    const LoadedWorld loaded = WorldLoading::LoadWorld(&database, &save, Now, true);
    ASSERT_NE(loaded.world, nullptr);
    EXPECT_EQ(loaded.world->AlgorithmVersion(), 2);
    EXPECT_EQ(loaded.world->Objects().size(), 2u);
    EXPECT_EQ(loaded.section.Seed, 77);
    // Seed (77 against 41) and version (3 against 2) both differ here; the expectation fixes that
    // the seed is what gets reported.
    EXPECT_EQ(loaded.restore.Outcome, WorldMapRestoreOutcome::SeedMismatch);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameSession] The world atlas could not be built"), 1);
    // The definition is checked and then built on this path, and neither step may log an error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameSession] The world map definition could not be built"), 0);
  }
}

TEST_F(WorldLoadingTest, AnAtlasSaveRestoresItsClaims) {
  WriteAtlas();
  Core::WorldMapSaveData section;
  section.Seed = 77;
  section.AlgorithmVersion = 3;
  // 20 + 20 * 1000 = 20020 is square (20, 20), where the atlas places colony site 2. The claim
  // below names the same square and object.
  section.PlayerColonyPacked = 20 + 20 * 1000;
  section.Ownership.push_back(Core::MapOwnershipSaveData{2, std::string("player:local"), 20 + 20 * 1000, 1});
  section.CreatureSlots.push_back(Core::CreatureSlotStateSaveData{1, Now + 100});
  const Core::GameSaveData save = SaveWith(section);
  const LoadedWorld loaded = WorldLoading::LoadWorld(&database, &save, Now, true);
  EXPECT_EQ(loaded.restore.OwnersRestored, 1);
  EXPECT_EQ(loaded.restore.SlotsRestored, 1);
  // Reads the world itself besides the counts, to show that the restore wrote the owner and the
  // slot's time into it.
  EXPECT_EQ(*loaded.world->FindObject(2)->OwnerId(), "player:local");
  EXPECT_EQ(loaded.world->FindSlot(1)->ReadyAtTimestamp(), Now + 100);
}

TEST(WorldLoadingReportTest, TextsByOutcome) {
  // One object and no slots give "1 map objects + 0 creature slots = 1 records" in `head`; the
  // version-2 world is empty, so its line counts to 0.
  const World::WorldMap atlas(7, 3, {World::MapObject(0, MapObjectKind::Colony, Core::WorldCoordinate::At(1, 1))});
  const World::WorldMap v2(7, 2);
  World::WorldMapRestoreResult result;
  const std::string head =
      "[GameSession] World loaded: seed 7 (algorithm v3), 1 map objects + 0 creature slots = 1 records";

  result.Outcome = WorldMapRestoreOutcome::NoData;
  EXPECT_EQ(WorldLoading::ReportText(atlas, result), head + ". No saved world state.");

  // Resetting the result keeps counts of the previous case out of the next text.
  result = {};
  result.Outcome = WorldMapRestoreOutcome::Applied;
  result.OwnersRestored = 2;
  result.SlotsRestored = 3;
  result.EntriesIgnored = 1;
  EXPECT_EQ(WorldLoading::ReportText(atlas, result),
            head + ". Save restored 2 owner(s) and 3 respawn(s); 1 row(s) ignored.");
  // The same result gives a longer text here, because the extra sentence depends on the version of
  // the world and not on the restore.
  EXPECT_EQ(WorldLoading::ReportText(v2, result),
            "[GameSession] World loaded: seed 7 (algorithm v2), 0 map objects + 0 creature slots = 0 records"
            ". Save restored 2 owner(s) and 3 respawn(s); 1 row(s) ignored. This profile keeps its own world "
            "rules (v2); nothing was moved and nothing was renumbered.");

  result = {};
  result.Outcome = WorldMapRestoreOutcome::SeedMismatch;
  EXPECT_EQ(WorldLoading::ReportText(atlas, result),
            head +
                ", but the save belongs to a different world (SeedMismatch). Its state was not applied and "
                "the world was not regenerated.");

  result = {};
  result.Outcome = WorldMapRestoreOutcome::VersionMismatch;
  // Five different numbers, so that two counts swapped in the text would fail the comparison.
  result.OwnersPreserved = 1;
  result.OwnersCarried = 2;
  result.OwnersRelocated = 3;
  result.ObjectsDisplaced = 4;
  result.EntriesIgnored = 5;
  EXPECT_EQ(WorldLoading::ReportText(atlas, result),
            head +
                ". The save was written under different generation rules and was carried across: 1 claim(s) "
                "kept their object, 2 were rebuilt on their own square, 3 moved off the settlement lattice, 4 "
                "generated object(s) moved aside, 5 row(s) unreadable. Creature respawns were not carried "
                "across; fleets aimed at what moved are re-aimed or turned round.");

  Engine::LogCapture log;
  // Reuses the VersionMismatch result from above, the outcome that is logged as a warning.
  WorldLoading::ReportWorld(&atlas, result);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSession] World loaded: "), 1);
}

TEST(WorldLoadingReportTest, BlockedReasonNamesBothVersions) {
  EXPECT_EQ(WorldLoading::VersionMismatchBlockedReason("2", 3),
            "the profile was written under world rules v2 and this build builds v3 and can rebuild only v1, so "
            "parts of it could not be read.");
  // The cases in this file write the atlas's version as a plain 3; if that version is raised, this
  // line fails along with them.
  EXPECT_EQ(WorldLoading::BuildWorldVersion(), 3);
}

}  // namespace
}  // namespace QuarnHalvane::Session
