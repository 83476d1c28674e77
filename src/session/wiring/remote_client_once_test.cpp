// A colony command over the real session and a real HTTPS exchange with a loopback server whose
// certificate the client pins: the command is on disk before the server sees it, and a session
// restarted from disk at any point before the acknowledging save sends the very same body, so
// that the server can tell the repeat and the colony applies its answer once.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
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

const std::string ColonyPath = Testing::LoopbackSessionFixture::ArenaPath("colony");

// The server's answer to the command: the world at revision 8.
std::string Answer() {
  Json::Object view;
  view.Set("PlayerId", "p1");
  view.Set("Quests", Json::Object());
  view.Set("Progress", Json::Object());
  view.Set("WorldRevision", 8);
  view.Set("ColonyEconomyProtocol", 1);
  view.Set("ColonyCommandProtocol", 140);
  const std::string world = R"({"Resources":{"Metal":5}})";
  view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(world));
  view.Set("WorldJson", world);
  return Json::WriteCompact(Value(std::move(view)));
}

class RemoteClientOnceTest : public Testing::LoopbackSessionFixture {
 protected:
  RemoteClientOnceTest() : LoopbackSessionFixture("once") {}

  // A colony whose server owns its economy at revision 7, signed in as "p1".
  void Prepare() {
    Start();
    building = session->Buildings()->CommandCenterInstance()->UniqueId();
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("ColonyEconomy", true);
    connection.Set("AppliedWorldRevision", 7);
    connection.Set("CachedView", Json::Parse(R"({"PlayerId":"p1","Progress":{},"Quests":{},"WorldRevision":7,)"
                                             R"("ColonyEconomyProtocol":1,"ColonyCommandProtocol":140})")
                                     .Value);
    WriteConnection(std::move(connection));
  }

  // A session from what is on disk, its client's merge filled: it applies a world whose
  // revision is past the applied one, once.
  Server::ArenaServerClient& Start() {
    StartSession();
    client->Hooks().TryApplyColonyEconomy = [this](const Server::ArenaRemoteView& view, bool) {
      if (view.WorldRevision > client->Connection().AppliedWorldRevision) {
        client->Connection().AppliedWorldRevision = view.WorldRevision;
        client->Connection().CachedView->WorldRevision = view.WorldRevision;
        ++applied;
      }
      return Server::ColonyMergeOutcome{Server::ColonyMergeOutcome::Kind::Applied, std::nullopt};
    };
    return *client;
  }
  void Upgrade(Server::ArenaServerClient& remote) {
    Json::Object values;
    values.Set("building", building);
    session->StartRoutine(
        remote.ColonyCommand("upgrade", Value(std::move(values)), [this] { ++finished; }, "colony", {}));
  }
  void Resend(Server::ArenaServerClient& remote) {
    session->StartRoutine(remote.ResendColonyCommand([this] { ++finished; }));
  }
  std::vector<std::string> Bodies() const { return LoopbackSessionFixture::Bodies("colony"); }

  std::string building;
  int applied = 0;
  int finished = 0;
};

TEST_F(RemoteClientOnceTest, TheCommandIsOnDiskBeforeTheServerSeesItAndARestartResendsItAsItWas) {
  Prepare();
  server.Answer(ColonyPath, {200, {{"X-Quarn-Resource-Encounter", "1"}}, Answer(), true});
  Upgrade(Start());
  ASSERT_TRUE(FramesUntil([&] { return !Bodies().empty(); })) << client->Error().value_or("no error");
  const std::string sent = Bodies().front();
  const Value onDisk = SavedConnection();
  ASSERT_NE(onDisk.Find("PendingColony"), nullptr);
  EXPECT_EQ(Json::WriteCompact(*onDisk.Find("PendingColony")), sent);
  EXPECT_EQ(Json::Parse(sent).Value.Find("expectedLevel")->AsInt64(),
            session->Buildings()->CommandCenterInstance()->Level());

  // The reply never came; the next run sends the same body under the same request id.
  End();
  server.Answer(ColonyPath, {200, {{"X-Quarn-Resource-Encounter", "1"}}, Answer(), false});
  Resend(Start());
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  EXPECT_EQ(client->Error(), std::nullopt);
  ASSERT_EQ(Bodies().size(), 2u);
  EXPECT_EQ(Bodies()[1], sent);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(client->LastColonyRequestId(), Json::Parse(sent).Value.Find("requestId")->AsString());
  EXPECT_EQ(SavedConnection().Find("PendingColony"), nullptr);
}

TEST_F(RemoteClientOnceTest, ACommandThatNeverReachedTheServerIsSentOnceReachable) {
  Prepare();
  // A certificate other than the pinned one: the handshake ends before any byte leaves.
  Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), std::string(64, '0'));
  Upgrade(Start());
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  EXPECT_TRUE(client->Error().has_value());
  EXPECT_TRUE(Bodies().empty());
  const std::string stored = Json::WriteCompact(*SavedConnection().Find("PendingColony"));
  End();

  Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), certificate.Pin());
  server.Answer(ColonyPath, {200, {{"X-Quarn-Resource-Encounter", "1"}}, Answer(), false});
  finished = 0;
  Resend(Start());
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  EXPECT_EQ(Bodies(), std::vector<std::string>{stored});
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(SavedConnection().Find("PendingColony"), nullptr);
}

TEST_F(RemoteClientOnceTest, AReplyAppliedBeforeTheAcknowledgingSaveIsAnsweredAgainAndAppliedOnce) {
  Prepare();
  server.Answer(ColonyPath, {200, {{"X-Quarn-Resource-Encounter", "1"}}, Answer(), false});
  Server::ArenaServerClient& first = Start();
  // The merge applies, then the game stops before the command's acknowledgement is saved.
  first.Hooks().TryApplyColonyEconomy = [this](const Server::ArenaRemoteView& view, bool) {
    client->Connection().AppliedWorldRevision = view.WorldRevision;
    ++applied;
    throw std::runtime_error("the game stopped before the acknowledging save");
    return Server::ColonyMergeOutcome{};
  };
  Upgrade(first);
  ASSERT_TRUE(FramesUntil([&] { return Bodies().size() == 1 && !client->Busy(); }));
  EXPECT_EQ(finished, 0);
  const std::string sent = Bodies().front();
  EXPECT_EQ(Json::WriteCompact(*SavedConnection().Find("PendingColony")), sent);
  End();

  // On disk the colony is still at revision 7: the same answer applies once more, and only once.
  applied = 0;
  Resend(Start());
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  ASSERT_EQ(Bodies().size(), 2u);
  EXPECT_EQ(Bodies()[1], sent);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(SavedConnection().Find("PendingColony"), nullptr);
  EXPECT_EQ(SavedConnection().Find("AppliedWorldRevision")->AsInt64(), 8);
}

}  // namespace
}  // namespace QuarnHalvane::Session
