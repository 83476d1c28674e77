// An alliance donation and a captain step over the real session and a real HTTPS exchange with a
// loopback server whose certificate the client pins: each command is on disk before the server
// sees it, a session restarted from disk sends the very same body under the same request id,
// and the colony pays once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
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
using Route = Testing::LoopbackHttpsServer::Route;

class RemoteCommandOnceTest : public Testing::LoopbackSessionFixture {
 protected:
  RemoteCommandOnceTest() : LoopbackSessionFixture("once") {}

  // The server's world: the colony's Metal and Velix less what the donation took.
  std::string World(double metalTaken, int64_t velixTaken) const {
    Json::Object amounts;
    amounts.Set("Metal", metal - metalTaken);
    Json::Object resources;
    resources.Set("Amounts", std::move(amounts));
    Json::Object diamond;
    diamond.Set("Balance", velix - velixTaken);
    Json::Object world;
    world.Set("Resources", std::move(resources));
    world.Set("Diamond", std::move(diamond));
    return Json::WriteCompact(Value(std::move(world)));
  }
  static Route Answer(int64_t revision, const std::string& world, int32_t protocol, bool stall = false) {
    Json::Object view;
    view.Set("PlayerId", "p1");
    view.Set("Quests", Json::Object());
    view.Set("Progress", Json::Object());
    view.Set("WorldRevision", revision);
    view.Set("ColonyPvpRevision", revision);
    view.Set("ColonyPvpBaseRevision", 7);
    view.Set("ColonyEconomyProtocol", protocol);
    view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(world));
    view.Set("WorldJson", world);
    return {200, {{"X-Quarn-Resource-Encounter", "1"}}, Json::WriteCompact(Value(std::move(view))), stall};
  }

  // A colony signed in as "p1" at applied revision 7, its checkpoint the colony's own Metal and
  // Velix; `serverEconomy`: the server owns the colony economy.
  void Prepare(bool serverEconomy) {
    Start();
    metal = session->Inventory()->Get(session->Database()->GetResource("Metal"));
    velix = session->Diamond()->Balance();
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("ColonyEconomy", serverEconomy);
    connection.Set("AppliedWorldRevision", 7);
    connection.Set("WorldCheckpointRevision", 7);
    connection.Set("WorldCheckpoint", Json::Parse(World(0, 0)).Value);
    Json::Object view =
        Json::Parse(R"({"PlayerId":"p1","Progress":{},"Quests":{},"WorldRevision":7})").Value.AsObject();
    view.Set("ColonyEconomyProtocol", serverEconomy ? 1 : 0);
    connection.Set("CachedView", Value(std::move(view)));
    WriteConnection(std::move(connection));
  }

  // A session from what is on disk. Its client's world upload does nothing but what the test
  // asks of it; its merge applies a world past the applied revision, once.
  Server::ArenaServerClient& Start() {
    StartSession();
    client->Hooks().UploadWorldCore = [this]() -> Engine::Routine {
      if (duringUpload) duringUpload();
      co_return;
    };
    client->Hooks().TryApplyColonyEconomy = [this](const Server::ArenaRemoteView& view, bool) {
      if (view.WorldRevision > client->Connection().AppliedWorldRevision) {
        client->Connection().AppliedWorldRevision = view.WorldRevision;
        client->Connection().WorldCheckpointRevision = view.WorldRevision;
        ++merged;
      }
      return Server::ColonyMergeOutcome{Server::ColonyMergeOutcome::Kind::Applied, std::nullopt};
    };
    return *client;
  }
  double Metal() const { return session->Inventory()->Get(session->Database()->GetResource("Metal")); }

  void Donate(Server::ArenaServerClient& remote, const char* action = "donate") {
    session->StartRoutine(
        remote.AllianceCommand(action, Json::Parse(R"({"resource":"Metal"})").Value, [this] { ++finished; }));
  }

  std::function<void()> duringUpload;
  double metal = 0;
  int64_t velix = 0;
  int merged = 0;
  int finished = 0;
};

TEST_F(RemoteCommandOnceTest, ADonationRestartedAfterItsStoreOrItsSendIsPaidOnce) {
  for (const bool reachedServer : {false, true}) {
    SCOPED_TRACE(reachedServer ? "restarted after the send" : "restarted after the store");
    Prepare(false);
    ASSERT_GE(metal, 100);
    const int64_t velixTaken = velix >= 5 ? 5 : 0;
    const std::string donated = World(100, velixTaken);
    server.Answer(ArenaPath("alliance"), Answer(7, World(0, 0), 0));
    const std::size_t before = Bodies("alliance").size();
    // The "view" read is answered; then the body is stored and leaves, but never reaches the
    // server (another certificate) or is never answered.
    duringUpload = [&] {
      if (reachedServer)
        server.Answer(ArenaPath("alliance"), Answer(8, donated, 0, true));
      else
        Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), std::string(64, '0'));
    };
    finished = 0;
    Donate(Start());
    ASSERT_TRUE(FramesUntil([&] { return reachedServer ? Bodies("alliance").size() == before + 2 : finished == 1; }))
        << client->Error().value_or("no error");
    const Value saved = SavedConnection();
    const Value* stored = saved.Find("PendingAlliance");
    ASSERT_NE(stored, nullptr);
    const std::string body = Json::WriteCompact(*stored);
    if (reachedServer) {
      EXPECT_EQ(Bodies("alliance").back(), body);
    }
    EXPECT_EQ(Metal(), metal);
    End();

    // The next run sends the stored body under its first request id, whatever it was asked.
    Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), certificate.Pin());
    server.Answer(ArenaPath("alliance"), Answer(8, donated, 0));
    duringUpload = {};
    finished = 0;
    Donate(Start(), "help");
    ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
    EXPECT_EQ(client->Error(), std::nullopt);
    EXPECT_EQ(Bodies("alliance").back(), body);
    EXPECT_EQ(Metal(), metal - 100);
    EXPECT_EQ(session->Diamond()->Balance(), velix - velixTaken);
    EXPECT_EQ(SavedConnection().Find("PendingAlliance"), nullptr);
    EXPECT_EQ(SavedConnection().Find("AppliedWorldRevision")->AsInt64(), 8);

    // The same answer once more (a duplicated reply) takes nothing.
    finished = 0;
    Donate(*client, "view");
    ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
    EXPECT_EQ(client->Error(), std::nullopt);
    EXPECT_EQ(Bodies("alliance").back(), R"({"action":"view"})");
    EXPECT_EQ(Metal(), metal - 100);
    End();
    // A restart keeps what was paid.
    Start();
    EXPECT_EQ(Metal(), metal - 100);
    End();
  }
}

TEST_F(RemoteCommandOnceTest, ADonationRestartedAfterItsApplyBeforeTheClearingSaveIsPaidOnce) {
  Prepare(false);
  ASSERT_GE(metal, 100);
  const int64_t velixTaken = velix >= 5 ? 5 : 0;
  const std::string donated = World(100, velixTaken);
  server.Answer(ArenaPath("alliance"), Answer(7, World(0, 0), 0));
  duringUpload = [&] { server.Answer(ArenaPath("alliance"), Answer(8, donated, 0)); };
  finished = 0;
  Donate(Start());
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  ASSERT_EQ(client->Error(), std::nullopt);
  ASSERT_EQ(Metal(), metal - 100);
  const std::string body = Bodies("alliance").back();
  End();

  // The game stopped between the applier's save and the clearing one: the disk is as the
  // applier's save left it, which the clearing save kept as the backup.
  std::filesystem::path backup = SaveFile();
  backup += ".bak";
  const std::string applied = ReadText(backup);
  std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << applied;
  const Value saved = SavedConnection();
  ASSERT_NE(saved.Find("PendingAlliance"), nullptr);
  ASSERT_EQ(Json::WriteCompact(*saved.Find("PendingAlliance")), body);
  ASSERT_EQ(saved.Find("AppliedWorldRevision")->AsInt64(), 8);

  // The next run re-sends the stored body; the server's repeated answer is at the applied
  // revision and takes nothing more.
  server.Answer(ArenaPath("alliance"), Answer(8, donated, 0));
  duringUpload = {};
  finished = 0;
  Donate(Start(), "help");
  EXPECT_EQ(Metal(), metal - 100);
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_EQ(Bodies("alliance").back(), body);
  EXPECT_EQ(Metal(), metal - 100);
  EXPECT_EQ(session->Diamond()->Balance(), velix - velixTaken);
  EXPECT_EQ(SavedConnection().Find("PendingAlliance"), nullptr);
  EXPECT_EQ(SavedConnection().Find("AppliedWorldRevision")->AsInt64(), 8);
  End();
  Start();
  EXPECT_EQ(Metal(), metal - 100);
}

TEST_F(RemoteCommandOnceTest, ACaptainStepRestartedAfterItsSendOrItsApplyIsAppliedOnce) {
  const Value payload = Json::Parse(R"({"action":"xp","captain":"c1","target":"c2","universal":false})").Value;
  for (const bool applied : {false, true}) {
    SCOPED_TRACE(applied ? "restarted after the apply, before the clearing save" : "restarted after the send");
    Prepare(true);
    server.Answer(ArenaPath("captain-develop"), Answer(8, World(0, 0), 1, !applied));
    const std::size_t before = Bodies("captain-develop").size();
    Server::ArenaServerClient& first = Start();
    if (applied) {
      // The merge applies, then the game stops before the command's acknowledgement is saved.
      first.Hooks().TryApplyColonyEconomy = [this](const Server::ArenaRemoteView& view, bool) {
        client->Connection().AppliedWorldRevision = view.WorldRevision;
        ++merged;
        throw std::runtime_error("the game stopped before the acknowledging save");
        return Server::ColonyMergeOutcome{};
      };
    }
    finished = 0;
    session->StartRoutine(first.DevelopCaptain(payload, [this] { ++finished; }));
    ASSERT_TRUE(
        FramesUntil([&] { return Bodies("captain-develop").size() == before + 1 && (!applied || !client->Busy()); }));
    EXPECT_EQ(finished, 0);
    const std::string sent = Bodies("captain-develop").back();
    EXPECT_EQ(Json::Parse(sent).Value.Find("worldRevision")->AsInt64(), 7);
    EXPECT_EQ(Json::WriteCompact(*SavedConnection().Find("PendingCaptain")), sent);
    End();

    // On disk the colony is still at revision 7: the same answer applies once.
    merged = 0;
    server.Answer(ArenaPath("captain-develop"), Answer(8, World(0, 0), 1));
    Server::ArenaServerClient& again = Start();
    session->StartRoutine(again.DevelopCaptain(std::nullopt, [this] { ++finished; }));
    ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
    EXPECT_EQ(client->Error(), std::nullopt);
    EXPECT_EQ(Bodies("captain-develop").back(), sent);
    EXPECT_EQ(merged, 1);
    EXPECT_EQ(SavedConnection().Find("PendingCaptain"), nullptr);
    EXPECT_EQ(SavedConnection().Find("AppliedWorldRevision")->AsInt64(), 8);
    End();
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
