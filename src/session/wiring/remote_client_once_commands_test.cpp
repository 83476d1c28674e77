// Item uses, attacks and signal missions over the real session and a real HTTPS exchange with a
// loopback server whose certificate the client pins: a session restarted from disk at any point
// before the acknowledging save sends the very same body, so the server can tell the repeat and
// the colony applies its answer once; a delivered use is applied once however often it is
// confirmed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/flux_service.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client.h"
#include "server/arena_world_transfer_140.h"
#include "server/colony_economy_snapshot.h"
#include "session/game_session.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/loopback_session_fixture.h"

namespace QuarnHalvane::Session {
namespace {

namespace Json = Engine::Json;
using Json::Value;

constexpr const char* Device = "0123456789abcdef0123456789abcdef";

constexpr const char* FirstUse = "00000000000000000000000000000001";

// The server's answer: its world at revision 8, the delivered uses given and, for a world use,
// the use it processed.
std::string Answer(Json::Array pendingUses = {}, bool worldUse = false) {
  Json::Object view;
  if (worldUse) {
    Json::Object use;
    use.Set("Id", FirstUse);
    view.Set("ItemUse", std::move(use));
  }
  view.Set("PlayerId", "p1");
  view.Set("Quests", Json::Object());
  view.Set("History", Json::Object());
  view.Set("PendingUses", std::move(pendingUses));
  view.Set("Progress", Json::Object());
  view.Set("WorldRevision", 8);
  view.Set("ColonyEconomyProtocol", 1);
  view.Set("ColonyPvpProtocol", 1);
  const std::string world = R"({"Resources":{"Metal":5}})";
  view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(world));
  view.Set("WorldJson", world);
  return Json::WriteCompact(Value(std::move(view)));
}

// The server's answer after a PvP change: its world at revision 8, made by PvP on the base of
// revision 7; the colony's economy stays on the phone.
std::string PvpAnswer(const Value& world) {
  Json::Object view;
  view.Set("PlayerId", "p1");
  view.Set("Quests", Json::Object());
  view.Set("History", Json::Object());
  view.Set("Progress", Json::Object());
  view.Set("WorldRevision", 8);
  view.Set("ColonyPvpRevision", 8);
  view.Set("ColonyPvpBaseRevision", 7);
  view.Set("ColonyPvpProtocol", 1);
  const std::string text = Json::WriteCompact(world);
  view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(text));
  view.Set("WorldJson", text);
  return Json::WriteCompact(Value(std::move(view)));
}

// One command as the player starts it, and as a later run starts it again with other values
// (the stored one goes instead); the connection member that stores it.
struct Command {
  const char* what;
  const char* operation;
  const char* stored;
  std::function<Engine::Routine(Server::ArenaServerClient&, std::function<void()>)> first;
  std::function<Engine::Routine(Server::ArenaServerClient&, std::function<void()>)> again;
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"a world use", "world-use", "PendingWorldUse",
       [](Server::ArenaServerClient& c, std::function<void()> done) {
         return c.Use(FirstUse, "FluxTube10", "flux", std::move(done));
       },
       [](Server::ArenaServerClient& c, std::function<void()> done) {
         return c.Use("00000000000000000000000000000002", "GeneralSpeedup5Minutes", "building:x", std::move(done));
       }},
      {"an attack", "pvp-dispatch", "PendingPvp",
       [](Server::ArenaServerClient& c, std::function<void()> done) {
         return c.DispatchPvp("colony:p9", 1, std::move(done));
       },
       [](Server::ArenaServerClient& c, std::function<void()> done) { return c.RetryPvp(std::move(done)); }},
      {"a signal mission", "signal-dispatch", "PendingSignal",
       [](Server::ArenaServerClient& c, std::function<void()> done) {
         return c.DispatchSignal("m-1", 0, 2, std::move(done));
       },
       [](Server::ArenaServerClient& c, std::function<void()> done) {
         return c.DispatchSignal("m-2", 1, 3, std::move(done));
       }},
  };
  return commands;
}

class RemoteClientOnceCommandsTest : public Testing::LoopbackSessionFixture {
 protected:
  RemoteClientOnceCommandsTest() : LoopbackSessionFixture("once") {}

  // A colony whose server owns its economy at revision 7 and speaks PvP, signed in as "p1"; the
  // adjustment edits the stored connection before it is written.
  void Prepare(const std::function<void(Json::Object&)>& adjust = {}) {
    Start();
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("ColonyEconomy", true);
    connection.Set("AppliedWorldRevision", 7);
    connection.Set("DeviceId", Device);
    connection.Set("CachedView", Json::Parse(R"({"PlayerId":"p1","Progress":{},"Quests":{},"WorldRevision":7,)"
                                             R"("ColonyEconomyProtocol":1,"ColonyPvpProtocol":1})")
                                     .Value);
    if (adjust) adjust(connection);
    WriteConnection(std::move(connection));
  }

  // A session from what is on disk. Its merge applies a world past the applied revision, once;
  // its world upload has nothing to send (the colony's world is the server's).
  Server::ArenaServerClient& Start() {
    StartSession();
    client->Hooks().TryApplyColonyEconomy = [this](const Server::ArenaRemoteView& view, bool) {
      if (view.WorldRevision > client->Connection().AppliedWorldRevision) {
        client->Connection().AppliedWorldRevision = view.WorldRevision;
        ++applied;
      }
      return Server::ColonyMergeOutcome{Server::ColonyMergeOutcome::Kind::Applied, std::nullopt};
    };
    client->Hooks().UploadWorld = []() -> Engine::Routine { co_return; };
    return *client;
  }
  std::function<void()> Finished() {
    return [this] { ++finished; };
  }

  int applied = 0;
  int finished = 0;
};

TEST_F(RemoteClientOnceCommandsTest, ACommandRestartedFromDiskGoesAgainAsItWasAndAppliesOnce) {
  enum class Stop { BeforeTheServer, AfterTheSend, AfterTheApply };
  for (const Command& command : Commands()) {
    for (const Stop stop : {Stop::BeforeTheServer, Stop::AfterTheSend, Stop::AfterTheApply}) {
      SCOPED_TRACE(std::string(command.what) + ", stopped " + std::to_string(static_cast<int>(stop)));
      const bool worldUse = std::string_view(command.operation) == "world-use";
      Prepare();
      applied = 0;
      finished = 0;
      if (stop == Stop::BeforeTheServer)
        // A certificate other than the pinned one: the handshake ends before any byte leaves.
        Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), std::string(64, '0'));
      server.Answer(ArenaPath(command.operation), Reply(Answer({}, worldUse), stop == Stop::AfterTheSend));
      Server::ArenaServerClient& first = Start();
      if (stop == Stop::AfterTheApply)
        first.Hooks().TryApplyColonyEconomy = [](const Server::ArenaRemoteView&, bool) -> Server::ColonyMergeOutcome {
          throw std::runtime_error("the game stopped before the acknowledging save");
        };
      const std::size_t before = Bodies(command.operation).size();
      session->StartRoutine(command.first(first, Finished()));
      if (stop == Stop::BeforeTheServer) {
        ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
        EXPECT_EQ(Bodies(command.operation).size(), before);
      } else {
        // A stalled reply holds the request; a stopped apply ends it.
        ASSERT_TRUE(FramesUntil([&] {
          return Bodies(command.operation).size() == before + 1 && (stop == Stop::AfterTheSend || !client->Busy());
        })) << client->Error().value_or("no error");
      }
      const Value stored = SavedConnection();
      ASSERT_NE(stored.Find(command.stored), nullptr);
      EXPECT_FALSE(stored.Find(command.stored)->IsNull());
      End();

      Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), certificate.Pin());
      server.Answer(ArenaPath(command.operation), Reply(Answer({}, worldUse)));
      applied = 0;
      finished = 0;
      Server::ArenaServerClient& restarted = Start();
      session->StartRoutine(command.again(restarted, Finished()));
      ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
      EXPECT_EQ(client->Error(), std::nullopt);
      const std::vector<std::string> bodies = Bodies(command.operation);
      ASSERT_EQ(bodies.size(), before + (stop == Stop::BeforeTheServer ? 1 : 2));
      if (stop != Stop::BeforeTheServer) {
        EXPECT_EQ(bodies.back(), bodies[before]);
      }
      EXPECT_EQ(applied, 1);
      const Value after = SavedConnection();
      const Value* left = after.Find(command.stored);
      EXPECT_TRUE(left == nullptr || left->IsNull());
      End();
    }
  }
}

TEST_F(RemoteClientOnceCommandsTest, ADeliveredUseIsAppliedOnceThoughItsConfirmationWasCutOff) {
  Prepare();
  Json::Object use;
  use.Set("Id", "use-1");
  use.Set("Device", Device);
  use.Set("Item", "FluxTube10");
  use.Set("Target", "flux");
  const std::string delivered = Answer(Json::Array{Value(use)});
  Json::Object confirmed = Json::Parse(Answer()).Value.AsObject();
  confirmed.Set("Items", Json::Object());
  server.Answer(ArenaPath("state"), Reply(delivered));
  server.Answer(ArenaPath("finish-use"), Reply("", true));

  Server::ArenaServerClient& first = Start();
  const int32_t flux = session->Flux()->Balance();
  session->StartRoutine(first.Send("state", Value(), Finished()));
  ASSERT_TRUE(FramesUntil([&] { return Bodies("finish-use").size() == 1; })) << client->Error().value_or("no error");
  EXPECT_EQ(session->Flux()->Balance(), flux + 10);
  const Value saved = SavedConnection();
  const Value* receipts = saved.Find("AppliedUses");
  ASSERT_NE(receipts, nullptr);
  ASSERT_NE(receipts->Find("use-1"), nullptr);
  EXPECT_TRUE(receipts->Find("use-1")->AsBool());
  End();

  // The server still holds the use and delivers it again; this time the confirmation answers.
  server.Answer(ArenaPath("finish-use"), Reply(Json::WriteCompact(Value(std::move(confirmed)))));
  Server::ArenaServerClient& second = Start();
  const int32_t restored = session->Flux()->Balance();
  EXPECT_GE(restored, flux + 10);
  finished = 0;
  session->StartRoutine(second.Send("state", Value(), Finished()));
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  const std::vector<std::string> confirmations = Bodies("finish-use");
  ASSERT_EQ(confirmations.size(), 2u);
  const std::string expected = std::string(R"({"requestId":"use-1","device":")") + Device + R"(","applied":true})";
  EXPECT_EQ(confirmations[0], expected);
  EXPECT_EQ(confirmations[1], expected);
  EXPECT_EQ(session->Flux()->Balance(), restored);
  EXPECT_EQ(client->Error(), std::nullopt);
}

TEST_F(RemoteClientOnceCommandsTest, APvpWorldStagedIsTheSaveTheNextSessionOpensWithNoCommandLeft) {
  // What is stored when the PvP world arrives: the attack just sent, or a colony command left
  // from before (its reply never came) while a read brings the world.
  struct Case {
    const char* what;
    const char* operation;
    bool colonyStored;
  };
  const std::vector<Case> cases = {{"an attack", "pvp-dispatch", false}, {"a colony command", "state", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    const Value checkpoint = Server::ColonyEconomySnapshot::ServerDocument(session->CaptureForAccountMigration());
    End();
    Prepare([&](Json::Object& connection) {
      connection.Set("ColonyEconomy", false);
      connection.Set("WorldCheckpoint", checkpoint);
      connection.Set("WorldCheckpointRevision", 7);
      connection.Set("CachedView", Json::Parse(R"({"PlayerId":"p1","Progress":{},"Quests":{},"WorldRevision":7,)"
                                               R"("ColonyPvpProtocol":1})")
                                       .Value);
      if (c.colonyStored) {
        connection.Set("PendingColony",
                       Json::Parse(R"({"action":"upgrade","building":"b1","requestId":"c-1","revision":7})").Value);
        connection.Set("PendingColonyOperation", "colony");
      }
    });
    // A raid took 100 metal on the server.
    Value world = checkpoint;
    Value& metal = *world.AsObject().Find("Resources")->AsObject().Find("Amounts")->AsObject().Find("Metal");
    ASSERT_GE(metal.AsDouble(), 100);
    metal = Value(metal.AsDouble() - 100);
    server.Answer(ArenaPath(c.operation), Reply(PvpAnswer(world)));

    Server::ArenaServerClient& first = Start();
    finished = 0;
    session->StartRoutine(c.colonyStored ? first.Send("state", Value(), Finished())
                                         : first.DispatchPvp("colony:p9", 1, Finished()));
    ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
    ASSERT_EQ(Bodies(c.operation).size(), 1u) << client->Error().value_or("no error");
    EXPECT_EQ(client->Error(), std::nullopt);
    // The world is not yet the colony's: the command stays stored until it is.
    const Value stored = SavedConnection();
    const Value* command = stored.Find(c.colonyStored ? "PendingColony" : "PendingPvp");
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->IsNull());
    const double expected = session->Inventory()->Get(database->GetResource("Metal")) - 100;

    ASSERT_TRUE(first.TryStagePvpWorld()) << client->Error().value_or("no error");
    EXPECT_FALSE(session->IsReady()) << "the session ended for the staged world";
    End();

    Server::ArenaServerClient& next = Start();
    EXPECT_DOUBLE_EQ(session->Inventory()->Get(database->GetResource("Metal")), expected);
    const auto& connection = next.Connection();
    EXPECT_EQ(connection.AppliedWorldRevision, 8);
    EXPECT_EQ(connection.WorldCheckpointRevision, 8);
    EXPECT_FALSE(connection.PendingPvp.has_value());
    EXPECT_FALSE(connection.PendingColony.has_value());
    EXPECT_EQ(connection.PendingColonyOperation, "");
    EXPECT_FALSE(connection.ColonyEconomy);
    // Nothing stored stands in the way: a new attack goes on the staged world's revision.
    server.Answer(ArenaPath("pvp-dispatch"), Reply(PvpAnswer(world)));
    const std::size_t sent = Bodies("pvp-dispatch").size();
    finished = 0;
    session->StartRoutine(next.DispatchPvp("colony:p10", 2, Finished()));
    ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
    EXPECT_EQ(client->Error(), std::nullopt);
    const std::vector<std::string> attacks = Bodies("pvp-dispatch");
    ASSERT_EQ(attacks.size(), sent + 1);
    const Value attack = Json::Parse(attacks.back()).Value;
    EXPECT_EQ(attack.Find("target")->AsString(), "colony:p10");
    EXPECT_EQ(attack.Find("revision")->AsInt64(), 8);
    EXPECT_EQ(Bodies("colony").size(), 0u);
    End();
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
