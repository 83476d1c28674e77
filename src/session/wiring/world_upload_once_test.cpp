// The world upload and the background poll over the real session and a real HTTPS exchange with
// a loopback server whose certificate the client pins: the upload is on disk before the server
// sees it, a session restarted at any point before the clearing save sends the very same body,
// and the poll stays quiet while the player has something waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "account/account_entry_gate.h"
#include "core/game_database.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client.h"
#include "server/arena_world_transfer_140.h"
#include "session/game_session.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/loopback_session_fixture.h"

namespace QuarnHalvane::Session {
namespace {

namespace Json = Engine::Json;
using Json::Value;

std::string Path(std::string_view operation) { return Testing::LoopbackSessionFixture::ArenaPath(operation); }

Json::Object View(int64_t revision) {
  Json::Object view;
  view.Set("PlayerId", "p1");
  view.Set("Quests", Json::Object());
  view.Set("Progress", Json::Object());
  view.Set("WorldRevision", revision);
  view.Set("ColonyEconomyProtocol", 1);
  view.Set("ColonyCommandProtocol", 140);
  return view;
}

// The server's world read at revision 7, with nothing new.
std::string WorldAnswer() { return Json::WriteCompact(Value(View(7))); }

// The server stored the upload: its world at revision 8.
std::string SaveAnswer() {
  Json::Object view = View(8);
  view.Set("AppliedSourceRevision", 7);
  const std::string world = R"({"Resources":{"Metal":5}})";
  view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(world));
  view.Set("WorldJson", world);
  return Json::WriteCompact(Value(std::move(view)));
}

class WorldUploadOnceTest : public Testing::LoopbackSessionFixture {
 protected:
  WorldUploadOnceTest() : LoopbackSessionFixture("upload") {}

  std::optional<std::string> SavedUpload() const {
    const Value connection = SavedConnection();
    const Value* stored = connection.Find("PendingProgress");
    return stored ? std::optional(Json::WriteCompact(*stored)) : std::nullopt;
  }

  // A colony whose server owns its economy at revision 7, signed in as "p1"; `more` adds to the
  // stored connection.
  void Prepare(const std::function<void(Json::Object&)>& more = {}) {
    Start();
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("ColonyEconomy", true);
    connection.Set("AppliedWorldRevision", 7);
    connection.Set("WorldCheckpoint", Json::Parse(R"({"Resources":{"Metal":1}})").Value);
    connection.Set("WorldCheckpointRevision", 7);
    connection.Set("CachedView", Value(View(7)));
    if (more) more(connection);
    WriteConnection(std::move(connection));
  }

  // A session from what is on disk, its client's merge filled: it applies a world whose
  // revision is past the applied one, once.
  Server::ArenaServerClient& Start() {
    StartSession();
    client->Hooks().TryApplyColonyEconomy = [this](const Server::ArenaRemoteView& view, bool acceptedWorldSave) {
      if (view.WorldRevision > client->Connection().AppliedWorldRevision) {
        client->Connection().AppliedWorldRevision = view.WorldRevision;
        client->Connection().WorldCheckpointRevision = view.WorldRevision;
        if (acceptedWorldSave) client->Connection().PendingProgress.reset();
        ++applied;
      }
      return Server::ColonyMergeOutcome{Server::ColonyMergeOutcome::Kind::Applied, std::nullopt};
    };
    return *client;
  }
  // Frames enough for a request to have reached the server, were one sent.
  void FramesForAWhile() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < limit) {
      std::this_thread::yield();
      frames.Step(0.001);
    }
  }
  void Upload(Server::ArenaServerClient& remote) {
    session->StartRoutine(remote.UploadWorld([this] { ++finished; }));
  }

  int applied = 0;
  int finished = 0;
};

TEST_F(WorldUploadOnceTest, TheUploadIsOnDiskBeforeTheServerSeesItAndARestartResendsItAsItWas) {
  Prepare();
  server.Answer(Path("world"), Reply(WorldAnswer()));
  server.Answer(Path("world-save"), Reply(SaveAnswer(), true));
  Upload(Start());
  ASSERT_TRUE(FramesUntil([&] { return !Bodies("world-save").empty(); })) << client->Error().value_or("no error");
  const std::string sent = Bodies("world-save").front();
  EXPECT_EQ(SavedUpload(), sent);
  const Value body = Json::Parse(sent).Value;
  EXPECT_EQ(body.Find("revision")->AsInt64(), 7);
  EXPECT_EQ(body.Find("save")->Find("Arena"), nullptr);
  // The server's own sections went back as the checkpoint holds them.
  EXPECT_EQ(Json::WriteCompact(*body.Find("save")->Find("Resources")), R"({"Metal":1})");

  // The reply never came; the next run sends the same body, with no world read first.
  End();
  server.Answer(Path("world-save"), Reply(SaveAnswer()));
  Upload(Start());
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_EQ(Bodies("world-save"), (std::vector<std::string>{sent, sent}));
  EXPECT_EQ(Bodies("world").size(), 1u);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(SavedUpload(), std::nullopt);
  EXPECT_EQ(SavedConnection().Find("AppliedWorldRevision")->AsInt64(), 8);
}

TEST_F(WorldUploadOnceTest, AnUploadThatNeverReachedTheServerIsSentOnceReachable) {
  Prepare([](Json::Object& connection) {
    // Stored by an earlier run that stopped before sending.
    connection.Set("PendingProgress", Json::Parse(R"({"requestId":"0123456789abcdef0123456789abcdef",)"
                                                  R"("revision":7,"save":{"Resources":{"Metal":1}}})")
                                          .Value);
  });
  Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), std::string(64, '0'));
  Upload(Start());
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  EXPECT_TRUE(client->Error().has_value());
  EXPECT_TRUE(server.Requests().empty());
  const std::optional<std::string> stored = SavedUpload();
  ASSERT_TRUE(stored.has_value());
  End();

  Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), certificate.Pin());
  server.Answer(Path("world-save"), Reply(SaveAnswer()));
  finished = 0;
  Upload(Start());
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  EXPECT_EQ(Bodies("world-save"), std::vector<std::string>{*stored});
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(SavedUpload(), std::nullopt);
}

TEST_F(WorldUploadOnceTest, AReplyMergedBeforeTheClearingSaveIsAnsweredAgainAndMergedOnce) {
  Prepare();
  server.Answer(Path("world"), Reply(WorldAnswer()));
  server.Answer(Path("world-save"), Reply(SaveAnswer()));
  Server::ArenaServerClient& first = Start();
  // The merge applies, then the game stops before the upload's clearing save.
  first.Hooks().TryApplyColonyEconomy = [this](const Server::ArenaRemoteView& view, bool acceptedWorldSave) {
    if (!acceptedWorldSave) return Server::ColonyMergeOutcome{Server::ColonyMergeOutcome::Kind::Applied, std::nullopt};
    client->Connection().AppliedWorldRevision = view.WorldRevision;
    ++applied;
    throw std::runtime_error("the game stopped before the clearing save");
  };
  Upload(first);
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  const std::vector<std::string> sent = Bodies("world-save");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(SavedUpload(), sent.front());
  EXPECT_FALSE(client->WorldUploadBusy());
  End();

  // On disk the colony is still at revision 7: the same answer merges once more, and only once.
  applied = 0;
  finished = 0;
  Upload(Start());
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_EQ(Bodies("world-save"), (std::vector<std::string>{sent.front(), sent.front()}));
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(SavedUpload(), std::nullopt);
  EXPECT_EQ(SavedConnection().Find("AppliedWorldRevision")->AsInt64(), 8);
}

TEST_F(WorldUploadOnceTest, ThePollStaysQuietWhileThePlayerHasSomethingWaiting) {
  struct Case {
    const char* name;
    const char* member;  // stored in the connection; none for the entry gate
  };
  const std::vector<Case> cases = {
      {"the entry gate blocks", nullptr},
      {"a PvP command waits", "PendingPvp"},
      {"an alliance command waits", "PendingAlliance"},
      {"a committee command waits", "PendingCommittee"},
  };
  for (const Case& c : cases) {
    Prepare([&c](Json::Object& connection) {
      if (c.member) connection.Set(c.member, Json::Parse(R"({"requestId":"w"})").Value);
    });
    server.Answer(Path("world"), Reply(WorldAnswer()));
    Start();
    std::optional<Account::AccountEntryGate> gate;
    if (!c.member) gate.emplace();
    session->PollColonyEconomy();
    session->AutoSave();
    FramesForAWhile();
    EXPECT_TRUE(server.Requests().empty()) << c.name;
    End();
  }
  // With nothing waiting the same poll reads the world, and the autosave then uploads it.
  Prepare();
  server.Answer(Path("world"), Reply(WorldAnswer()));
  server.Answer(Path("world-save"), Reply(SaveAnswer()));
  Start();
  session->PollColonyEconomy();
  ASSERT_TRUE(FramesUntil([&] { return Bodies("world").size() == 1 && client->CanStartBackground(); }));
  EXPECT_FALSE(client->PollDue140());
  session->AutoSave();
  ASSERT_TRUE(FramesUntil([&] { return Bodies("world-save").size() == 1 && client->CanStartBackground(); }));
  EXPECT_EQ(SavedUpload(), std::nullopt);
}

}  // namespace
}  // namespace QuarnHalvane::Session
