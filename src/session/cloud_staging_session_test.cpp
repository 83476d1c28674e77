// A server world staged as the save: what is refused leaves the phone's files as they were, and
// a staged world is what the next session opens, with the connection ready to merge from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/arena_session.h"
#include "colony_link/colony_world_link.h"
#include "core/game_database.h"
#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "core/save/colony_link_save.h"
#include "core/save/game_save_data.h"
#include "economy/production/resource_inventory.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "quests/quest_service.h"
#include "server/colony_economy_snapshot.h"
#include "session/game_session.h"
#include "session/save_storage.h"
#include "session/wiring/colony_link_wiring.h"
#include "testing/arena_remote_seam.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Object;
using Engine::Json::Value;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string and no failure, so two reads of an absent save compare equal.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Uses EXPECT because a function that returns a value cannot hold an ASSERT. After a parse failure
// the test runs on with whatever value the parser left.
Value Json(std::string_view text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

// Walks member names downwards and stops at the first step that is not an object or lacks the
// name. It then returns the string "missing", which is not null, so a later IsNull check passes
// only for a member written as an explicit null. The result points into the value passed in, which
// must outlive its use; a temporary lasts to the end of the full expression.
const Value& At(const Value& value, std::initializer_list<std::string_view> path) {
  static const Value missing("missing");
  const Value* at = &value;
  for (std::string_view name : path) {
    at = at->IsObject() ? at->AsObject().Find(name) : nullptr;
    if (at == nullptr) return missing;
  }
  return *at;
}

class CloudStagingTest : public ::testing::Test {
 protected:
  CloudStagingTest() {
    Engine::Log::SetEchoToStderr(false);
    // The session's server client is a fake over a copy of the saved record, as the game's is.
    Testing::ArenaRemoteSeam::Set([this](ArenaConnection& record) {
      auto client = std::make_unique<Testing::FakeArenaRemoteClient>();
      client->connection = record;
      // The unique_ptr handed back gives the client away, so the fixture keeps only a raw pointer,
      // through which a test can edit the connection after the session has been created.
      clients.push_back(client.get());
      return client;
    });
  }
  // The pending profile is static and outlives the fixture. Without the reset, a test that staged
  // a world would leave "cloud" behind, and later tests that expect no pending profile would fail.
  ~CloudStagingTest() override { GameSession::PendingCloudProfile().reset(); }

  // Each call opens the same profile, "cloud", so a second call within a test loads what the first
  // session left in cloud.json.
  GameSession* NewSession() {
    GameSession* session = GameSession::Create(database, true, "cloud");
    EXPECT_TRUE(session->IsReady());
    return session;
  }
  // The client of the newest session. NewSession must have run first, as back() on an empty vector
  // is undefined, and a test that opens a second session gets that session's client from then on.
  Testing::FakeArenaRemoteClient& Client() { return *clients.back(); }
  std::filesystem::path Saves() const { return dataFolder.Path() / GameSession::SavesFolder; }
  std::filesystem::path SaveFile() const { return Saves() / "cloud.json"; }
  // Finds copies by name, since the middle of the file name varies. The iterator throws if the
  // saves folder does not exist, and its order is unspecified, so callers check the count before
  // they use an element.
  std::vector<std::filesystem::path> CloudCopies() const {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(Saves()))
      if (const std::string name = entry.path().filename().string();
          name.starts_with("cloud-before-cloud-") && name.ends_with(".json"))
        copies.push_back(entry.path());
    return copies;
  }
  // The running colony as the server would send it back, with its Metal set apart.
  Value ServerWorld(GameSession& session, double metal = 4321) {
    // Captures the session as it is now. Changes made afterwards, such as Link, are not in the
    // world, so the order of the two calls decides whether the world carries the link.
    Value world = Server::ColonyEconomySnapshot::ServerDocument(session.CaptureForAccountMigration());
    // The default of 4321 is a marker: the next session showing that amount of Metal proves that
    // it opened the staged world. The lookups are unchecked, so the document must have Resources
    // with Amounts.
    world.AsObject().Find("Resources")->AsObject().Find("Amounts")->AsObject().Set("Metal", Value(metal));
    return world;
  }
  // A linked colony that applied the dispatch "d-1" and the reward "r-1".
  static void Link(GameSession& session) {
    // Edits a copy of the state and adopts it whole. Each emplace starts a new set, so exactly one
    // dispatch and one reward count as applied, whatever the link held before.
    Core::ColonyLinkSave state = ColonyLinkOf(session)->State();
    state.Account = "acct";
    state.Applied.emplace().Insert("d-1");
    state.AppliedRewards.emplace().Insert("r-1");
    ColonyLinkOf(session)->Adopt(state);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  // Declared before frames and clients and so destroyed after them, which keeps the folder in
  // place while they are torn down.
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  std::vector<Testing::FakeArenaRemoteClient*> clients;
};

// Runs every refusal through the same steps: a new session, one change, a save, the staging
// attempt, then checks that file, copies, session and pending profile are untouched.
TEST_F(CloudStagingTest, ARefusedWorldWritesNothingAndTheSessionGoesOn) {
  struct Case {
    const char* name;
    // Changes the world, the session or the staging's arguments before it is staged.
    std::function<void(GameSession&, Testing::FakeArenaRemoteClient&, Value& world, std::string& text,
                       int64_t& revision, bool& fresh)>
        change;
    // Null leaves the log unchecked; otherwise at least one warning counted for this text is
    // required.
    const char* warning = nullptr;
  };
  const Case cases[] = {
      {"saving is blocked",
       [](GameSession& s, auto&, Value&, std::string&, int64_t&, bool&) { s.SetSaveBlockedReason("blocked"); }},
      {"revision 0", [](GameSession&, auto&, Value&, std::string&, int64_t& revision, bool&) { revision = 0; }},
      {"no text", [](GameSession&, auto&, Value&, std::string& text, int64_t&, bool&) { text = "-"; }},
      {"not JSON", [](GameSession&, auto&, Value&, std::string& text, int64_t&, bool&) { text = "{\"Buildings\":"; }},
      {"41 while 42 is applied",
       [](GameSession&, Testing::FakeArenaRemoteClient& client, Value&, std::string&, int64_t& revision, bool&) {
         // One revision behind the applied one: 41 is a valid number in itself, so only the
         // comparison with 42 can refuse it.
         client.connection.AppliedWorldRevision = 42;
         revision = 41;
       }},
      {"a shipment beyond its check",
       [](GameSession&, auto&, Value& world, std::string&, int64_t&, bool&) {
         // The section is well-formed JSON with a floor of -1 Metal, so the refusal has to come
         // from a check of its contents and not from the parser.
         world.AsObject().Set("Shipment207", Json(R"({"Protocol":2,"OverflowFloor":{"Metal":-1}})"));
       },
       ""},
      {"resource model 78", [](GameSession&, auto&, Value& world, std::string&, int64_t&,
                               bool&) { world.AsObject().Set("ResourceModelVersion", Value(78)); }},
      {"resource model as text", [](GameSession&, auto&, Value& world, std::string&, int64_t&,
                                    bool&) { world.AsObject().Set("ResourceModelVersion", Value("79")); }},
      {"no buildings",
       [](GameSession&, auto&, Value& world, std::string&, int64_t&, bool&) { world.AsObject().Remove("Buildings"); }},
      {"null buildings", [](GameSession&, auto&, Value& world, std::string&, int64_t&,
                            bool&) { world.AsObject().Set("Buildings", Value()); }},
      {"no world map",
       [](GameSession&, auto&, Value& world, std::string&, int64_t&, bool&) { world.AsObject().Remove("WorldMap"); }},
      {"the link lacks an applied dispatch",
       [](GameSession& s, auto&, Value& world, std::string&, int64_t&, bool&) {
         // The world was captured before this link existed, so the session's link is copied into
         // it first. Emptying Applied then leaves the missing "d-1" as the one difference between
         // the two.
         Link(s);
         world.AsObject().Set("ColonyLink",
                              Engine::Json::ToJson(ColonyLinkOf(s)->State(), Engine::Json::Profile::Server));
         world.AsObject().Find("ColonyLink")->AsObject().Set("Applied", Json("[]"));
       },
       GameSession::NewerLinkWarning},
      {"the link lacks an applied reward",
       [](GameSession& s, auto&, Value& world, std::string&, int64_t&, bool&) {
         Link(s);
         world.AsObject().Set("ColonyLink",
                              Engine::Json::ToJson(ColonyLinkOf(s)->State(), Engine::Json::Profile::Server));
         // Here Applied still matches and only "r-1" is missing, which shows that rewards are
         // compared as well as dispatches.
         world.AsObject().Find("ColonyLink")->AsObject().Set("AppliedRewards", Json("[]"));
       },
       GameSession::NewerLinkWarning},
      {"the link is of another account",
       [](GameSession& s, auto&, Value& world, std::string&, int64_t&, bool&) {
         Link(s);
         world.AsObject().Set("ColonyLink",
                              Engine::Json::ToJson(ColonyLinkOf(s)->State(), Engine::Json::Profile::Server));
         // Both applied sets still match, so the account, "other" against "acct", is the only
         // ground for refusal.
         world.AsObject().Find("ColonyLink")->AsObject().Set("Account", Value("other"));
       },
       GameSession::NewerLinkWarning},
      {"no link section",
       [](GameSession& s, auto&, Value& world, std::string&, int64_t&, bool&) {
         Link(s);
         world.AsObject().Remove("ColonyLink");
       },
       GameSession::NewerLinkWarning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before NewSession, which opens cloud.json: otherwise a case would start from the
    // previous one's save, and its copies could be counted here.
    std::filesystem::remove_all(Saves());
    GameSession* session = NewSession();
    Value world = ServerWorld(*session);
    // Stays empty unless a case supplies its own text; empty means that the world is written out
    // after the change, so edits to the world take effect.
    std::string text;
    int64_t revision = 42;
    bool fresh = false;
    c.change(*session, Client(), world, text, revision, fresh);
    if (text.empty()) text = Engine::Json::WriteCompact(world);
    // A case asks for truly empty text with "-". This has to follow the line above, which would
    // otherwise fill the cleared text with the world.
    if (text == "-") text.clear();
    // Saving after the change puts a case's link into the file, so any later difference comes from
    // the staging alone. A blocked session skips this step, and its file is compared as it stands.
    if (!session->IsSaveBlocked()) session->SaveNow();
    const std::string before = ReadText(SaveFile());
    // Opened after the save, so warnings logged while the case was set up are not counted.
    Engine::LogCapture log;

    EXPECT_FALSE(session->StageCloudWorld(text, revision, nullptr, false, fresh));
    EXPECT_EQ(ReadText(SaveFile()), before);
    EXPECT_TRUE(CloudCopies().empty());
    EXPECT_TRUE(session->IsReady());
    EXPECT_FALSE(GameSession::PendingCloudProfile().has_value());
    if (c.warning != nullptr) EXPECT_GE(log.Count(Engine::LogLevel::Warning, c.warning), 1);
  }
}

// Counterpart of the "no link section" refusal: the same kind of world, without a link over a
// linked colony, is accepted when the last argument marks the colony as fresh.
TEST_F(CloudStagingTest, AFreshColonyIsStagedOverANewerLink) {
  GameSession* session = NewSession();
  Link(*session);
  Value world = ServerWorld(*session);
  world.AsObject().Remove("ColonyLink");
  EXPECT_TRUE(session->StageCloudWorld(Engine::Json::WriteCompact(world), 3, nullptr, false, true));
  EXPECT_EQ(At(Json(ReadText(SaveFile())), {"ColonyLink"}).IsObject(), false);
}

TEST_F(CloudStagingTest, TheStagedWorldCarriesTheConnectionToMergeFromAndTheNextSessionOpensIt) {
  GameSession* session = NewSession();
  Link(*session);
  Testing::FakeArenaRemoteClient& client = Client();
  // An older revision and three pending requests are planted so that the checks below can tell
  // what staging replaces, 7 by 42, and what it clears.
  client.connection.AppliedWorldRevision = 7;
  client.connection.PendingProgress = Json(R"({"save":{}})");
  client.connection.PendingColony = Json(R"({"requestId":"c-1"})");
  client.connection.PendingPvp = Json(R"({"requestId":"p-1"})");
  client.connection.CachedView.emplace().WorldJson = "{}";
  // The view's protocol of 1 is what makes ColonyEconomy true in the staged connection; the next
  // test leaves the view alone and gets false.
  client.EditView().ColonyEconomyProtocol = 1;
  Value world = ServerWorld(*session);
  // The server writes nulls; none of them may reach the save as a null section.
  world.AsObject().Set("DefenseRepair", Value());
  // Arena and Quests are included on purpose: the stored checkpoint must come out with Resources
  // alone.
  const Value checkpoint = Json(R"({"Resources":{"Amounts":{"Metal":1}},"Arena":{},"Quests":{}})");
  // Captured before the staging, which ends the session, and in the save profile, so that it can
  // be compared directly with the section in the file.
  const Value quests = Engine::Json::ToJson(session->Quests()->Capture(), Engine::Json::Profile::Save);
  session->SaveNow();
  const std::string before = ReadText(SaveFile());

  ASSERT_TRUE(session->StageCloudWorld(Engine::Json::WriteCompact(world), 42, &checkpoint, true, false));
  EXPECT_FALSE(session->IsReady());
  EXPECT_EQ(GameSession::PendingCloudProfile(), std::string("cloud"));
  const std::vector<std::filesystem::path> copies = CloudCopies();
  ASSERT_EQ(copies.size(), 1u) << copies.front();
  EXPECT_EQ(ReadText(copies[0]), before);

  const std::string stagedText = ReadText(SaveFile());
  const Value staged = Json(stagedText);
  for (const Engine::Json::Member& section : staged.AsObject()) EXPECT_FALSE(section.Value.IsNull()) << section.Name;
  const Value& connection = At(staged, {"Arena", "Connection"});
  // These null checks need the members to be written as nulls, since At gives a non-null value for
  // an absent one.
  EXPECT_TRUE(At(connection, {"PendingProgress"}).IsNull());
  EXPECT_EQ(At(connection, {"AppliedWorldRevision"}), Value(42));
  EXPECT_EQ(At(connection, {"WorldCheckpointRevision"}), Value(42));
  EXPECT_EQ(At(connection, {"ColonyEconomy"}), Value(true));
  EXPECT_TRUE(At(connection, {"PendingColony"}).IsNull());
  EXPECT_TRUE(At(connection, {"PendingPvp"}).IsNull());
  EXPECT_TRUE(At(connection, {"CachedView", "WorldJson"}).IsNull());
  EXPECT_EQ(Engine::Json::WriteCompact(At(connection, {"WorldCheckpoint"})),
            R"({"Resources":{"Amounts":{"Metal":1}}})");
  EXPECT_EQ(At(staged, {"Quests"}), quests);
  // The session is over: nothing it does writes again.
  session->SaveNow();
  EXPECT_EQ(ReadText(SaveFile()), stagedText);

  GameSession* next = NewSession();
  EXPECT_EQ(next->Inventory()->Get(database->GetResource("Metal")), 4321);
  EXPECT_EQ(ColonyLinkOf(*next)->State().Account, "acct");
  const ArenaConnection& carried = next->Arena()->Capture().Connection;
  EXPECT_EQ(carried.AppliedWorldRevision, 42);
  EXPECT_EQ(carried.WorldCheckpointRevision, 42);
  EXPECT_TRUE(carried.ColonyEconomy);
  EXPECT_FALSE(carried.PendingProgress.has_value());
  EXPECT_TRUE(next->ServerColonyEconomy());
}

TEST_F(CloudStagingTest, WithoutACheckpointTheWorldItselfIsTheBaseAndAFreshColonyHasNoQuests) {
  GameSession* session = NewSession();
  Value world = ServerWorld(*session);
  world.AsObject().Set("Arena", Json(R"({"Connection":{"PlayerId":"server-copy"}})"));
  world.AsObject().Set("Quests", Json(R"({"Journal":{}})"));
  ASSERT_TRUE(session->StageCloudWorld(Engine::Json::WriteCompact(world), 5, nullptr, false, true));

  const Value staged = Json(ReadText(SaveFile()));
  // With no checkpoint passed, the base to merge from is the world less its Arena and Quests, the
  // same two sections that are dropped from a checkpoint passed in.
  Value expected = world;
  expected.AsObject().Remove("Arena");
  expected.AsObject().Remove("Quests");
  EXPECT_EQ(At(staged, {"Arena", "Connection", "WorldCheckpoint"}), expected);
  // An empty object and not an absent section: the server's Journal is dropped and the session's
  // quests are not carried over.
  EXPECT_EQ(At(staged, {"Quests"}), Value(Object()));
  EXPECT_EQ(At(staged, {"Arena", "Connection", "ColonyEconomy"}), Value(false)) << "no view of protocol 1";
  EXPECT_EQ(At(staged, {"Arena", "Connection", "PlayerId"}), Value("")) << "the phone's arena, not the server's";
}

// The entry staging with a stand-in for the server entry's document builder.
struct EntryPrepare {
  // Returned by copy at each call, so a change made after Function() still counts. The function
  // holds a pointer to this object, which must outlive it.
  Value document;
  int calls = 0;
  std::string owner;
  Value localArena;
  std::function<Value(const Core::ArenaRemoteView&, const Value&, const std::string&)> Function() {
    return [this](const Core::ArenaRemoteView&, const Value& arena, const std::string& player) {
      ++calls;
      owner = player;
      localArena = arena;
      return document;
    };
  }
};

// The prefix differs from the one CloudCopies looks for, so neither helper counts the other's
// files.
std::vector<std::filesystem::path> EntryCopies(const std::filesystem::path& saves) {
  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(saves))
    if (const std::string name = entry.path().filename().string();
        name.starts_with("cloud-before-entry-") && name.ends_with(".json"))
      copies.push_back(entry.path());
  return copies;
}

TEST_F(CloudStagingTest, TheServerEntryKeepsTheOldSaveWritesTheDocumentAndTheNextSessionOpensIt) {
  GameSession* session = NewSession();
  Client().connection.PlayerId = "acct";
  session->SaveNow();
  const std::string before = ReadText(SaveFile());
  EntryPrepare prepare;
  // Starting from the session's own save gives a document that the next session can load; Metal at
  // 2468 is what tells it from the old save.
  prepare.document = Json(before);
  prepare.document.AsObject().Find("Resources")->AsObject().Find("Amounts")->AsObject().Set("Metal", Value(2468.0));

  ASSERT_TRUE(session->StageServerEntry208(Core::ArenaRemoteView{}, prepare.Function()));
  EXPECT_EQ(prepare.calls, 1);
  EXPECT_EQ(prepare.owner, "acct");
  EXPECT_TRUE(prepare.localArena.AsObject().Find("Connection") != nullptr);
  EXPECT_FALSE(session->IsReady());
  const std::vector<std::filesystem::path> copies = EntryCopies(Saves());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadText(copies[0]), before);
  EXPECT_EQ(ReadText(SaveFile()), Engine::Json::WriteIndented(prepare.document));

  GameSession* next = NewSession();
  EXPECT_EQ(next->Inventory()->Get(database->GetResource("Metal")), 2468);
}

TEST_F(CloudStagingTest, TheServerEntryIsRefusedOrFailsWithTheOldSaveInPlace) {
  struct Case {
    const char* name;
    std::function<void(GameSession&, EntryPrepare&)> change;
    // The error raised, none for a refusal.
    const char* error = nullptr;
    // Whether the builder is expected to run. The two refusals must come before it is called, so
    // the call count tells a refusal from a failure while building.
    bool prepared = true;
  };
  const Case cases[] = {
      {"saving is blocked", [](GameSession& s, EntryPrepare&) { s.SetSaveBlockedReason("blocked"); }, nullptr, false},
      {"the link is busy", [](GameSession& s, EntryPrepare&) { ColonyLinkOf(s)->SetNetworkBusy(true); }, nullptr,
       false},
      {"the document cannot be built", [](GameSession&, EntryPrepare& prepare) { prepare.document = Value("throw"); },
       "Tam sunucu kaydı doğrulanamadı."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Saves());
    GameSession* session = NewSession();
    session->SaveNow();
    const std::string before = ReadText(SaveFile());
    EntryPrepare prepare;
    prepare.document = Json(before);
    c.change(*session, prepare);
    auto function = prepare.Function();
    // Wraps the builder so that a string document, "throw", raises the error. The inner function
    // runs first, so the failed build still counts as one call.
    const auto throwing = [&](const Core::ArenaRemoteView& view, const Value& arena, const std::string& owner) {
      Value built = function(view, arena, owner);
      if (built.IsString()) throw std::logic_error("Tam sunucu kaydı doğrulanamadı.");
      return built;
    };
    if (c.error != nullptr) {
      try {
        session->StageServerEntry208(Core::ArenaRemoteView{}, throwing);
        // Reached only if nothing was thrown. It records a failure without throwing, so the
        // handler below does not catch it.
        ADD_FAILURE() << "no error";
      } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), c.error);
      }
    } else {
      EXPECT_FALSE(session->StageServerEntry208(Core::ArenaRemoteView{}, throwing));
    }
    EXPECT_EQ(prepare.calls, c.prepared ? 1 : 0);
    EXPECT_EQ(ReadText(SaveFile()), before);
    // Holds for the failed build too: an error from the builder leaves no copy behind, unlike a
    // failed read-back, which keeps one.
    EXPECT_TRUE(EntryCopies(Saves()).empty());
    EXPECT_TRUE(session->IsReady());
  }
}

TEST_F(CloudStagingTest, AnEntryDocumentThatDoesNotReadBackAsWrittenFailsAndTheSessionGoesOn) {
  GameSession* session = NewSession();
  session->SaveNow();
  const std::string before = ReadText(SaveFile());
  EntryPrepare prepare;
  prepare.document = Json(before);
  // Written whole, but above what a read takes back.
  prepare.document.AsObject().Set("Padding", Value(std::string(before.size() + 4096, 'x')));
  const uint64_t limit = Engine::FileSystem::MaxReadBytes();
  Engine::FileSystem::SetMaxReadBytes(before.size() + 1024);
  try {
    session->StageServerEntry208(Core::ArenaRemoteView{}, prepare.Function());
    ADD_FAILURE() << "no error";
  } catch (const SaveIoException& error) {
    EXPECT_STREQ(error.what(), GameSession::EntryWriteFailedText);
  }
  // The limit is static, so it is put back before the assertions: a failing ASSERT returns at once
  // and would leave the small limit to later tests.
  Engine::FileSystem::SetMaxReadBytes(limit);
  EXPECT_TRUE(session->IsReady());
  EXPECT_FALSE(GameSession::PendingCloudProfile().has_value());
  // The document was built here, so the old save had already been copied when the read-back
  // failed. The assertion also guards the index on the next line.
  ASSERT_EQ(EntryCopies(Saves()).size(), 1u);
  EXPECT_EQ(ReadText(EntryCopies(Saves())[0]), before) << "the old colony is kept";
}

}  // namespace
}  // namespace QuarnHalvane::Session
