/*
 * Checks what survives when one session saves a world and another loads it. The sessions of a test
 * share the key "debug" and one data folder, so each new one reads what the last one wrote.
 * Several tests change the world section on disk in between, to imitate a save from another seed
 * or other world rules, and then look at the restore outcome, the player's claim and the log. A
 * save has to exist before it can be edited, so SaveNow comes first in those tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/save/world_map_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"
#include "session/save_storage_offer.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::Session {
namespace {

// Sessions on the shipped game data and world, in a fresh data folder, on a fake clock.
class SessionWorldLoadTest : public ::testing::Test {
 protected:
  // The asset root is shared by the whole process. The initializer list keeps the old root before
  // the body replaces it, and the destructor puts it back for the tests that follow.
  SessionWorldLoadTest() : previousRoot(Engine::Assets::Root()) {
    Engine::Log::SetEchoToStderr(false);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    database = Testing::ShippedDatabase();
  }
  ~SessionWorldLoadTest() override { Engine::Assets::SetRoot(previousRoot); }

  GameSession* NewSession() { return GameSession::Create(database, true, "debug"); }
  std::filesystem::path SaveFile() const { return dataFolder.Path() / GameSession::SavesFolder / "debug.json"; }
  std::string SavedText() const {
    // Read as binary, so the text compares byte for byte with a later reading. A missing file
    // gives an empty string.
    std::ifstream in(SaveFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Rewrites the saved world section.
  void EditSavedWorld(void (*edit)(WorldMapSaveData&)) {
    // Goes through the real save types, so the edited file stays well formed and differs in just
    // what the edit changed. The edit is a plain function pointer, so a lambda passed here cannot
    // capture. A failed assertion leaves the helper before the file is touched.
    GameSaveData save;
    ASSERT_TRUE(Engine::Json::FromJsonText(SavedText(), save).ok);
    WorldMapSaveData section;
    ASSERT_TRUE(Engine::Json::FromJson(save.WorldMap, section));
    edit(section);
    save.WorldMap = Engine::Json::ToJson(section, Engine::Json::Profile::Save);
    // Truncation matters when the new text is shorter than the old, whose tail would otherwise
    // remain and break the JSON.
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc)
        << Engine::Json::ToJsonText(save, Engine::Json::Profile::Save);
  }

  std::filesystem::path previousRoot;
  std::shared_ptr<const GameDatabase> database;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(SessionWorldLoadTest, ANewColonyClaimsAnAtlasSiteAndTheReloadPutsItBackOnTheSameSquare) {
  auto* session = NewSession();
  ASSERT_NE(session->World(), nullptr);
  EXPECT_EQ(session->World()->AlgorithmVersion(), 3);
  EXPECT_EQ(session->World()->Seed(), database->WorldMap()->Seed());
  ASSERT_TRUE(session->PlayerColony().IsValid());
  const World::MapObject* site = session->World()->ObjectAt(session->PlayerColony());
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->Kind(), MapObjectKind::Colony);
  // One object owned means that the claim took a single site and nothing else on the map.
  EXPECT_EQ(session->World()->OwnedBy("player:local").size(), 1u);
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, ". No saved world state."), 1);
  // Building says only what the game's order says: the world report is the one line of news.
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "[GameSession]"), 1);
  session->SaveNow();

  // The first session is kept, so its colony and site can be compared directly with the restored
  // ones.
  auto* again = NewSession();
  EXPECT_EQ(again->WorldRestore()->Outcome, World::WorldMapRestoreOutcome::Applied);
  EXPECT_EQ(again->WorldRestore()->OwnersRestored, 1);
  EXPECT_EQ(again->PlayerColony(), session->PlayerColony());
  ASSERT_EQ(again->World()->OwnedBy("player:local").size(), 1u);
  // The object id is compared as well as the square, so a different object at the same place would
  // not pass.
  EXPECT_EQ(again->World()->OwnedBy("player:local")[0]->ObjectId(), site->ObjectId());
  EXPECT_FALSE(again->IsSaveBlocked());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameSession]"), 0);
}

// A storage made ahead, its files hashed on another thread, serves the next session as one of
// its own would, the save having changed since; one of another save folder is not used.
TEST_F(SessionWorldLoadTest, AStorageHashedAheadServesTheNextSessionOfItsSaveFolderOnly) {
  // Offered once hashed, so that what the test then does to the files comes after the hashing.
  const auto offerHashed = [](std::unique_ptr<FileSaveStorage> storage) {
    // The storage moves into the task and back out through the future, so one thread at a time
    // holds it.
    std::future<std::unique_ptr<FileSaveStorage>> hashed =
        std::async(std::launch::async, [storage = std::move(storage)]() mutable {
          // The returned fingerprint is not needed; the call is made for the hashing it does in
          // the storage.
          storage->Fingerprint("debug");
          return std::move(storage);
        });
    hashed.wait();
    SaveStorageOffer::Offer(std::move(hashed));
  };
  NewSession()->SaveNow();
  offerHashed(std::make_unique<FileSaveStorage>(GameSession::SavesFolder));
  // Changes the file after it was hashed, so what the storage remembers no longer matches the
  // disk.
  EditSavedWorld([](WorldMapSaveData& section) {
    section.Seed += 1;
    section.AlgorithmVersion = 2;
  });
  auto* changed = NewSession();
  // The mismatch can come only from the edited seed, which shows that the session read the file as
  // it is now and not as it was when hashed.
  EXPECT_EQ(changed->WorldRestore()->Outcome, World::WorldMapRestoreOutcome::SeedMismatch);
  changed->SaveNow();
  // The stale hash must not make the session take its own loaded save for one changed by others,
  // which would refuse this save.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "changed"), 0);

  // The storage is made while another data folder is in force. That folder's scope has ended by
  // the time the storage is offered, so it belongs to a different place from the next session's.
  std::unique_ptr<FileSaveStorage> elsewhere;
  {
    Testing::ScopedDataFolder other;
    elsewhere = std::make_unique<FileSaveStorage>(GameSession::SavesFolder);
  }
  offerHashed(std::move(elsewhere));
  auto* again = NewSession();
  // The session restores the state saved just before, which is found in its own folder and not in
  // the other.
  EXPECT_EQ(again->WorldRestore()->Outcome, World::WorldMapRestoreOutcome::Applied);
  EXPECT_EQ(again->PlayerColony(), changed->PlayerColony());
}

TEST_F(SessionWorldLoadTest, ASaveFromRulesThisBuildCannotRebuildIsCarriedAcrossAndNeverOverwritten) {
  NewSession()->SaveNow();
  EditSavedWorld([](WorldMapSaveData& section) { section.AlgorithmVersion = 5; });
  // Taken after the edit, so the final comparison is with the file exactly as the session found
  // it.
  const std::string before = SavedText();

  auto* session = NewSession();
  EXPECT_EQ(session->WorldRestore()->Outcome, World::WorldMapRestoreOutcome::VersionMismatch);
  EXPECT_EQ(session->World()->AlgorithmVersion(), 2);  // the definition's map
  // The block protects the parts this build could not read: saving now would replace them with
  // what it did understand.
  ASSERT_TRUE(session->SaveBlockedReason().has_value());
  EXPECT_EQ(*session->SaveBlockedReason(),
            "the profile was written under world rules v5 and this build builds v2 and can rebuild only v1, so "
            "parts of it could not be read.");
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "was carried across"), 1);
  // The claim is kept on its own square in the map played on.
  EXPECT_EQ(session->World()->OwnedBy("player:local").size(), 1u);
  session->SaveNow();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameSession] Refusing to save: the profile was written under"), 1);
  // The whole file is compared, so even a rewrite with equal meaning but different text would
  // fail.
  EXPECT_EQ(SavedText(), before);
}

TEST_F(SessionWorldLoadTest, ASaveOfAnotherWorldKeepsTheMapAsBuiltAndSaysSo) {
  NewSession()->SaveNow();
  EditSavedWorld([](WorldMapSaveData& section) {
    // The version is set to one this build can make, so the seed alone is left to cause the
    // mismatch.
    section.Seed += 1;
    section.AlgorithmVersion = 2;
  });
  auto* session = NewSession();
  EXPECT_EQ(session->WorldRestore()->Outcome, World::WorldMapRestoreOutcome::SeedMismatch);
  // Unlike a version mismatch, where the claim is carried across, a claim from another seed is
  // dropped, because its square means nothing on this map.
  EXPECT_TRUE(session->World()->OwnedBy("player:local").empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "different world (SeedMismatch)"), 1);
}

TEST_F(SessionWorldLoadTest, TheOpeningRouteIsFundedForANewColonyAndSurvivesAReload) {
  auto* session = NewSession();
  ASSERT_NE(session->Prologue(), nullptr);
  EXPECT_TRUE(session->Prologue()->IsActive());
  const BuildingDefinition* reactor = database->GetBuilding("VoidReactor");
  ASSERT_NE(reactor, nullptr);
  // Starting the reactor uses up the support for its first level, which the count under that
  // level's key records.
  ASSERT_NE(session->Buildings()->TryStartConstruction(reactor), nullptr);
  const std::string key = Economy::PrologueSupport::KeyFor("VoidReactor", Economy::PrologueWork::Building, 1);
  EXPECT_EQ(session->Prologue()->UsedCount(key), 1);
  session->SaveNow();

  auto* again = NewSession();
  EXPECT_TRUE(again->Prologue()->IsActive());
  EXPECT_EQ(again->Prologue()->UsedCount(key), 1);
  // Support is kept per building, work and level. After the reload level 1 is still spent while
  // level 2 is still open, so saving neither refunds nor cancels it.
  EXPECT_FALSE(again->Prologue()->Covers("VoidReactor", Economy::PrologueWork::Building, 1));
  EXPECT_TRUE(again->Prologue()->Covers("VoidReactor", Economy::PrologueWork::Building, 2));
}

TEST_F(SessionWorldLoadTest, FlexibleConsumersAreNamedByTheFirstBuildingOfTheirKind) {
  auto* session = NewSession();
  const auto& centre = *session->Buildings()->CommandCenterInstance();
  // The command centre stands from the start, so its own unique id is returned. No mine has been
  // built, so that name comes back unchanged.
  EXPECT_EQ(session->FlexibleConsumerId("CommandCenter"), centre.UniqueId());
  EXPECT_EQ(session->FlexibleConsumerId("MetalMine"), "MetalMine");
}

}  // namespace
}  // namespace QuarnHalvane::Session
