// The server connection record in the session: the save keeps only the protected bearer, the
// colony economy belongs to the server as the record's flag says, a new colony started over a
// set-aside old save keeps its account, and the quests take the server view's crate catalogue.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "arena/arena_session.h"
#include "core/game_database.h"
#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "core/save/crate_catalog_state_179.h"
#include "economy/items/crate_catalog_179.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "quests/quest_service.h"
#include "server/arena_credential_store.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/arena_remote_seam.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Value;

// Each test opens sessions on the save slot "conn" and compares the arena connection record in
// memory with the one in the file. EditSave puts a chosen record into the save, so a session must
// have written that file first, and a new session then loads the result. WithClients makes later
// sessions use a client that works on the session's own record, which lets a test see changes
// through either side. The economy seam switches the record's flag, and further saves and reloads
// show whether it lasts.
constexpr std::string_view Token = "plain-bearer-5c91e0";

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete before the
// next line reads it or changes its mode.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Comparing this text checks all the fields a save writes at once, so a field that should have
// stayed unset shows up as a difference.
std::string Saved(const ArenaConnection& record) {
  return Engine::Json::WriteCompact(Engine::Json::ToJson(record, Engine::Json::Profile::Save));
}

// A server client that works on the arena section's record in place and starts with its cached
// view, as the game's client does; it never sends.
class RecordClient final : public Server::ArenaRemoteClient {
 public:
  // The record is held by reference and belongs to the session's arena section, so it must outlive
  // the client.
  explicit RecordClient(ArenaConnection& record) : record(record) {}
  // An address alone is not enough: the bearer must also be readable, so a record whose token
  // could not be protected counts as not configured.
  bool Configured() const override { return !record.Url.empty() && record.Bearer().has_value(); }
  bool Busy() const override { return false; }
  bool BackgroundRefresh() const override { return false; }
  bool ColonyCommandBusy() const override { return false; }
  bool CaptainCommandBusy() const override { return false; }
  bool CanStartBackground() const override { return true; }
  bool HasPendingPvp() const override { return false; }
  const std::optional<std::string>& Error() const override { return error; }
  // The pointer leads into the record's own cached view and is null while there is none.
  const Server::ArenaRemoteView* View() const override { return record.CachedView ? &*record.CachedView : nullptr; }
  const Server::ArenaConnection& Connection() const override { return record; }
  Engine::Routine ColonyCommand(std::string, Engine::Json::Value, std::function<void()>, std::string,
                                std::function<bool()>) override {
    // This makes the function a coroutine that ends at once; the callbacks passed in are not
    // called.
    co_return;
  }

 protected:
  Engine::Routine Post(std::string, Engine::Json::Value) override { co_return; }

 private:
  ArenaConnection& record;
  std::optional<std::string> error;
};

class ArenaConnectionSessionTest : public ::testing::Test {
 protected:
  ArenaConnectionSessionTest() { Engine::Log::SetEchoToStderr(false); }
  ~ArenaConnectionSessionTest() override { GameSession::PendingCloudProfile().reset(); }

  // Each call loads the slot as it stands on disk, which is how the tests reload. Sessions made
  // earlier are not ended first.
  GameSession* NewSession() { return GameSession::Create(database, true, "conn"); }
  std::filesystem::path SaveFile() const { return dataFolder.Path() / GameSession::SavesFolder / "conn.json"; }
  static void WithClients() {
    Testing::ArenaRemoteSeam::Set([](ArenaConnection& record) { return std::make_unique<RecordClient>(record); });
  }
  // The saved file with its arena connection replaced by `connection`, and its resource model
  // set to `model` when given; returns the text written.
  std::string EditSave(const std::string& connection, std::optional<int> model = std::nullopt) {
    Value document = Engine::Json::Parse(ReadText(SaveFile())).Value;
    Value* arena = document.AsObject().Find("Arena");
    EXPECT_NE(arena, nullptr);
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded above
    // and the null pointer is kept from being used here.
    if (arena == nullptr) return {};
    // The whole record is replaced, not merged: a field missing from the given text is missing
    // from the file as well.
    arena->AsObject().Set("Connection", Engine::Json::Parse(connection).Value);
    if (model) document.AsObject().Set("ResourceModelVersion", Engine::Json::Parse(std::to_string(*model)).Value);
    const std::string text = Engine::Json::WriteIndented(document);
    WriteText(SaveFile(), text);
    return text;
  }
  const Value* SavedConnection() const {
    // The result points into this member, so the next call replaces the document and makes an
    // earlier pointer invalid.
    saved = Engine::Json::Parse(ReadText(SaveFile())).Value;
    const Value* arena = saved.AsObject().Find("Arena");
    return arena != nullptr ? arena->AsObject().Find("Connection") : nullptr;
  }
  // Every file under the data folder that holds `text`.
  std::vector<std::filesystem::path> FilesHolding(std::string_view text) const {
    std::vector<std::filesystem::path> holding;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder.Path()))
      if (entry.is_regular_file() && ReadText(entry.path()).find(text) != std::string::npos)
        holding.push_back(entry.path());
    return holding;
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  mutable Value saved;
};

TEST_F(ArenaConnectionSessionTest, APlainBearerLoadsProtectedAndNoSaveOrLogLineHoldsItAgain) {
  struct Case {
    const char* name;
    bool keyUsable;
  };
  for (const Case c : {Case{"a usable key", true}, Case{"a key file anyone may read", false}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one data folder. Saves, the store's state and its key file are cleared, or
    // the second case could go on with the usable key of the first.
    std::filesystem::remove_all(dataFolder.Path() / GameSession::SavesFolder);
    Server::ArenaCredentialStore::Forget();
    Server::ArenaCredentialStore::Install();
    std::filesystem::remove(dataFolder.Path() / Server::ArenaCredentialStore::KeyFileName);
    if (!c.keyUsable) {
      const std::filesystem::path key = dataFolder.Path() / Server::ArenaCredentialStore::KeyFileName;
      WriteText(key, std::string(32, 'k'));
      // The mode is set explicitly because the umask may have narrowed that of the new file. With
      // 0644 group and others can read the key, and the case expects the store to turn it down.
      ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
    }
    // Capturing starts before the first session of the case, so messages from loading the plain
    // token are searched too.
    Engine::LogCapture log;
    NewSession()->SaveNow();
    const std::string edited =
        EditSave(R"({"Url":"https://play.example","PlayerId":"p-7","Bearer":")" + std::string(Token) + R"("})");

    GameSession* session = NewSession();
    ASSERT_TRUE(session->IsReady());
    const ArenaConnection& loaded = session->Arena()->Capture().Connection;
    EXPECT_EQ(loaded.PlayerId, "p-7");
    if (c.keyUsable) {
      EXPECT_EQ(loaded.Bearer(), std::string(Token));
      EXPECT_TRUE(loaded.ProtectedBearer.starts_with(Server::ArenaCredentialStore::Prefix));
    } else {
      EXPECT_EQ(loaded.Bearer(), std::nullopt) << "never kept in clear: the player signs in anew";
      EXPECT_EQ(loaded.ProtectedBearer, "");
      EXPECT_GE(log.Count(Engine::LogLevel::Warning, "could not be protected"), 1);
    }
    session->SaveNow();

    const Value* connection = SavedConnection();
    ASSERT_NE(connection, nullptr);
    // Case is ignored so that a differently spelled "bearer" member would be found as well.
    EXPECT_EQ(connection->AsObject().FindIgnoreCase("Bearer"), nullptr);
    // The file must hold the very text that is in memory.
    EXPECT_EQ(connection->AsObject().Find("ProtectedBearer")->AsString(), loaded.ProtectedBearer);
    EXPECT_EQ(ReadText(SaveFile()).find(Token), std::string::npos);
    // What holds it is the file as the older game left it, kept as the backup; nothing written.
    for (const std::filesystem::path& path : FilesHolding(Token)) EXPECT_EQ(ReadText(path), edited) << path;
    for (const Engine::LogEntry& entry : log.Entries()) EXPECT_EQ(entry.message.find(Token), std::string::npos);

    // With a usable key the protected form must open to the same token again; without one there is
    // nothing to restore and the player stays signed out.
    GameSession* reloaded = NewSession();
    EXPECT_EQ(reloaded->Arena()->Capture().Connection.Bearer(),
              c.keyUsable ? std::optional<std::string>(Token) : std::nullopt);
  }
}

TEST_F(ArenaConnectionSessionTest, TheServerOwnsTheColonyEconomyWhileTheClientsRecordSaysSoThroughSaves) {
  WithClients();
  GameSession* first = NewSession();
  ASSERT_TRUE(first->IsReady());
  EXPECT_FALSE(first->ServerColonyEconomy());
  Testing::ServerColonyEconomySeam::Set(*first, true);
  EXPECT_TRUE(first->ServerColonyEconomy());
  // The test's client works on the session's record in place, so a flag set through the seam is
  // seen here without any copying.
  EXPECT_TRUE(first->Remote()->Connection().ColonyEconomy);
  first->SaveNow();
  EXPECT_EQ(SavedConnection()->AsObject().Find("ColonyEconomy")->AsBool(), true);

  GameSession* second = NewSession();
  EXPECT_TRUE(second->ServerColonyEconomy()) << "the reloaded record's flag";
  // Clearing the flag has to last through a save just as setting it does, so a third session is
  // opened on the result.
  Testing::ServerColonyEconomySeam::Set(*second, false);
  EXPECT_FALSE(second->ServerColonyEconomy());
  second->SaveNow();
  EXPECT_EQ(SavedConnection()->AsObject().Find("ColonyEconomy")->AsBool(), false);
  EXPECT_FALSE(NewSession()->ServerColonyEconomy());

  // The game's own client is made over the saved record, signed in or not: its flag decides.
  EditSave(R"({"Url":"https://play.example","ColonyEconomy":true})");
  EXPECT_TRUE(NewSession()->ServerColonyEconomy());
  // An empty function takes the test's client away, so the next session makes the game's own.
  Testing::ArenaRemoteSeam::Set({});
  GameSession* own = NewSession();
  ASSERT_NE(own->Remote(), nullptr);
  // The edited record has an address but no bearer, so the client is not configured, yet the flag
  // still gives the economy to the server.
  EXPECT_FALSE(own->Remote()->Configured());
  EXPECT_TRUE(own->ServerColonyEconomy());
  Testing::ServerColonyEconomySeam::Set(*own, false);
  EXPECT_FALSE(own->ServerColonyEconomy());
}

TEST_F(ArenaConnectionSessionTest, ANewColonyOverASetAsideSaveKeepsOnlyItsAccountOfTheOldConnection) {
  WithClients();
  NewSession()->SaveNow();
  // No backup of this model to play instead.
  std::filesystem::remove(SaveFile().string() + ".bak");
  // The record mixes fields that belong to the account with work in progress: pending requests, a
  // world checkpoint, a cached view and applied uses. Only the first kind may reach the new
  // colony.
  const std::string old =
      R"({"Url":"https://play.example","ProtectedBearer":"v1:AAAA","ProtectedDeletionReceipt":"v1:BBBB",)"
      R"("DeletionState":"accepted","PlayerId":"p-7","PendingRequest":"r-1","PendingOffer":"o-1",)"
      R"("PendingColony":{"requestId":"c-1"},"PendingColonyOperation":"ark","WorldCheckpoint":{"Resources":{}},)"
      R"("WorldCheckpointRevision":4,"ColonyEconomy":true,"AppliedWorldRevision":4,)"
      R"("CachedView":{"PlayerId":"p-7","WorldRevision":4},)"
      R"("DeviceId":"00112233445566778899aabbccddeeff","AppliedUses":{"u-1":true}})";
  // The changed resource model keeps the save from being opened as it is, so the session sets it
  // aside and starts a new colony.
  EditSave(old, 78);

  GameSession* session = NewSession();
  ASSERT_TRUE(session->IsReady());
  const ArenaConnection& carried = session->Arena()->Capture().Connection;
  ArenaConnection expected;
  // The new device id cannot be known beforehand, so it is taken from the result; a separate check
  // below makes sure it is not the old one.
  expected.DeviceId = carried.DeviceId;
  expected.Url = "https://play.example";
  expected.PlayerId = "p-7";
  expected.ProtectedBearer = "v1:AAAA";
  expected.ProtectedDeletionReceipt = "v1:BBBB";
  expected.DeletionState = "accepted";
  expected.ColonyEconomy = true;
  EXPECT_EQ(Saved(carried), Saved(expected));
  EXPECT_NE(carried.DeviceId, "00112233445566778899aabbccddeeff") << "a new record";
  ASSERT_NE(session->Remote(), nullptr);
  // Addresses are compared, not contents: an equal copy would fail, because later changes to the
  // record would not reach the client.
  EXPECT_EQ(&session->Remote()->Connection(), &carried) << "the client is made over the carried record";
  EXPECT_TRUE(session->ServerColonyEconomy());
  session->SaveNow();
  EXPECT_EQ(Engine::Json::WriteCompact(*SavedConnection()), Saved(expected));

  // Once the new colony's save stands, a reload restores it: nothing is carried again.
  GameSession* reloaded = NewSession();
  EXPECT_EQ(Saved(reloaded->Arena()->Capture().Connection), Saved(expected));
}

TEST_F(ArenaConnectionSessionTest, TheQuestsTakeTheCrateCatalogueOfTheViewTheClientStartsWith) {
  NewSession()->SaveNow();
  ArenaConnection connection;
  connection.Url = "https://play.example";
  // This record has an address but no cached view, so the quests must fall back on the built-in
  // catalogue.
  EditSave(Saved(connection));
  const int64_t builtIn = Economy::CrateCatalog179::CreateDefault().Revision;
  EXPECT_EQ(NewSession()->Quests()->CrateCatalog().Revision, builtIn) << "no view, no server catalogue";

  CrateCatalogState179 catalogue = Economy::CrateCatalog179::CreateDefault();
  // The changed revision marks this catalogue as the one from the view; the rest of it equals the
  // built-in one.
  catalogue.Revision = 7;
  // The view is created here with nothing set but the catalogue.
  connection.CachedView.emplace().CrateCatalog = catalogue;
  EditSave(Saved(connection));
  EXPECT_EQ(NewSession()->Quests()->CrateCatalog(), catalogue) << "the game's own client";
  // The save is written afresh so that the session with the test's client starts from the same
  // record as the one before it.
  EditSave(Saved(connection));
  WithClients();
  EXPECT_EQ(NewSession()->Quests()->CrateCatalog(), catalogue) << "a test's client";
}

}  // namespace
}  // namespace QuarnHalvane::Session
